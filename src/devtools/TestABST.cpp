/*
 * Gives the abstract operation an empty body, so objects can be created.
 */
#include "devtools/TestABST.h"

void TestABST::Test() {}
