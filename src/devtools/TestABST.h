#pragma once
// A target for the hot-patch layer: implements the abstract operation with nothing.
#include "devtools/TestABS.h"

class TestABST : public TestABS {
public:
    void Test() override;
};
