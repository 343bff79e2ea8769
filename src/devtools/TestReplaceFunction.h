#pragma once
// A target for the hot-patch layer: operations that patch code replaces; unpatched they do
// nothing.
class TestReplaceFunction {
public:
    void Test1();
    void Test2();
    void Test3();
    void Test4();
    void Test5();
};
