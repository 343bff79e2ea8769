// The packer refuses vehicle rows that name a model, a row, a role or a condition that the
// content lacks, and car rows whose interval or rate would not read as one.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/ContentPacker.h"
#include "support/TempDir.h"
#include "tests/characters/CharacterContentFiles.h"

namespace {

// Holds the CSV text of one small content that packs, so that a case can spoil a single table and
// see the pack stop. Each case gets a new Content, changes it through its function, has it written
// after the characters' base content into a temporary directory and runs the packer there. The
// tables lean on each other: factory rows name role codes, a first action row and conditions,
// action rows name further action rows, and vehicle rows name a car of the character catalogue.
struct Content {
    // The character catalogue of the smallest character content, with a car.
    std::string infos =
        "id,des,name,type,kind,sex,age\n1,b,NPC_b,human,body,1,1\n2,h,NPC_h,human,head,1,1\n3,p,item_p,item,item,-1,-1\n"
        "4,c,DC1_G_jiaoche,car,car,-1,-1\n";
    // Role code 301 links the tables: factory rows name it, and this row turns it into a model
    // that infos lists with the kind car.
    std::string vehicles = "id,role_type,model_name\n1,301,DC1_G_jiaoche\n";
    // The role_type cell lists two codes, 101 and 105. Code 102 is in no row, which the case of a
    // passenger without a look relies on.
    std::string roles = "id,model_ident,role_type,role_head,role_pic,model_name\n1,0,101#105,NPC_h,M_b,NPC_b\n";
    // Row 3002 ends by events, so its stay_time 6#4 lists event kinds where other rows hold a
    // time. Its next steps lead on to 3003 or back to 3001, and its item_animate sends passengers
    // to row 2070, which therefore has to exist.
    std::string actions =
        "id,action_id,action_type,end_type,stay_time,nextAction1,nextAction2,item_animate,animate_name\n"
        "2070,2070,1,2,,0_2070,,,xingzou\n"
        "3001,3001,1,2,,0_3002,,,\n"
        "3002,3002,2,3,6#4,0_3003#0_3001,0_3003,17_2070#2_107_2070#10,\n"
        "3003,3003,10,0,,,,,\n";
    // Row 6 shows that an interval of 2.5 is accepted and that condition 0 needs no row in the
    // condition table. Row 8 leaves condition, interval and rate empty, which passes for a truck,
    // while an empty condition or interval stops the pack for the normalcar rows below.
    std::string factory =
        "id,scene_id,npc_type,role_type,action_id,condition_id,time_interval,refresh_rate\n"
        "5,1,normalcar,301&301_301#301,3001,10001&10002,30,70\n"
        "6,1,sponsorcar,301,3001,0,2.5,100\n"
        "8,1,truck,301,3001,,,\n";
    std::string conditions = "id,condition_type,value1,value2\n10001,1,800,2200\n10002,13,parking_area,\n";
};

TEST(VehicleContentCheck, RowsNamingWhatTheContentLacksStopThePack) {
    // A plain function pointer is enough for the change, since the lambdas capture nothing and get
    // the content as an argument.
    const struct {
        const char* what;
        void (*change)(Content&);
        const char* error;  // empty: packs
    } cases[] = {
        {"every name is there", [](Content&) {}, ""},
        {"a vehicle model that is no car", [](Content& c) { c.vehicles = "id,role_type,model_name\n1,301,NPC_b\n"; },
         "Excel/ExcelAsset/HotelAIVehicle.csv: row 1: model 'NPC_b' is no car of NewNPCInfos"},
        {"a next row the table lacks",
         [](Content& c) { c.actions += "3004,3004,1,2,,0_3009,,,\n"; },
         "Excel/ExcelAsset/HotelAIAction.csv: row '3004', nextAction1 '0_3009': no row has the action_id '3009'"},
        {"a passenger row the table lacks",
         [](Content& c) { c.actions += "3004,3004,2,1,2,0_3003,,2_107_2099,\n"; },
         "Excel/ExcelAsset/HotelAIAction.csv: vehicle row 3004: item_animate '2_107_2099' lets passengers out on no row "
         "'2099'"},
        {"an event row without event kinds",
         [](Content& c) { c.actions += "3004,3004,2,3,x,0_3003,,,\n"; },
         "Excel/ExcelAsset/HotelAIAction.csv: vehicle row 3004: stay_time 'x' holds no event kinds"},
        {"a step no vehicle takes",
         [](Content& c) { c.actions += "3004,3004,7,1,2,0_3003,,,\n"; },
         "Excel/ExcelAsset/HotelAIAction.csv: vehicle row 3004: action_type '7' is no vehicle step"},
        {"a vehicle code without a row",
         [](Content& c) { c.factory += "7,1,vipcar,303,3001,0,30,70\n"; },
         "Excel/ExcelAsset/HotelAIFactory.csv: row 7: role code '303' has no row in HotelAIVehicle"},
        {"a passenger code without a look",
         [](Content& c) { c.factory += "7,1,taxi,301&102,3001,,,\n"; },
         "Excel/ExcelAsset/HotelAIFactory.csv: row 7: role code '102' has no row in HotelAIRole"},
        {"a first row the table lacks",
         [](Content& c) { c.factory += "7,1,truck,301,3999,,,\n"; },
         "Excel/ExcelAsset/HotelAIFactory.csv: row 7: action_id '3999' names no row"},
        // A car row whose condition is missing never spawns; one without an interval draws on
        // every tick.
        {"a car row's condition the table lacks",
         [](Content& c) { c.factory += "7,1,vipcar,301,3001,10001&10009,30,70\n"; },
         "Excel/ExcelAsset/HotelAIFactory.csv: row 7: condition_id '10001&10009' names no condition '10009'"},
        {"a car row without a condition",
         [](Content& c) { c.factory += "7,1,normalcar,301,3001,,30,70\n"; },
         "Excel/ExcelAsset/HotelAIFactory.csv: row 7: condition_id '' names no condition ''"},
        {"a car row without an interval",
         [](Content& c) { c.factory += "7,1,normalcar,301,3001,0,,70\n"; },
         "Excel/ExcelAsset/HotelAIFactory.csv: row 7: time_interval '' is no number of ticks above 0"},
        {"a car row whose interval is no number",
         [](Content& c) { c.factory += "7,1,normalcar,301,3001,0,30s,70\n"; },
         "Excel/ExcelAsset/HotelAIFactory.csv: row 7: time_interval '30s' is no number of ticks above 0"},
        {"a car row whose rate is no whole number",
         [](Content& c) { c.factory += "7,1,normalcar,301,3001,0,30,7.5\n"; },
         "Excel/ExcelAsset/HotelAIFactory.csv: row 7: refresh_rate '7.5' is no whole percentage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps the rows one case adds from showing up in the next.
        Content content;
        c.change(content);
        testsupport::TempDir dir, out;
        // The characters' own content, so that only the vehicle rows decide.
        for (const auto& [path, bytes] : charactercontent::Content()) dir.Write(path, bytes);
        dir.Write("Blueprints/DC1_G_jiaoche.blueprint", charactercontent::Plain("DC1_G_jiaoche"));
        dir.Write("Excel/ExcelAsset/NewNPCInfos.csv", content.infos);
        dir.Write("Excel/ExcelAsset/HotelAIVehicle.csv", content.vehicles);
        dir.Write("Excel/ExcelAsset/HotelAIRole.csv", content.roles);
        dir.Write("Excel/ExcelAsset/HotelAIAction.csv", content.actions);
        dir.Write("Excel/ExcelAsset/HotelAIFactory.csv", content.factory);
        dir.Write("Excel/ExcelAsset/HotelAICondition.csv", content.conditions);
        auto report = engine::ContentPacker::Pack({dir.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"});
        // An empty expected error stands for a pack that succeeds, so one value decides both
        // checks.
        EXPECT_EQ(report.ok, std::string(c.error).empty());
        // The whole message is compared, so a case also fails when the packer stops at another row
        // than the spoiled one.
        EXPECT_EQ(report.error, c.error);
    }
}

}  // namespace
