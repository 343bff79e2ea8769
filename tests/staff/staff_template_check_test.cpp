// The packer refuses a staff template whose root lacks the component its opener looks for.
#include <gtest/gtest.h>

#include "support/LoneTemplatePack.h"

namespace {

// Runs a table of template name, component JSON and expected message through a shared helper. Each
// opener's name has a failing row and a passing one, where nullptr means that no message is
// expected. The last row shows that a name without an opener puts no demand on the root.
TEST(StaffTemplateCheck, AnOpenersTemplateNeedsItsComponentAtTheRoot) {
    testsupport::ExpectRootComponentChecks({
        {"hiringManagersItem", R"({"type": "Button"})", "no HiringManagersItem component"},
        {"hiringManagersItem", R"({"type": "HiringManagersItem"})", nullptr},
        {"recruitingManagerPage", "", "no RecruitingManagerPage component"},
        {"recruitingManagerPage", R"({"type": "RecruitingManagerPage"})", nullptr},
        {"DispatchPage", R"({"type": "Image"})", "no DispatchPage component"},
        {"DispatchPage", R"({"type": "DispatchPage"})", nullptr},
        {"GetCardPage", R"({"type": "RectTransform"})", "no GetCardPage component"},
        {"GetCardPage", R"({"type": "GetCardPage"})", nullptr},
        {"BoxParticulars", "", "no BoxParticulars component"},
        {"BoxParticulars", R"({"type": "BoxParticulars"})", nullptr},
        {"SomethingElse", "", nullptr},
    });
}

}  // namespace
