// The packer refuses a staff template whose root lacks the component its opener looks for.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentPacker.h"
#include "support/TempDir.h"

namespace {

std::string PackTemplate(const std::string& name, const std::string& rootComponents) {
    testsupport::TempDir content, out;
    content.Write("Blueprints/" + name + ".blueprint",
                  R"({"kind": "template", "root": {"name": ")" + name + R"(", "components": [)" + rootComponents + "]}}");
    return engine::ContentPacker::Pack({content.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"}).error;
}

TEST(StaffTemplateCheck, AnOpenersTemplateNeedsItsComponentAtTheRoot) {
    struct Case {
        const char* name;
        const char* components;
        const char* refused;  // nullptr: packed
    } cases[] = {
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.components);
        const std::string error = PackTemplate(c.name, c.components);
        if (!c.refused) {
            EXPECT_EQ(error, "");
            continue;
        }
        EXPECT_NE(error.find(c.refused), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("Blueprints/") + c.name + ".blueprint"), std::string::npos) << error;
    }
}

}  // namespace
