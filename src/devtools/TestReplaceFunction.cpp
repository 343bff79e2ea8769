/*
 * Gives the patch targets empty bodies, so an unpatched call changes nothing.
 */
#include "devtools/TestReplaceFunction.h"

void TestReplaceFunction::Test1() {}
void TestReplaceFunction::Test2() {}
void TestReplaceFunction::Test3() {}
void TestReplaceFunction::Test4() {}
void TestReplaceFunction::Test5() {}
