// The packer refuses card tables that do not hold together, and packs the shipped ones.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/assets/ContentPacker.h"
#include "support/ShippedContent.h"
#include "support/TempDir.h"

namespace {

using Files = std::map<std::string, std::string>;

// Two cards: card 1 with a scene effect and a dispatch effect, levels 0 and 1.
Files CardTables() {
    // The level, star and effect of a card name a group in CardLevel, CardStar and CardEffect.
    // Card 1 has effect group 1, rows 11 and 12. Row 11 is of type 1: its values are group 11 of
    // CardValue and its effect is row 101 of SceneEffect, which in turn names map 1 and region
    // 104. Row 12 is of type 2, so its effect is row 1 of DispatchEffect. The type in CardValue
    // repeats that choice. Row 21 has no facade, which is allowed.
    return {
        {"Card", "id,level,itemid,effect,color,star\n1,1,1001,1,4,1\n2,1,1002,2,3,1\n"},
        {"CardLevel", "id,group,level,count\n1,1,0,10\n2,1,1,-1\n"},
        {"CardStar", "id,group,star,lvmax,count\n1,1,1,2,30\n2,1,2,4,60\n3,1,3,6,-1\n"},
        {"CardEffect",
         "id,group,star,type,value_list,effect_list,facade\n11,1,1,1,11,101,1\n12,1,3,2,12,1,2\n21,2,1,1,21,101,\n"},
        {"CardValue",
         "id,group,level,number,type\n1,11,0,5,1\n2,11,1,10,1\n3,12,0,250,2\n4,12,1,500,2\n5,21,0,1,1\n6,21,1,2,1\n"},
        {"SceneEffect",
         "id,type,param,scene_limit_param,area_limit_type,area_limit_param\n101,1,2,1,0,104\n102,2,1,,1,0#1\n"},
        {"DispatchEffect", "id,param\n1,2\n"},
        {"CardEffectFacade", "id,attributes_icon,prefix_code\n1,kp_icon_01,+\n2,kp_icon_02,+\n"},
        {"CardFront", "id,card_id,name_English\n1,1,One\n2,2,Two\n"},
        {"Scene", "id,name\n1,MapName1\n"},
        {"SceneAreaNumber", "id,offlineType,limit_type\n104,0,0\n"},
    };
}

// Writes each table as a CSV file into a fresh content folder, runs the real packer over it and
// returns its error text, which is empty when the content packs.
std::string Pack(const Files& tables) {
    testsupport::TempDir content, out;
    for (const auto& [name, text] : tables) content.Write("Excel/ExcelAsset/" + name + ".csv", text);
    return engine::ContentPacker::Pack({content.Str(), out.Str(), out.Str() + "/builtin.bundle", "Android"}).error;
}

// Each case replaces one whole table and leaves the other ten as they are, then expects the exact
// message with the file, the row and, where one is at fault, the column and its value.
TEST(CardContentCheck, CardTablesMustHoldTogether) {
    // The packer stops at its first problem, so a replacement must not break a rule that is
    // checked earlier. A missing row is reported where it is needed: without SceneEffect row 101
    // the message names CardEffect row 11, which points to it. Values are needed at each level of
    // the card: card 1 has levels 0 and 1, so value group 11 with only level 0 is refused.
    const struct {
        const char* what;
        const char* table;
        const char* text;
        const char* error;  // empty: packs
    } cases[] = {
        {"as they are", "", "", ""},
        {"a fragment item shared", "Card", "id,level,itemid,effect,color,star\n1,1,1001,1,4,1\n2,1,1001,2,3,1\n",
         "Excel/ExcelAsset/Card.csv: row '2': itemid '1001' is another card's as well"},
        {"the card props item", "Card", "id,level,itemid,effect,color,star\n1,1,100,1,4,1\n",
         "Excel/ExcelAsset/Card.csv: row '1': itemid '100' is not a fragment item of its own"},
        {"a colour out of range", "Card", "id,level,itemid,effect,color,star\n1,1,1001,1,5,1\n",
         "Excel/ExcelAsset/Card.csv: row '1': color '5' is not 1, 2, 3 or 4"},
        {"a level group without rows", "Card", "id,level,itemid,effect,color,star\n1,7,1001,1,4,1\n",
         "Excel/ExcelAsset/Card.csv: row '1': level '7' has no rows in \"CardLevel\""},
        {"no level 0", "CardLevel", "id,group,level,count\n2,1,1,-1\n",
         "Excel/ExcelAsset/Card.csv: row '1': level '1' has no row at level 0 in \"CardLevel\""},
        {"a need of 0", "CardLevel", "id,group,level,count\n1,1,0,00\n2,1,1,-1\n",
         "Excel/ExcelAsset/CardLevel.csv: row '1': count '00' is not a whole number above 0 or -1"},
        {"a need that is no number", "CardLevel", "id,group,level,count\n1,1,0,ten\n2,1,1,-1\n",
         "Excel/ExcelAsset/CardLevel.csv: row '1': count 'ten' is not a whole number above 0 or -1"},
        {"a cap that is no number", "CardStar", "id,group,star,lvmax,count\n1,1,1,2.5,30\n2,1,2,4,60\n3,1,3,6,-1\n",
         "Excel/ExcelAsset/CardStar.csv: row '1': lvmax '2.5' is not a whole number"},
        {"a star step missing", "CardStar", "id,group,star,lvmax,count\n1,1,1,2,30\n3,1,3,6,-1\n",
         "Excel/ExcelAsset/Card.csv: row '1': star '1' has no row at star 2 in \"CardStar\""},
        {"a card without effects", "CardEffect", "id,group,star,type,value_list,effect_list,facade\n11,1,1,1,11,101,1\n",
         "Excel/ExcelAsset/Card.csv: row '2': effect '2' has no rows in \"CardEffect\""},
        {"a scene effect missing", "SceneEffect",
         "id,type,param,scene_limit_param,area_limit_type,area_limit_param\n102,2,1,,1,0#1\n",
         "Excel/ExcelAsset/CardEffect.csv: row '11': effect_list '101' has no row in \"SceneEffect\""},
        {"a dispatch effect missing", "DispatchEffect", "id,param\n9,2\n",
         "Excel/ExcelAsset/CardEffect.csv: row '12': effect_list '1' has no row in \"DispatchEffect\""},
        {"a facade missing", "CardEffectFacade", "id,attributes_icon,prefix_code\n1,kp_icon_01,+\n",
         "Excel/ExcelAsset/CardEffect.csv: row '12': facade '2' has no row in \"CardEffectFacade\""},
        {"a value missing at a level", "CardValue",
         "id,group,level,number,type\n1,11,0,5,1\n3,12,0,250,2\n4,12,1,500,2\n5,21,0,1,1\n6,21,1,2,1\n",
         "Excel/ExcelAsset/CardEffect.csv: row '11': value_list '11' has no row at level 1 in \"CardValue\""},
        {"a value that names the other table", "CardValue",
         "id,group,level,number,type\n1,11,0,5,1\n2,11,1,10,1\n3,12,0,250,1\n4,12,1,500,2\n5,21,0,1,1\n6,21,1,2,1\n",
         "Excel/ExcelAsset/CardValue.csv: row '3': type '1' names another table than \"DispatchEffect\" of effect 12"},
        {"an area limit kind out of range", "SceneEffect",
         "id,type,param,scene_limit_param,area_limit_type,area_limit_param\n101,1,2,1,3,\n",
         "Excel/ExcelAsset/SceneEffect.csv: row '101': area_limit_type '3' is not 0, 1 or 2"},
        {"a map that does not exist", "SceneEffect",
         "id,type,param,scene_limit_param,area_limit_type,area_limit_param\n101,1,2,9,0,\n",
         "Excel/ExcelAsset/SceneEffect.csv: row '101': scene_limit_param '9' has no row in \"Scene\""},
        {"a region that does not exist", "SceneEffect",
         "id,type,param,scene_limit_param,area_limit_type,area_limit_param\n101,1,2,1,0,105\n",
         "Excel/ExcelAsset/SceneEffect.csv: row '101': area_limit_param '105' has no row in \"SceneAreaNumber\""},
        {"a type that is no number", "SceneEffect",
         "id,type,param,scene_limit_param,area_limit_type,area_limit_param\n101,x,2,1,0,\n",
         "Excel/ExcelAsset/SceneEffect.csv: row '101': type 'x' is not a whole number"},
        {"a card without its front", "CardFront", "id,card_id,name_English\n1,1,One\n3,2,Two\n",
         "Excel/ExcelAsset/Card.csv: row '2': has no row of its own id in \"CardFront\" that presents it"},
        {"a front of no card", "CardFront", "id,card_id,name_English\n1,1,One\n2,2,Two\n3,9,Nine\n",
         "Excel/ExcelAsset/CardFront.csv: row '3': card_id '9' has no row in \"Card\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh set for every case, so that one case's broken table does not carry over into the
        // next.
        Files tables = CardTables();
        // The first case has no table name and packs the set unchanged. Without this test it would
        // add a table with an empty name.
        if (*c.table) tables[c.table] = c.text;
        // The whole text is compared, so a case that fails for another reason than the one it is
        // meant for does not pass.
        EXPECT_EQ(Pack(tables), c.error);
    }
}

// The shipped card tables pass the same checks (the packer stops at the first problem).
TEST(CardContentCheck, TheShippedCardTablesPack) {
    Files tables;
    // The same eleven tables as in the small set. Scene and SceneAreaNumber are not card tables,
    // but the limits in SceneEffect point to their rows. A new table that the card checks refer to
    // has to be added here and in CardTables.
    for (const char* name : {"Card", "CardLevel", "CardStar", "CardEffect", "CardValue", "SceneEffect", "DispatchEffect",
                             "CardEffectFacade", "CardFront", "Scene", "SceneAreaNumber"}) {
        tables[name] = testsupport::ShippedContent(std::string("Excel/ExcelAsset/") + name + ".csv");
        // Names the table that came back empty, which says more than the packer's complaint about
        // a row that refers to it.
        EXPECT_FALSE(tables[name].empty()) << name;
    }
    // Compared with the empty text instead of tested for success, so that a failure prints the
    // packer's message with the file and row to look at.
    EXPECT_EQ(Pack(tables), "");
}

}  // namespace
