// The packer refuses character content whose rows name a template, material or animation state
// that is not shipped.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "core/Define.h"
#include "tests/characters/CharacterContentFiles.h"
#include "engine/assets/ContentPacker.h"
#include "support/TempDir.h"

namespace {

using namespace charactercontent;

// Each case takes the smallest content that packs, changes one thing and compares the packer's
// result. Cases with an empty error must pack, so the table also shows where the checks have to
// stay quiet.
TEST(CharacterContentCheck, RowsNamingWhatIsNotShippedStopThePack) {
    // These paths are both the keys of the files to change and the start of the expected messages.
    const std::string infos = "Excel/ExcelAsset/NewNPCInfos.csv", actions = "Excel/ExcelAsset/HotelAIAction.csv";
    const struct {
        const char* what;
        std::function<void(Files&)> change;
        std::string error;  // empty: packs
    } cases[] = {
        {"the smallest content", [](Files&) {}, ""},
        {"a catalogued template that is missing", [](Files& f) { f.erase("Blueprints/NPC_h.blueprint"); },
         infos + ": row 2: the template 'NPC_h' is not shipped"},
        {"a body without its mesh material", [](Files& f) { f["Blueprints/NPC_b.blueprint"] = Animated("NPC_b"); },
         infos + ": row 1: the body 'NPC_b' has no \"Mesh\" renderer with a shipped material"},
        {"a controller without the sleeping state",
         [](Files& f) {
             // Only the sleeping state is left out. The other states stay, so the message can be
             // about nothing else.
             f["Animators/People.controller"] =
                 R"({"layers": [{"name": "L", "default": "zhanli", "states": [{"name": "zhanli", "length": 1}, {"name": "xingzou", "length": 1}, {"name": "hejiu", "length": 1}]}]})";
         },
         infos + ": row 1: the template 'NPC_b' has no animation state 'shuijiao' (controller 'People')"},
        {"a bubble picture without its material", [](Files& f) { f.erase("materials/QW_UI_shibai.material"); },
         infos + ": the bubble picture 'QW_UI_shibai' has no material"},
        {"a speech bubble with one material",
         [](Files& f) {
             // The nested children keep the path QW1_qipao002/QW1_qipao009 intact, so only the
             // number of materials, one in place of two, is wrong.
             f["Blueprints/QW1_qipao.blueprint"] = Plain(
                 "QW1_qipao", R"(, "children": [{"name": "QW1_qipao002", "children": [{"name": "QW1_qipao009", "components": [)"
                              R"({"type": "Renderer", "fields": {"materials": ["M_f"]}}]}]}])");
         },
         "Blueprints/QW1_qipao.blueprint: \"QW1_qipao002/QW1_qipao009\" needs a renderer with two materials"},
        {"a role whose look has no material",
         [](Files& f) { f["Excel/ExcelAsset/HotelAIRole.csv"] = "id,role_head,role_pic,model_name\n1,NPC_h,M_gone,NPC_b\n"; },
         "Excel/ExcelAsset/HotelAIRole.csv: row 1: the material 'M_gone' is not shipped"},
        {"a prop state the characters lack",
         [](Files& f) { f["Excel/ExcelAsset/HotelAIProp.csv"] = "id,age,sex,model_name,animate_name\n1,2,2,item_p,tiaowu\n"; },
         "Excel/ExcelAsset/HotelAIProp.csv: row 1: the prop 'item_p' has no state 'tiaowu'"},
        {"a step state no character plays",
         [](Files& f) {
             // The whole table is replaced by a single row. Its only filled cell besides the ids
             // is the state, so no prop, effect or bubble can fail first.
             f["Excel/ExcelAsset/HotelAIAction.csv"] = "id,action_id,animate_name,prop_id,effect_name,bubble_name\n1001,1001,tiaowu,,,\n";
         },
         actions + ": row 1001: 'NPC_b' has no animation state 'tiaowu'"},
        {"a step prop without a row",
         [](Files& f) {
             // In "1#7" the prop's number is the part after the '#', so the message speaks of prop
             // 7. The state cell is empty too, yet the prop is what gets reported.
             f["Excel/ExcelAsset/HotelAIAction.csv"] = "id,action_id,animate_name,prop_id,effect_name,bubble_name\n1001,1001,,1#7,,\n";
         },
         actions + ": row 1001: the prop 7 has no row in \"HotelAIProp\""},
        {"a step effect that is not shipped",
         [](Files& f) {
             f["Excel/ExcelAsset/HotelAIAction.csv"] = "id,action_id,animate_name,prop_id,effect_name,bubble_name\n1001,1001,,,EFF_gone,\n";
         },
         actions + ": row 1001: the effect 'EFF_gone' is not shipped"},
        {"a step bubble of neither list",
         [](Files& f) {
             f["Excel/ExcelAsset/HotelAIAction.csv"] = "id,action_id,animate_name,prop_id,effect_name,bubble_name\n1001,1001,,,,QW_UI_gone\n";
         },
         actions + ": row 1001: the bubble 'QW_UI_gone' is no picture of the mood or bubble lists"},
        {"a person's step that names no state",
         [](Files& f) {
             // Row 1001 names a valid state, which leaves 1017 as the only row to refuse.
             f["Excel/ExcelAsset/HotelAIAction.csv"] =
                 "id,action_id,action_type,animate_name,prop_id,effect_name,bubble_name\n1001,1001,1,zhanli,,,\n"
                 "1017,1017,10,,,,\n";
         },
         actions + ": row 1017: the step names no animation state"},
        {"a vehicle's step that names no state",
         [](Files& f) {
             // Compared with the case above, only the id of the second row differs, 3001 in place
             // of 1017. The same empty state cell then packs.
             f["Excel/ExcelAsset/HotelAIAction.csv"] =
                 "id,action_id,action_type,animate_name,prop_id,effect_name,bubble_name\n1001,1001,1,zhanli,,,\n"
                 "3001,3001,10,,,,\n";
         },
         ""},
        {"content without characters", [](Files& f) { f = {{"Excel/ExcelAsset/Other.csv", "id,a\n1,x\n"}}; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for every case, so one case's change cannot leak into the next.
        Files files = Content();
        c.change(files);
        // Both folders belong to one pass of the loop, so no case finds files or bundles left by
        // another.
        testsupport::TempDir content, out;
        for (const auto& [path, bytes] : files) content.Write(path, bytes);
        auto report = engine::ContentPacker::Pack({content.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"});
        // An empty error text in the table means that the pack must succeed.
        EXPECT_EQ(report.ok, c.error.empty());
        // The full text is compared, so the wording, the row number and the quotes are all fixed
        // here. A new message in the packer needs the same change in this table, and a successful
        // pack must leave the error empty.
        EXPECT_EQ(report.error, c.error);
    }
}

}  // namespace
