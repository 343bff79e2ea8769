// The packer refuses a map layout whose items name a model no template set holds.
#include <gtest/gtest.h>

#include "engine/assets/ContentPacker.h"
#include "support/TempDir.h"
#include "tests/world/LayoutFixture.h"

namespace {

using layouttest::Item;
using layouttest::Json;
using layouttest::Region;

// Packs a small content tree once per case and compares the report's flag and its error text. The
// tree is the same each time except for the model number of the one item in Map1. Each case gets
// fresh folders, so no output of an earlier pack can affect a later one.
TEST(LayoutContentCheck, ALayoutNamingAModelNoTemplateSetHoldsStopsThePack) {
    const struct {
        const char* what;
        int model;
        const char* error;  // empty: packs
    } cases[] = {
        {"a shared template", 1, ""},
        {"a map's own template", 3, ""},
        {"a template no set holds", 2,
         "Json/Map1.json: region 'bar', item 11 at 1,0,1: model 2 names the template 'B01', which no template set holds"},
        {"a model without a row", 9, "Json/Map1.json: region 'bar', item 11 at 1,0,1: model 9 has no row in the table \"Model\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir content, out;
        // A layout's model number is matched against the id column, not index: model 2 gives B01,
        // although its index is 11. Neither blueprint below holds B01, and no row has id 9.
        content.Write("Excel/ExcelAsset/Model.csv", "id,index,model,type\n1,10,A01,1\n2,11,B01,1\n3,12,C01,1\n");
        content.Write("Blueprints/itemblueprints0.blueprint",
                      R"({"kind": "template", "root": {"name": "itemblueprints0", "children": [{"name": "A01"}]}})");
        content.Write("level1/itemblueprints1.blueprint",
                      R"({"kind": "template", "root": {"name": "itemblueprints1", "children": [{"name": "C01"}]}})");
        content.Write("Json/Map1.json",
                      Json{{"SaveRegionInfo", Json::array({Region("bar", false, Json::array({Item(c.model, 11, 1, 1, "1,0,1")}))})}}
                          .dump());
        // This text is present in each case, so the two that pack also show that an unreadable
        // Map2 does not stop the packer.
        content.Write("Json/Map2.json", "not a layout");  // left to the game
        auto report = engine::ContentPacker::Pack({content.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"});
        EXPECT_EQ(report.ok, std::string(c.error).empty());
        EXPECT_EQ(report.error, c.error);
    }
}

}  // namespace
