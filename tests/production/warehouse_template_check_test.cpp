// The packer refuses a warehouse template whose root lacks the component the game looks for.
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

TEST(WarehouseTemplateCheck, EachTemplateNeedsItsComponentAtTheRoot) {
    struct Case {
        const char* name;
        const char* components;
        const char* refused;  // nullptr: packed
    } cases[] = {
        {"WarehouseInterface", R"({"type": "Image"})", "no WarehouseInterface component"},
        {"WarehouseInterface", R"({"type": "WarehouseInterface"})", nullptr},
        {"warehouseGoodsItem", R"({"type": "Button"})", "no WarehouseGoodsItem component"},
        {"warehouseGoodsItem", R"({"type": "WarehouseGoodsItem"})", nullptr},
        {"warehouseSalesInterface", "", "no WarehouseSalesInterface component"},
        {"warehouseSalesInterface", R"({"type": "WarehouseSalesInterface"})", nullptr},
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
