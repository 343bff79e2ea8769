/*
 * Bundles are built in memory with AssetCodec and BundleFormat, written to a temporary folder and
 * opened through Bundle. The tests follow a bundle through its life: loading at once or over
 * frames, taking assets out by name and type, opening its scenes, and unloading. A bundle's name
 * is taken while it is loaded and free again after Unload or after its last holder lets go, so
 * several tests depend on who holds the pointer. The last part checks that a dependency manifest
 * gives a load order in which needed bundles come first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/assets/AssetCodec.h"
#include "engine/assets/AudioClip.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DependencyManifest.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/Font.h"
#include "engine/assets/TableAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "support/World.h"

namespace bundletest {
// Template writes the root's name into label, so a built object shows whether its component fields
// were read from the document.
class BundleProbe : public engine::Component {
public:
    std::string label;
};
}  // namespace bundletest
ENGINE_COMPONENT(bundletest::BundleProbe, FIELD(label));

namespace {

using engine::AssetType;
using engine::Bundle;
using engine::BundleFormat;

// The children text goes raw between the brackets of the list, so it must be complete JSON objects
// separated by commas. Template("B", R"({"template": "Shared"})") gives a root B with one nested
// template, and without the second argument the list is empty.
std::string Template(const std::string& root, const std::string& children = "") {
    return R"({"kind": "template", "root": {"name": ")" + root +
           R"(", "components": [{"type": "BundleProbe", "fields": {"label": ")" + root + R"("}}], "children": [)" +
           children + "]}}";
}

class BundleTest : public ::testing::Test {
protected:
    testsupport::World w;

    // Slashes in the bundle name become underscores in the file name, so "blueprints/panel" is
    // stored as bundles/blueprints_panel while the bundle itself keeps its name with the slash.
    // ManifestLoader repeats this mapping to find the files, so change both together. The result
    // is the path of the written file.
    std::string Write(const std::string& bundle, std::vector<BundleFormat::Entry> entries) {
        std::string file = bundle;
        for (char& c : file)
            if (c == '/') c = '_';
        return w.Dir().Write("bundles/" + file, BundleFormat::Write(bundle, entries)).string();
    }
    // Builds one bundle with seven assets, each of a different type. Two share the name "Panel", a
    // document and a text, so a lookup by name alone cannot tell them apart. The checks inside are
    // EXPECT rather than ASSERT because ASSERT returns without a value, which a function returning
    // a string cannot do.
    std::string Panel() {
        engine::TableRow row{"1", {"id", "cell"}, {"1", "[1,2]"}, "Config"};
        std::string atlas, material, clip, font;
        std::string error;
        EXPECT_TRUE(engine::AssetCodec::EncodeDescriptor(
            AssetType::SpriteAtlas, R"({"sprites": [{"name": "star", "size": [32, 16]}]})", atlas, error));
        EXPECT_TRUE(engine::AssetCodec::EncodeDescriptor(
            AssetType::Material, R"({"shader": "UI/Default", "colors": {"_Color": [1, 0, 0, 1]}, "floats": {"_Cut": 0.5}})",
            material, error));
        EXPECT_TRUE(engine::AssetCodec::EncodeDescriptor(AssetType::AudioClip, R"({"length": 2.5})", clip, error));
        EXPECT_TRUE(engine::AssetCodec::EncodeDescriptor(AssetType::Font, "{}", font, error));
        return Write("blueprints/panel", {{"Panel", AssetType::Document, Template("Panel")},
                                          {"Panel", AssetType::Text, "panel notes"},
                                          {"common", AssetType::SpriteAtlas, atlas},
                                          {"ui-gray", AssetType::Material, material},
                                          {"click", AssetType::AudioClip, clip},
                                          {"ARLRDBD", AssetType::Font, font},
                                          {"ExcelAsset", AssetType::Table,
                                           engine::AssetCodec::EncodeTables({engine::Table{"Config", {row}}})}});
    }
};

TEST_F(BundleTest, AssetsLoadByNameIgnoringCaseAndByType) {
    auto b = Bundle::LoadFromFile(Panel());
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Name(), "blueprints/panel");
    EXPECT_TRUE(b->Contains("PANEL"));
    EXPECT_FALSE(b->IsSceneBundle());
    // Both assets named "Panel" are counted, so the list is not reduced to distinct names.
    EXPECT_EQ(b->AssetNames().size(), 7u);

    // The document "Panel" stands before the text in the bundle, so getting the text here shows
    // that the requested type takes part in the lookup.
    auto text = b->LoadAsset<engine::TextAsset>("panel");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "panel notes");
    auto doc = b->LoadAsset<engine::DocumentAsset>("PANEL");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Name(), "Panel");
    EXPECT_EQ(b->LoadAsset<engine::DocumentAsset>("Panel"), doc) << "a second load hands out the same object";
    EXPECT_EQ(b->LoadAsset<engine::TextAsset>("common"), nullptr) << "an asset of another type is not a text";
    EXPECT_EQ(b->LoadAsset("nothing"), nullptr);

    auto atlas = b->LoadAsset<engine::SpriteAtlas>("Common");
    ASSERT_TRUE(atlas);
    ASSERT_TRUE(atlas->GetSprite("star"));
    EXPECT_EQ(atlas->GetSprite("star")->size, engine::Vector2(32, 16));
    auto material = b->LoadAsset<engine::Material>("ui-gray");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->shaderName, "UI/Default");
    EXPECT_EQ(material->GetColor("_Color"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(material->GetFloat("_Cut"), 0.5f);
    EXPECT_EQ(b->LoadAsset<engine::Material>("ui-gray"), material) << "the material is shared";
    EXPECT_EQ(b->LoadAsset<engine::AudioClip>("click")->Length(), 2.5f);
    // The asset reports its name as it was packed, not in the spelling used to ask for it.
    EXPECT_EQ(b->LoadAsset<engine::Font>("arlrdbd")->Name(), "ARLRDBD");
    auto tables = b->LoadAsset<engine::TableAsset>("ExcelAsset");
    ASSERT_TRUE(tables && tables->Find("Config"));
    const auto& row = tables->Find("Config")->rows.at(0);
    EXPECT_EQ(row.id, "1");
    EXPECT_EQ(row.keys, (std::vector<std::string>{"id", "cell"}));
    EXPECT_EQ(row.values, (std::vector<std::string>{"1", "[1,2]"}));
    EXPECT_EQ(row.fileName, "Config");
    // The typed form filters by type and finds the one text, while the plain form returns all
    // seven assets.
    EXPECT_EQ(b->LoadAllAssets<engine::TextAsset>().size(), 1u);
    EXPECT_EQ(b->LoadAllAssets().size(), 7u);

    engine::SceneObject* made = doc->Instantiate();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Name(), "Panel(Clone)");
    EXPECT_EQ(made->GetComponent<bundletest::BundleProbe>()->label, "Panel");
}

TEST_F(BundleTest, AsynchronousLoadsCompleteInTheNextFrame) {
    std::string path = Panel();
    auto op = Bundle::LoadFromFileAsync(path);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->IsDone());
    long resumedAt = -1;
    std::shared_ptr<engine::AssetLoadOperation> assetOp;
    long assetAt = -1;
    // The lambda captures nothing and takes everything as parameters, because a coroutine copies
    // its parameters into its own frame but not the captures of its lambda. The pointers refer to
    // locals of this test, which must outlive the routine.
    auto routine = [](std::shared_ptr<engine::BundleLoadOperation> op, long* at,
                      std::shared_ptr<engine::AssetLoadOperation>* assetOp, long* assetAt) -> engine::Routine {
        // The routine waits here until the bundle is there, so GetBundle can be used right after
        // it resumes.
        co_yield op;
        *at = engine::Time::FrameCount();
        *assetOp = op->GetBundle()->LoadAssetAsync<engine::TextAsset>("panel");
        co_yield *assetOp;
        *assetAt = engine::Time::FrameCount();
    };
    w.Engine().StartRoutine(routine(op, &resumedAt, &assetOp, &assetAt));
    // The frame is noted before the first step, so a routine resumed by that step must see start +
    // 1.
    long start = engine::Time::FrameCount();
    w.Step();
    ASSERT_TRUE(op->IsDone());
    ASSERT_TRUE(op->GetBundle());
    EXPECT_EQ(op->GetBundle()->Name(), "blueprints/panel");
    EXPECT_EQ(resumedAt, start + 1);
    ASSERT_TRUE(assetOp);
    EXPECT_FALSE(assetOp->IsDone()) << "an asset asked for in a frame comes in a later one";
    // The asset was requested during the first step and needs a later frame. These steps let it
    // finish and let the routine note the frame.
    w.Step(2);
    ASSERT_TRUE(assetOp->IsDone());
    EXPECT_EQ(assetOp->As<engine::TextAsset>()->Text(), "panel notes");
    // Asking a finished operation for the wrong type gives null, the same as LoadAsset does.
    EXPECT_EQ(assetOp->As<engine::DocumentAsset>(), nullptr);
    EXPECT_GT(assetAt, resumedAt);

    // A missing file does not leave the operation hanging: it completes with a null bundle and a
    // log line, so callers must check GetBundle after waiting.
    auto missing = Bundle::LoadFromFileAsync((w.Dir().Path() / "none").string());
    w.Step();
    EXPECT_TRUE(missing->IsDone());
    EXPECT_EQ(missing->GetBundle(), nullptr);
    EXPECT_TRUE(w.Log().Contains("cannot be opened"));
}

TEST_F(BundleTest, UnloadKeepsOrDestroysTheLoadedAssets) {
    std::string path = Panel();
    // The second pass loads the same file again, which works only because Unload in the first pass
    // gave the bundle name free.
    for (bool dropObjects : {false, true}) {
        SCOPED_TRACE(dropObjects ? "unload with objects" : "unload keeping objects");
        auto b = Bundle::LoadFromFile(path);
        ASSERT_TRUE(b);
        auto text = b->LoadAsset<engine::TextAsset>("Panel");
        auto doc = b->LoadAsset<engine::DocumentAsset>("Panel");
        auto material = b->LoadAsset<engine::Material>("ui-gray");
        // The shared pointer keeps the C++ object in memory, while Ref follows whether the engine
        // still counts it as alive. After Unload(true) text can therefore still be called although
        // ref is false.
        engine::Ref<engine::Asset> ref(text.get());
        engine::SceneObject* instance = doc->Instantiate();
        engine::Ref<engine::SceneObject> instanceRef(instance);

        b->Unload(dropObjects);
        EXPECT_FALSE(b->IsLoaded());
        EXPECT_EQ(Bundle::FindLoaded("blueprints/panel"), nullptr);
        // The handle stays usable after Unload, but loading from it gives null and logs that the
        // bundle is unloaded.
        EXPECT_EQ(b->LoadAsset("Panel"), nullptr);
        EXPECT_TRUE(w.Log().Contains("bundle 'blueprints/panel' is unloaded"));
        EXPECT_EQ(text->IsAlive(), !dropObjects);
        EXPECT_EQ(static_cast<bool>(ref), !dropObjects);
        // With false the text still reads "panel notes". With true the object is destroyed, and
        // Text gives an empty string instead of the old contents.
        EXPECT_EQ(text->Text(), dropObjects ? "" : "panel notes");
        // A destroyed document builds nothing and returns null, while a kept one works without its
        // bundle.
        EXPECT_EQ(doc->Instantiate() != nullptr, !dropObjects);
        // What was built and what was taken out stays.
        EXPECT_TRUE(instanceRef);
        EXPECT_EQ(material->shaderName, "UI/Default");
    }
}

TEST_F(BundleTest, DamagedFilesAreRefusedWithALogLine) {
    std::string good = testsupport::ReadFile(Panel());
    std::string flipped = good;
    // Flipping one bit near the end leaves the length and the start of the file as they were, so
    // the checksum is what has to notice it.
    flipped[flipped.size() - 3] ^= 0x20;
    std::string badMagic = good;
    badMagic[0] = 'X';
    // Each reason is the start of the expected text. The first stops at the opening bracket so
    // that it does not depend on the details that follow. An empty file and a wrong first byte
    // share one reason, since neither starts like a bundle.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"truncated by one byte", good.substr(0, good.size() - 1), "truncated (" },
        {"cut inside the header", good.substr(0, 20), "truncated (no complete header)"},
        {"empty", "", "not a bundle file"},
        {"a changed byte", flipped, "damaged (checksum mismatch)"},
        {"bytes after the end", good + "x", "damaged (1 bytes after the end)"},
        {"another kind of file", badMagic, "not a bundle file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without clearing, the line logged for the empty file would also satisfy the last case,
        // which expects the same path and reason.
        w.Log().Clear();
        std::string path = w.Dir().Write("damaged", c.bytes).string();
        EXPECT_EQ(Bundle::LoadFromFile(path), nullptr);
        EXPECT_TRUE(w.Log().Contains("bundle '" + path + "' is refused: " + c.reason))
            << (w.Log().Entries().empty() ? "" : w.Log().Entries().back().text);
        // Bytes from memory must be refused just as a file is.
        EXPECT_EQ(Bundle::LoadFromMemory(c.bytes, "download"), nullptr);
    }
    // The unchanged bytes load, which shows that the refusals above come from the damage and not
    // from the way the data is passed.
    EXPECT_TRUE(Bundle::LoadFromMemory(good, "download"));
}

TEST_F(BundleTest, ABundleNameIsLoadedOnce) {
    std::string path = Panel();
    auto first = Bundle::LoadFromFile(path);
    ASSERT_TRUE(first);
    // The first bundle is still held, so its name is taken and the second load gives null even
    // though the file is good.
    EXPECT_EQ(Bundle::LoadFromFile(path), nullptr);
    EXPECT_TRUE(w.Log().Contains("a bundle named 'blueprints/panel' is already loaded"));
    first.reset();  // dropping the last holder unloads it
    EXPECT_TRUE(Bundle::LoadFromFile(path));
}

TEST_F(BundleTest, SceneBundleListsItsScenesAndOpensThem) {
    std::string scene = R"({"kind": "scene", "objects": [{"name": "Map", "children": [{"name": "EquipParent"}]},
                                                          {"name": "Sun"}]})";
    // The one document in this bundle is of kind "scene", and that makes it a scene bundle.
    auto b = Bundle::LoadFromFile(Write("level3/level3", {{"Level3", AssetType::Document, scene}}));
    ASSERT_TRUE(b);
    EXPECT_TRUE(b->IsSceneBundle());
    EXPECT_EQ(b->ScenePaths(), (std::vector<std::string>{"Level3"}));
    auto& scenes = w.Engine().Scenes();
    // Loading the bundle is enough to make its scene known to the scene manager. Unloading it at
    // the end of the test takes the scene away again.
    EXPECT_TRUE(scenes.Exists("Level3"));
    auto op = scenes.LoadSceneAsync(b->ScenePaths().front());
    ASSERT_TRUE(op);
    // The limit of 20 frames turns a load that never finishes into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 20 && !op->IsDone(); ++frame) w.Step();
    EXPECT_EQ(scenes.ActiveSceneName(), "Level3");
    EXPECT_TRUE(w.Log().Contains("scene loaded: Level3"));
    auto roots = scenes.ActiveScene()->RootObjects();
    // Map and Sun are the roots. EquipParent is a child of Map and is reached through its
    // transform.
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_NE(roots[0]->transform().Find("EquipParent"), nullptr);
    b->Unload(true);
    EXPECT_FALSE(scenes.Exists("Level3"));
}

// Loads a bundle after everything the manifest says it needs, each bundle once.
struct ManifestLoader {
    // This is a reference, so the manifest must outlive the loader.
    const engine::DependencyManifest& manifest;
    std::string root;
    // Names of the bundles opened from disk, in order. A bundle found already loaded is not added.
    std::vector<std::string> reads;
    // These pointers keep the dependencies loaded between calls. Without them a bundle would be
    // unloaded as soon as its last pointer went, and FindLoaded would miss it.
    std::vector<std::shared_ptr<Bundle>> held;
    // The requested name is not part of its own dependency list, so it is appended last, and last
    // ends up pointing to the requested bundle. Loading blueprints/a reads shared, m and a.
    // Loading blueprints/b afterwards finds shared in place and reads just b.
    std::shared_ptr<Bundle> Load(const std::string& name) {
        auto names = manifest.AllDependencies(name);
        names.push_back(name);
        std::shared_ptr<Bundle> last;
        for (auto& n : names) {
            last = Bundle::FindLoaded(n);
            if (last) continue;
            reads.push_back(n);
            std::string file = n;
            for (char& c : file)
                if (c == '/') c = '_';
            last = Bundle::LoadFromFile(root + "/" + file);
            held.push_back(last);
        }
        return last;
    }
};

TEST_F(BundleTest, DependenciesComeFirstAndASharedOneIsLoadedOnce) {
    // Each entry holds a hash and the direct dependencies. blueprints/a names m before shared, yet
    // m itself needs shared, so the list order alone would load them the wrong way round.
    std::map<std::string, engine::DependencyManifest::Entry> entries = {
        {"blueprints/a", {"h1", {"blueprints/m", "blueprints/shared"}}},
        {"blueprints/b", {"h2", {"blueprints/shared"}}},
        {"blueprints/m", {"h3", {"blueprints/shared"}}},
        {"blueprints/shared", {"h4", {}}}};
    Write("Android", {{"AssetBundleManifest", AssetType::Manifest, engine::AssetCodec::EncodeManifest(entries)}});
    Write("blueprints/a", {{"A", AssetType::Document, Template("A", R"({"template": "Middle"}, {"template": "Shared"})")}});
    Write("blueprints/b", {{"B", AssetType::Document, Template("B", R"({"template": "Shared"})")}});
    Write("blueprints/m", {{"Middle", AssetType::Document, Template("Middle", R"({"template": "Shared"})")}});
    Write("blueprints/shared", {{"Shared", AssetType::Document, Template("Shared")}});

    auto manifestBundle = Bundle::LoadFromFile((w.Dir().Path() / "bundles/Android").string());
    ASSERT_TRUE(manifestBundle);
    auto manifest = manifestBundle->LoadAsset<engine::DependencyManifest>("assetbundlemanifest");
    ASSERT_TRUE(manifest);
    // The manifest object was taken out first and unloading with false keeps it, so it can still
    // be queried below.
    manifestBundle->Unload(false);
    EXPECT_EQ(manifest->AllBundles().size(), 4u);
    EXPECT_EQ(manifest->Hash("blueprints/b"), "h2");
    // shared is reached both directly and through m, but appears once and ahead of m.
    EXPECT_EQ(manifest->AllDependencies("blueprints/a"), (std::vector<std::string>{"blueprints/shared", "blueprints/m"}));
    EXPECT_EQ(manifest->AllDependencies("blueprints/b"), (std::vector<std::string>{"blueprints/shared"}));
    EXPECT_TRUE(manifest->AllDependencies("blueprints/shared").empty());

    ManifestLoader loader{*manifest, (w.Dir().Path() / "bundles").string(), {}, {}};
    auto a = loader.Load("blueprints/a");
    auto b = loader.Load("blueprints/b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(loader.reads,
              (std::vector<std::string>{"blueprints/shared", "blueprints/m", "blueprints/a", "blueprints/b"}));

    // The shared template was taken out and its bundle unloaded keeping it: templates nesting it
    // still find it.
    auto shared = Bundle::FindLoaded("blueprints/shared")->LoadAsset<engine::DocumentAsset>("Shared");
    // The local pointer shared keeps the template itself alive after its bundle is gone.
    Bundle::FindLoaded("blueprints/shared")->Unload(false);
    auto middle = Bundle::FindLoaded("blueprints/m")->LoadAsset<engine::DocumentAsset>("Middle");
    middle->Instantiate();
    engine::SceneObject* built = a->LoadAsset<engine::DocumentAsset>("A")->Instantiate();
    ASSERT_NE(built, nullptr);
    // The paths show that nested templates keep their plain names, without the "(Clone)" that an
    // instantiated root gets.
    EXPECT_NE(built->transform().Find("Middle/Shared"), nullptr);
    EXPECT_NE(built->transform().Find("Shared"), nullptr);
    // A nested template that could not be found must not pass unnoticed, so the whole run may not
    // log a single error.
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Error), 0u);
}

TEST(DependencyManifest, CircleIsLoggedNotFollowed) {
    // This test has no fixture and so no World, and it captures the log itself.
    engine::LogCapture log;
    // x needs y and y needs x. Following x gives y, then meets x again, logs the circle and stops,
    // so the result is just y and does not list x as its own dependency.
    engine::DependencyManifest m("Android", {{"x", {"", {"y"}}}, {"y", {"", {"x"}}}});
    EXPECT_EQ(m.AllDependencies("x"), (std::vector<std::string>{"y"}));
    EXPECT_TRUE(log.Contains("go round in a circle"));
}

}  // namespace
