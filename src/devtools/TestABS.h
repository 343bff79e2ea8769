#pragma once
// A target for the hot-patch layer: an abstract operation and a plain one.
class TestABS {
public:
    virtual ~TestABS() = default;
    virtual void Test() = 0;
    void TestXX() {}
};
