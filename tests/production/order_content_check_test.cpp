/*
 * Packs the shipped order blueprints, tables and atlas, first untouched and then with one
 * deliberate defect at a time, to hold the content packer to the limits of the pages. Each pack
 * gets its own folder in the test world's directory, so no defect carries over to the next. A
 * blueprint is changed by a function working on its parsed JSON, a table is replaced as a whole,
 * and the report must then fail with the expected message.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentPacker.h"
#include "support/ShippedContent.h"
#include "support/World.h"

namespace {

using Json = nlohmann::json;

// The set has to be enough to pack without errors; otherwise a refusal could come from a file left
// out and not from the defect under test.
const char* const kFiles[] = {"Blueprints/OrderInterface.blueprint", "Blueprints/orderItem.blueprint",
                              "Blueprints/uiMainInterface.blueprint", "Excel/ExcelAsset/SceneStar.csv",
                              "Excel/ExcelAsset/SceneOrder.csv", "Atlas/ui_goods.atlas"};

struct OrderContent : ::testing::Test {
    testsupport::World world;
    int packs = 0;

    // Packs the shipped order files with one of them changed (a template through `change`,
    // a table replaced by `text`).
    engine::ContentPacker::Report Pack(const std::string& changed, void (*change)(Json&), const std::string& text = "") {
        // The counter gives every call a new input and output folder, also within one test.
        const std::string folder = "content-" + std::to_string(packs++);
        for (const char* path : kFiles) {
            std::string body = testsupport::ShippedContent(path);
            // The comparison goes by content, since one side is a std::string. A path that matches
            // no file leaves all of them as shipped.
            if (path == changed && change) {
                Json doc = Json::parse(body);
                change(doc);
                body = doc.dump();
            } else if (path == changed) {
                body = text;
            }
            world.Dir().Write(folder + "/" + path, body);
        }
        engine::ContentPacker::Options o;
        o.contentDir = world.Dir().Str() + "/" + folder;
        o.outDir = world.Dir().Str() + "/streaming-" + folder;
        o.builtinFile = o.contentDir + ".builtin.bundle";
        return engine::ContentPacker::Pack(o);
    }
};

// Searches depth first and returns the first match, as a pointer into the document so that a
// change made through it is kept. Callers dereference the result without a check, so the name they
// ask for has to exist.
Json* Named(Json& object, const std::string& name) {
    if (object.value("name", std::string()) == name) return &object;
    if (object.contains("children"))
        for (Json& c : object["children"])
            if (Json* found = Named(c, name)) return found;
    return nullptr;
}

// Returns a reference into the document too, and throws when the component is missing, so a
// renamed type ends the test with a clear text.
Json& Fields(Json& object, const std::string& type) {
    for (Json& c : object["components"])
        if (c["type"] == type) return c["fields"];
    throw std::runtime_error("no component " + type);
}

}  // namespace

// The baseline for the refusals below: without it, content that never packs would make them
// meaningless.
TEST_F(OrderContent, TheShippedOrderContentPacks) {
    const auto report = Pack("", nullptr);
    EXPECT_TRUE(report.ok) << report.error;
}

TEST_F(OrderContent, ThePackerRefusesOrderContentThePagesCouldNotFill) {
    struct Case {
        const char* what;
        const char* file;
        // A plain function pointer, which a lambda without captures converts to. Null means that
        // the file is replaced by text instead.
        void (*change)(Json& doc);
        const char* error;
        std::string text = "";
    };
    // A case breaks one agreement between two sides, such as a star level allowing 4 trucks while
    // the panel has 3, or an order paying 5 goods on a board with 4 positions.
    const Case cases[] = {
        {"more trucks allowed than shown", "Excel/ExcelAsset/SceneStar.csv", nullptr,
         "uiMainInterface.blueprint: the truck panel has 3 trucks, but a star level allows 4",
         "id,star_id,lv,truck,need_prosperity\n1,1,0,1,0\n2,1,5,4,1500\n"},
        {"a truck without its distance text", "Blueprints/uiMainInterface.blueprint",
         [](Json& d) { (*Named(d["root"], "Truck1"))["children"][0].erase("children"); },
         "truck 2 needs its distance text at child 0 of its child 0"},
        {"a bar too few", "Blueprints/uiMainInterface.blueprint",
         [](Json& d) { Fields(*Named(d["root"], "TruckSchedule"), "TruckSchedule")["truckProgressBarRt"].erase(2); },
         "the truck panel needs one progress bar per truck"},
        {"an order paying more goods than shown", "Excel/ExcelAsset/SceneOrder.csv", nullptr,
         "OrderInterface.blueprint: the board has 4 goods positions, but an order pays 5 goods",
         "id,goods,goods_count\n1,101#102#103#201#202,1#1#1#1#1\n"},
        {"two slot positions", "Blueprints/OrderInterface.blueprint",
         [](Json& d) {
             // Keeps the first two positions, one below the minimum of 3.
             auto& list = Fields(d["root"], "OrderInterface")["orderTasksRt"];
             list.erase(list.begin() + 2, list.end());
         },
         "the board needs at least 3 slot positions"},
        {"a slot without its icon", "Blueprints/OrderInterface.blueprint",
         [](Json& d) { (*Named(d["root"], "Task4"))["children"].erase(2); }, "slot position 4 needs an OrderTask"},
        {"a row without its count", "Blueprints/orderItem.blueprint",
         [](Json& d) { d["root"]["children"].erase(1); }, "orderItem.blueprint: the row needs an OrderItem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = Pack(c.file, c.change, c.text);
        EXPECT_FALSE(report.ok);
        // Looks for a part of the error, so the packer may put more text around it.
        EXPECT_NE(report.error.find(c.error), std::string::npos) << report.error;
    }
}
