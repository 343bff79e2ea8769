/*
 * Writes a one-template content folder into a temporary directory, packs it for Android and
 * compares the packer's error text with what each case expects.
 */
#include "support/LoneTemplatePack.h"

#include <gtest/gtest.h>

#include "engine/assets/ContentPacker.h"
#include "support/TempDir.h"

namespace testsupport {

// Both folders are temporaries of this call, so no case sees the files of another.
std::string PackLoneTemplate(const std::string& name, const std::string& rootComponents) {
    TempDir content, out;
    content.Write("Blueprints/" + name + ".blueprint",
                  R"({"kind": "template", "root": {"name": ")" + name + R"(", "components": [)" + rootComponents + "]}}");
    return engine::ContentPacker::Pack({content.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"}).error;
}

void ExpectRootComponentChecks(const std::vector<RootComponentCase>& cases) {
    for (const RootComponentCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.components);
        const std::string error = PackLoneTemplate(c.name, c.components);
        if (!c.refused) {
            EXPECT_EQ(error, "");
            continue;
        }
        // A substring search, so the rest of the packer's wording may change without breaking the
        // case.
        EXPECT_NE(error.find(c.refused), std::string::npos) << error;
        EXPECT_NE(error.find(std::string("Blueprints/") + c.name + ".blueprint"), std::string::npos) << error;
    }
}

}  // namespace testsupport
