/*
 * Breaks the shipped bar templates and the goods atlas one edit at a time and checks that
 * ContentPacker::Pack refuses each result with an error naming the broken part. The fixture's Pack
 * writes every listed file into a fresh content folder, edits one of them as JSON and runs the
 * packer over that folder. A table pairs each edit with the text its error must contain. A closing
 * run with no edit must succeed, which ties the refusals to the edits and not to the files
 * themselves.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/ContentPacker.h"
#include "support/ShippedContent.h"
#include "support/World.h"

namespace {

using Json = nlohmann::json;

const char* const kFiles[] = {"Blueprints/eventProgressBar.blueprint", "Blueprints/hintBalloons.blueprint",
                              "Blueprints/EarningsSumText.blueprint", "Blueprints/EFF_jueseshouyi.blueprint",
                              "Atlas/ui_goods.atlas"};

struct ServiceBarContent : ::testing::Test {
    testsupport::World world;
    // Numbers the folders, content-0 then content-1 and so on, so that no run finds files or
    // output left by an earlier run of the same test.
    int packs = 0;

    // Packs the shipped bar templates and atlas, with the one file changed.
    engine::ContentPacker::Report Pack(const std::string& changed, void (*change)(Json&)) {
        const std::string folder = "content-" + std::to_string(packs++);
        for (const char* path : kFiles) {
            std::string text = testsupport::ShippedContent(path);
            // Only the changed file goes through the JSON parser; the others are written exactly
            // as shipped. An empty path matches no entry, so a null change is never called.
            if (path == changed) {
                Json doc = Json::parse(text);
                change(doc);
                text = doc.dump();
            }
            world.Dir().Write(folder + "/" + path, text);
        }
        engine::ContentPacker::Options o;
        o.contentDir = world.Dir().Str() + "/" + folder;
        o.outDir = world.Dir().Str() + "/streaming-" + folder;
        o.builtinFile = o.contentDir + ".builtin.bundle";
        return engine::ContentPacker::Pack(o);
    }
};

// Removes the first component of the given type and returns at once. When there is none it fails
// the test, since an edit that changed nothing would otherwise look like a packer that accepts a
// broken template.
void EraseComponent(Json& object, const std::string& type) {
    auto& list = object["components"];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]["type"] == type) {
            list.erase(i);
            return;
        }
    FAIL() << "no " << type << " to take away";
}

}  // namespace

TEST_F(ServiceBarContent, ThePackerRefusesABarTemplateThatLacksWhatTheBarTakes) {
    struct Case {
        const char* what;
        const char* file;
        void (*change)(Json& doc);
        const char* error;
    };
    // The edits reach children and components by position, for example components[1] as the Image
    // of the fill, so reordering a shipped template means adjusting these indices. The lambdas
    // capture nothing, which lets them convert to the plain function pointer.
    const Case cases[] = {
        {"no fill child", "Blueprints/eventProgressBar.blueprint",
         [](Json& d) { d["root"]["children"][0]["name"] = "fill"; },
         "eventProgressBar.blueprint: the root needs a child named 'progressBarImg'"},
        {"a fill that does not fill", "Blueprints/eventProgressBar.blueprint",
         [](Json& d) { d["root"]["children"][0]["components"][1]["fields"]["type"] = 0; },
         "the Image of 'progressBarImg' must be of the filled type"},
        {"no background image", "Blueprints/eventProgressBar.blueprint",
         [](Json& d) { EraseComponent(d["root"], "Image"); }, "the root needs the component Image"},
        {"a layout group on the bar", "Blueprints/eventProgressBar.blueprint",
         [](Json& d) { d["root"]["components"].push_back({{"type", "HorizontalLayoutGroup"}}); },
         "the root must not carry a HorizontalLayoutGroup"},
        {"a balloon without its picture", "Blueprints/hintBalloons.blueprint",
         [](Json& d) { d["root"].erase("children"); }, "hintBalloons.blueprint: the first child needs an Image"},
        {"an amount without its text", "Blueprints/EarningsSumText.blueprint",
         [](Json& d) { EraseComponent(d["root"], "Text"); }, "EarningsSumText.blueprint: the root needs the component Text"},
        {"an effect without its rectangle", "Blueprints/EFF_jueseshouyi.blueprint",
         [](Json& d) { EraseComponent(d["root"], "RectTransform"); },
         "EFF_jueseshouyi.blueprint: the root needs the component RectTransform"},
        {"the chips picture missing", "Atlas/ui_goods.atlas",
         [](Json& d) {
             auto& sprites = d["sprites"];
             // Stepping back after an erase keeps the entry that slides into the gap from being
             // skipped. At index 0 the unsigned value wraps and the loop's increment brings it
             // back to 0.
             for (size_t i = 0; i < sprites.size(); ++i)
                 if (sprites[i]["name"] == "icon_tips_zwzg") sprites.erase(i--);
         },
         "ui_goods.atlas: the balloon's picture 'icon_tips_zwzg' is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto report = Pack(c.file, c.change);
        EXPECT_FALSE(report.ok);
        // The expected text is only a fragment of the message, so the packer may add words around
        // it. Both checks are non-fatal, so one wrong case does not hide the rest.
        EXPECT_NE(report.error.find(c.error), std::string::npos) << report.error;
    }
    EXPECT_TRUE(Pack("", nullptr).ok) << "the shipped templates pass";
}
