/*
 * Exercises the asset manager from end to end: content is packed to real files, the manager is
 * started in one load mode, and assets, bundles and scene objects are requested by path. The
 * checks compare object identity, cache entries and log lines, and often delete or replace a file
 * between two loads to show whether the disk was read again. Paths come from GameConfigs, which
 * follows the load mode, so a test sets the mode before it builds them. Asynchronous and timed
 * behaviour moves on only when the test world is stepped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/LocalizationManager.h"
#include "engine/assets/AssetCodec.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleFormat.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/assets/Font.h"
#include "engine/assets/TableAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "startup/assets/AssetManager.h"
#include "startup/assets/PackedContent.h"

using assettest::Files;
using assettest::PackedWorld;
using assettest::Template;
using Brindle::Asset::AssetLoadMode;
using Brindle::Asset::AssetManager;
namespace fs = std::filesystem;

namespace {

// Bundle names are the lower-case paths without extension: Json/Map1.json becomes json/map1.
// PanelA and PanelB both use Shared, which lies outside Blueprints, while PanelC uses Inner, which
// lies inside it. The cache treats these two kinds of dependency differently, so moving a file
// changes what the tests prove.
const Files kContent = {
    {"Json/Map1.json", "map one"},
    {"Json/Map2.json", "map two"},
    {"Json/Map3.json", "map three"},
    {"Excel/ExcelAsset/UILanguage.csv",
     "id,name,English,Chinese\n1,ConnectFail,Connection failed,连接失败\n2,noText,No,否\n"},
    {"Common/Shared.blueprint", Template("Shared", R"({"name": "Leaf"})")},
    {"Blueprints/PanelA.blueprint", Template("PanelA", R"({"template": "Shared", "name": "SharedPart"})")},
    {"Blueprints/PanelB.blueprint", Template("PanelB", R"({"template": "Shared", "name": "SharedPart"})")},
    {"Blueprints/Inner.blueprint", Template("Inner", R"({"name": "InnerLeaf"})")},
    {"Blueprints/PanelC.blueprint", Template("PanelC", R"({"template": "Inner", "name": "InnerPart"})")},
};

// Finds a row by its name column and returns its English cell. Both failures return a marker text
// instead of an empty string, so a failed comparison shows whether the table or the row was
// absent.
std::string English(const engine::TableAsset& tables, const std::string& key) {
    const engine::Table* t = tables.Find("UILanguage");
    if (!t) return "<no table>";
    for (auto& row : t->rows) {
        std::string name, english;
        // Keys and values are parallel lists, so one index serves both. For ConnectFail the first
        // row gives name "ConnectFail" and english "Connection failed".
        for (size_t i = 0; i < row.keys.size(); ++i) {
            if (row.keys[i] == "name") name = row.values[i];
            if (row.keys[i] == "English") english = row.values[i];
        }
        if (name == key) return english;
    }
    return "<no row>";
}

// The packed bundle file of a bundle name in the streaming-assets copy.
std::string PackedFile(const PackedWorld& w, const std::string& bundle) { return w.Streaming() + "/Android/" + bundle; }

}  // namespace

TEST(AssetManager, InitModeLogsItsSettings) {
    PackedWorld w;
    w.Start(AssetLoadMode::LocalAssetBundler);
    EXPECT_TRUE(w.Log().Contains("[AssetManager]初始化 当前加载模式:LocalAssetBundler 定时清理缓冲间隔:-120s 缓存驻留时间:100s"));
    auto& m = AssetManager::Instance();
    EXPECT_EQ(m.LoadMode, AssetLoadMode::LocalAssetBundler);
    EXPECT_FLOAT_EQ(m.ClearCacheDuration, -120);
    EXPECT_FLOAT_EQ(m.CacheDataStayTime, 100);
    // A second InitMode on the same instance must replace the settings. The fractional values also
    // pin the number format: 0.5 and 2.25 keep their decimals, while -120 and 100 above print
    // without any.
    m.InitMode(AssetLoadMode::Editor, 0.5f, 2.25f);
    EXPECT_TRUE(w.Log().Contains("当前加载模式:Editor 定时清理缓冲间隔:0.5s 缓存驻留时间:2.25s"));
    // A component singleton on an object of its own name, kept across scene loads.
    ASSERT_NE(engine::SceneObject::Find("AssetManager"), nullptr);
    EXPECT_TRUE(m.gameObject().GetScene()->IsPersistent());
}

TEST(AssetManager, SecondLoadOfAPathReadsNoFileAndGivesTheSameObject) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    auto& m = w.Start(AssetLoadMode::LocalAssetBundler);
    std::string path = GameConfigs::GetJsonPath("Map1");
    auto first = m.LoadAsset<engine::TextAsset>(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Text(), "map one");
    // With the file gone, the next load of this path can succeed only from the cache.
    fs::remove(PackedFile(w, "json/map1"));
    auto second = m.LoadAsset<engine::TextAsset>(path);
    // Comparing shared pointers tests identity, so an equal text in a new object would fail here.
    EXPECT_EQ(second, first);
    // A new path still has to read its own file. It also gives the loader a second occasion to
    // read the manifest, without which the count below would prove little.
    EXPECT_TRUE(m.LoadAsset<engine::TextAsset>(GameConfigs::GetJsonPath("Map2")));
    // The manifest is read once, from the packed copy.
    EXPECT_EQ(w.Log().Count("start load Manifest:" + w.Streaming() + "/Android/Android"), 1u);
    // The same count on the bare prefix rules out a manifest read from any other place.
    EXPECT_EQ(w.Log().Count("start load Manifest:"), 1u);
}

TEST(AssetManager, BundlerModeReadsTheDownloadFolderFirstAndThePackedCopyAsFallback) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    // The download folder gets Map1 alone, so Map1 exists in both places with different texts and
    // Map2 can come only from the packed copy.
    w.Pack({{"Json/Map1.json", "downloaded one"}}, w.Download());
    // Proves that the manifest comes from the packed copy even in this mode.
    fs::remove(w.Download() + "/Android/Android");
    auto& m = w.Start(AssetLoadMode::AssetBundler);

    std::string map1 = GameConfigs::GetJsonPath("Map1"), map2 = GameConfigs::GetJsonPath("Map2");
    // The path points into the download folder although no such file exists there. If it pointed
    // at the packed copy, the fallback would not be tested at all.
    ASSERT_EQ(map2, w.Download() + "/Android/json/map2");
    auto one = m.LoadAsset<engine::TextAsset>(map1);
    auto two = m.LoadAsset<engine::TextAsset>(map2);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->Text(), "downloaded one");
    EXPECT_EQ(two->Text(), "map two");
    // The fallback is cached under the download-folder path, not the packed one.
    EXPECT_NE(m.queryCache(map2), nullptr);
    EXPECT_EQ(m.queryCache(PackedFile(w, "json/map2")), nullptr);
    EXPECT_TRUE(w.Log().Contains("start load Manifest:" + w.Streaming() + "/Android/Android"));
    // A repeated request with the download path hits the entry that the fallback stored.
    EXPECT_EQ(m.LoadAsset<engine::TextAsset>(map2), two);
}

TEST(AssetManager, ReadsAUILanguageTextInEnglishInBothBundleModes) {
    // Each pass builds its own world. In AssetBundler mode nothing is packed into the download
    // folder, so the table arrives through the fallback.
    for (AssetLoadMode mode : {AssetLoadMode::LocalAssetBundler, AssetLoadMode::AssetBundler}) {
        SCOPED_TRACE(Brindle::Asset::AssetLoadModeName(mode));
        PackedWorld w;
        w.Pack(kContent, w.Streaming());
        auto& m = w.Start(mode);
        std::string path = GameConfigs::GetExcelPath("ExcelAsset");
        auto tables = m.LoadAsset<engine::TableAsset>(path);
        ASSERT_TRUE(tables);
        EXPECT_EQ(English(*tables, "ConnectFail"), "Connection failed");
        EXPECT_EQ(English(*tables, "noText"), "No");
        EXPECT_NE(m.queryCache(path), nullptr);
        // The same through the table store, which loads the table asset through the manager.
        Manager::ExcelDataHelper::DestroyInstance();
        EXPECT_EQ(LocalizationManager::Instance().GetExcelValue("UILanguage", "name", "ConnectFail"), "Connection failed");
        auto& store = Manager::ExcelDataHelper::Instance();
        EXPECT_EQ(store.GetValue(store.GetRow("UILanguage", "name", "noText"), "English"), "No");
        // Both singletons are dropped so that the next mode has to load its tables itself and
        // cannot answer with those of this pass.
        Manager::ExcelDataHelper::DestroyInstance();
        LocalizationManager::DestroyInstance();
    }
}

TEST(AssetManager, SharedDependencyIsLoadedOnceAndFoundInTheCacheByTheNextTemplate) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    auto& m = w.Start(AssetLoadMode::LocalAssetBundler);
    // Cache keys are full paths: this root followed by the bundle name, such as root +
    // "/common/shared".
    std::string root = GameConfigs::GameResExportPath();

    engine::SceneObject* a = m.CreateObj(GameConfigs::GetUIPath("PanelA"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Name(), "PanelA(Clone)");
    // SharedPart is the child that refers to the template Shared, and Leaf comes from that
    // template. Finding both proves that the dependency was there when the object was built.
    EXPECT_NE(a->transform().Find("SharedPart/Leaf"), nullptr);
    // A dependency outside "blueprints" is cached as its bundle and stays loaded.
    auto* shared = m.queryCache(root + "/common/shared");
    ASSERT_NE(shared, nullptr);
    // An entry holds either a bundle or an asset behind one base pointer, so the cast tells which
    // kind was cached. It gives null for an asset.
    auto sharedBundle = std::dynamic_pointer_cast<engine::Bundle>(shared->CacheObj);
    ASSERT_TRUE(sharedBundle);
    EXPECT_TRUE(sharedBundle->IsLoaded());

    // Without its file the second template still gets the dependency: from the cache.
    fs::remove(PackedFile(w, "common/shared"));
    engine::SceneObject* b = m.CreateObj(GameConfigs::GetUIPath("PanelB"));
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->transform().Find("SharedPart/Leaf"), nullptr);
    EXPECT_EQ(m.queryCache(root + "/common/shared")->CacheObj, sharedBundle);
    // The right object alone could hide a failed attempt to open the deleted file. The absent log
    // line shows that no such attempt was made.
    EXPECT_FALSE(w.Log().Contains("cannot be opened"));

    // An asset load of a path cached as a bundle gives the asset named like the file.
    auto doc = m.LoadAsset<engine::DocumentAsset>(root + "/common/shared");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Name(), "Shared");

    // A dependency under "blueprints" is cached as its asset; its bundle is unloaded.
    engine::SceneObject* c = m.CreateObj(GameConfigs::GetUIPath("PanelC"));
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->transform().Find("InnerPart/InnerLeaf"), nullptr);
    auto* inner = m.queryCache(root + "/blueprints/inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::DocumentAsset>(inner->CacheObj));
    // FindLoaded takes the bundle name, not the full path used as cache key. Neither the
    // dependency nor the panel's own bundle may remain loaded.
    EXPECT_EQ(engine::Bundle::FindLoaded("blueprints/inner"), nullptr);
    EXPECT_EQ(engine::Bundle::FindLoaded("blueprints/panelc"), nullptr);
}

TEST(AssetManager, BlueprintsBundleLoadCachesItsAssetAndOtherBundlesStayLoaded) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    auto& m = w.Start(AssetLoadMode::LocalAssetBundler);
    std::string inner = GameConfigs::GetUIPath("Inner");
    // As dependencies are loaded: the asset of any type, the bundle handed back already unloaded.
    auto bundle = std::dynamic_pointer_cast<engine::Bundle>(m.LoadBundle<engine::Object>(inner));
    ASSERT_TRUE(bundle);
    // The caller gets a bundle object that can no longer supply assets; what remains usable is the
    // asset in the cache entry checked next.
    EXPECT_FALSE(bundle->IsLoaded());
    auto* entry = m.queryCache(inner);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::DocumentAsset>(entry->CacheObj));

    std::string map3 = GameConfigs::GetJsonPath("Map3");
    auto kept = m.LoadBundle<engine::Bundle>(map3);
    ASSERT_TRUE(kept);
    EXPECT_TRUE(kept->IsLoaded());
    // The second call must return the very bundle already held.
    EXPECT_EQ(m.LoadBundle<engine::Bundle>(map3), kept);
    // The path is cached as a bundle at this point, so the text is taken out of that bundle.
    auto text = m.LoadAsset<engine::TextAsset>(map3);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text(), "map three");
}

TEST(AssetManager, UnloadForgetsThePathAndTheNextLoadReadsTheFileAgain) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    std::string newer = w.Dir().Str() + "/newer";
    // The second edition is packed into a folder the manager does not read. It takes effect only
    // when its file is copied over the original below.
    w.Pack({{"Json/Map1.json", "map one, second edition"}}, newer);
    auto& m = w.Start(AssetLoadMode::LocalAssetBundler);
    std::string path = GameConfigs::GetJsonPath("Map1");

    auto old = m.LoadAsset<engine::TextAsset>(path);
    ASSERT_TRUE(old);
    fs::copy_file(newer + "/Android/json/map1", PackedFile(w, "json/map1"), fs::copy_options::overwrite_existing);
    // The file on disk has changed, yet the cached object still wins. This makes the later change
    // of text the effect of UnloadBundle and not of the copy.
    EXPECT_EQ(m.LoadAsset<engine::TextAsset>(path), old);
    m.UnloadBundle(path);
    EXPECT_TRUE(w.Log().Contains("[AssetManager]删除缓存成功:" + path));
    EXPECT_EQ(m.queryCache(path), nullptr);
    EXPECT_TRUE(old->IsAlive());  // an asset entry is only forgotten
    auto fresh = m.LoadAsset<engine::TextAsset>(path);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->Text(), "map one, second edition");

    // A bundle entry is unloaded with what was loaded from it.
    std::string map2 = GameConfigs::GetJsonPath("Map2");
    // The order matters: loading the bundle first makes the cache entry a bundle, and the text is
    // then loaded from it. With the text first, the entry would be an asset, which UnloadBundle
    // merely forgets, as shown above.
    auto bundle = m.LoadBundle<engine::Bundle>(map2);
    auto text = m.LoadAsset<engine::TextAsset>(map2);
    ASSERT_TRUE(bundle && text);
    m.UnloadBundle(map2);
    EXPECT_FALSE(bundle->IsLoaded());
    // The test still holds a pointer to the text, so the pointer stays valid while the asset
    // behind it is no longer alive.
    EXPECT_FALSE(text->IsAlive());

    // A path that is not cached: nothing, not even a log line.
    size_t before = w.Log().Entries().size();
    m.UnloadBundle(GameConfigs::GetJsonPath("Map9"));
    EXPECT_EQ(w.Log().Entries().size(), before);
}

TEST(AssetManager, AsynchronousLoadsCallBackAtOnceOnAHitAndInALaterFrameOtherwise) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    auto& m = w.Start(AssetLoadMode::LocalAssetBundler);
    std::string map1 = GameConfigs::GetJsonPath("Map1");

    std::shared_ptr<engine::TextAsset> got;
    int calls = 0;
    // The frame numbers show that the answer came in a later frame than the request; -1 marks that
    // no answer has come yet.
    long askedIn = engine::Time::FrameCount(), answeredIn = -1;
    m.LoadAssetAsync<engine::TextAsset>(map1, [&](std::shared_ptr<engine::TextAsset> t) {
        got = t;
        ++calls;
        answeredIn = engine::Time::FrameCount();
    });
    // On a cache miss the callback must not run inside the call itself.
    EXPECT_EQ(calls, 0);
    // Asynchronous loads advance only with the world's frames. The callbacks capture locals by
    // reference, so the steps must happen while those locals are in scope.
    w.Step(3);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Text(), "map one");
    EXPECT_GT(answeredIn, askedIn);
    EXPECT_NE(m.queryCache(map1), nullptr);

    std::shared_ptr<engine::TextAsset> again;
    m.LoadAssetAsync<engine::TextAsset>(map1, [&](std::shared_ptr<engine::TextAsset> t) { again = t; });
    EXPECT_EQ(again, got);  // before the call returned

    // Without a callback the asset is still loaded and cached.
    std::string map2 = GameConfigs::GetJsonPath("Map2");
    m.LoadAssetAsync<engine::TextAsset>(map2);
    w.Step(3);
    EXPECT_NE(m.queryCache(map2), nullptr);

    // Bundles stay loaded and cached.
    std::shared_ptr<engine::Bundle> bundle;
    std::string map3 = GameConfigs::GetJsonPath("Map3");
    m.LoadBundleAsync<engine::Bundle>(map3, [&](std::shared_ptr<engine::Bundle> b) { bundle = b; });
    w.Step(3);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->IsLoaded());
    EXPECT_EQ(m.queryCache(map3)->CacheObj, bundle);

    // Missing files call back with nothing and cache nothing.
    int missing = 0;
    std::string nope = GameConfigs::GetJsonPath("Nope");
    // An empty result adds 1 and a real one 100, so the expected 2 means that both callbacks ran
    // once with nothing. One wrong result would give 101, and a callback that did not run would
    // leave 1.
    m.LoadAssetAsync<engine::TextAsset>(nope, [&](std::shared_ptr<engine::TextAsset> t) { missing += t ? 100 : 1; });
    m.LoadBundleAsync<engine::Bundle>(nope, [&](std::shared_ptr<engine::Bundle> b) { missing += b ? 100 : 1; });
    w.Step(3);
    EXPECT_EQ(missing, 2);
    EXPECT_EQ(m.queryCache(nope), nullptr);
    EXPECT_TRUE(w.Log().Contains("load bundle error:" + nope));
}

TEST(AssetManager, AsyncLoadStartedBeforeANewInitModeStillEnds) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    auto& m = w.Start(AssetLoadMode::LocalAssetBundler);
    std::shared_ptr<engine::TextAsset> got;
    m.LoadAssetAsync<engine::TextAsset>(GameConfigs::GetJsonPath("Map1"),
                                        [&](std::shared_ptr<engine::TextAsset> t) { got = t; });
    m.InitMode(AssetLoadMode::LocalAssetBundler, -120, 100);  // drops the loader that runs it
    w.Step(3);
    // The running load must survive the change of loader and still deliver its result to the
    // callback.
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Text(), "map one");
    // The load in progress reads the manifest once, and the second InitMode adds no further read.
    EXPECT_EQ(w.Log().Count("start load Manifest:"), 1u);
}

TEST(AssetManager, SweepForgetsOnlyEntriesUnusedForLongerThanTheStayTime) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    // In this mode the packed file's full path is also the cache key, so these strings serve for
    // loading, for queries and for matching log lines.
    std::string used = PackedFile(w, "json/map1"), unused = PackedFile(w, "json/map2");

    {
        SCOPED_TRACE("negative interval");
        auto& m = w.Start(AssetLoadMode::LocalAssetBundler, -120, 0.5f);
        ASSERT_TRUE(m.LoadAsset<engine::TextAsset>(unused));
        // Thirty seconds is far beyond the stay time of 0.5, so the entry survives only because a
        // negative interval turns the sweep off.
        w.Seconds(30);
        EXPECT_NE(m.queryCache(unused), nullptr);
        EXPECT_FALSE(w.Log().Contains("过期清理:"));
    }
    {
        SCOPED_TRACE("positive interval");
        auto& m = w.Start(AssetLoadMode::LocalAssetBundler, 1, 2);
        // The first block left json/map2 in the cache. Clearing it makes both entries start fresh
        // under the new times.
        m.RemoveCache();
        ASSERT_TRUE(m.LoadAsset<engine::TextAsset>(used));
        ASSERT_TRUE(m.LoadAsset<engine::TextAsset>(unused));
        // The used entry is loaded every second and so stays below the limit of 2 seconds, while
        // the other sits idle for 5. One of the sweeps in between must drop it.
        for (int s = 0; s < 5; ++s) {
            w.Seconds(1);
            m.LoadAsset<engine::TextAsset>(used);
        }
        EXPECT_NE(m.queryCache(used), nullptr);
        EXPECT_EQ(m.queryCache(unused), nullptr);
        // The log is shared by all blocks of this test. The count has to be taken here, before the
        // last block sweeps the same path again.
        EXPECT_EQ(w.Log().Count("过期清理:" + unused), 1u);
        EXPECT_FALSE(w.Log().Contains("过期清理:" + used));
    }
    {
        SCOPED_TRACE("game time paused");
        auto& m = w.Start(AssetLoadMode::LocalAssetBundler, 1, 2);
        ASSERT_TRUE(m.LoadAsset<engine::TextAsset>(unused));
        // The sweep runs on game time, so a scale of 0 holds it back however long the pause lasts.
        engine::Time::SetTimeScale(0);
        w.Seconds(10);  // real time passes, the sweep's game time does not
        EXPECT_NE(m.queryCache(unused), nullptr);
        engine::Time::SetTimeScale(1);
        // One and a half game seconds are enough for a sweep at interval 1 but less than the stay
        // time of 2. The entry goes only because the 10 paused seconds count as idle time too, and
        // because the query above does not renew its last use.
        w.Seconds(1.5);
        EXPECT_EQ(m.queryCache(unused), nullptr);
    }
}

TEST(AssetManager, FailuresYieldNothingAndCacheNothing) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    auto& m = w.Start(AssetLoadMode::LocalAssetBundler);
    std::string map1 = GameConfigs::GetJsonPath("Map1"), missing = GameConfigs::GetJsonPath("Nope");

    // Both kinds of load are tried on the same missing path, so the cache check after them covers
    // either one leaving an entry.
    EXPECT_FALSE(m.LoadAsset<engine::TextAsset>(missing));
    EXPECT_FALSE(m.LoadBundle<engine::Bundle>(missing));
    EXPECT_EQ(m.queryCache(missing), nullptr);
    EXPECT_EQ(m.CreateObj(missing), nullptr);

    // The bundle holds no font of the name.
    EXPECT_FALSE(m.LoadAsset<engine::Font>(map1));
    // A load with the wrong type must leave no entry behind, or the text load that follows would
    // start from a cached failure.
    EXPECT_EQ(m.queryCache(map1), nullptr);

    // Cached as a text, asked for as a table: nothing, while the text stays cached.
    ASSERT_TRUE(m.LoadAsset<engine::TextAsset>(map1));
    // The cached object is of another type, so the request yields null. It must neither replace
    // nor remove the text entry.
    EXPECT_FALSE(m.LoadAsset<engine::TableAsset>(map1));
    EXPECT_NE(m.queryCache(map1), nullptr);
    // Not a template.
    EXPECT_EQ(m.CreateObj(map1), nullptr);
}

TEST(AssetManager, EditorModeYieldsNothingAndEveryCallbackGetsNothing) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    auto& m = w.Start(AssetLoadMode::Editor);
    std::string path = GameConfigs::GetJsonPath("Map1");
    EXPECT_FALSE(m.LoadAsset<engine::TextAsset>(path));
    EXPECT_FALSE(m.LoadBundle<engine::Bundle>(path));
    // The panel exists in the packed content, so the null comes from the mode and not from a
    // missing file.
    EXPECT_EQ(m.CreateObj(GameConfigs::GetUIPath("PanelA")), nullptr);
    int calls = 0, empty = 0;
    m.LoadAssetAsync<engine::TextAsset>(path, [&](std::shared_ptr<engine::TextAsset> t) {
        ++calls;
        // Adds 1 when the pointer is null, so empty equals calls only if no callback received an
        // object.
        empty += !t;
    });
    m.LoadBundleAsync<engine::Bundle>(path, [&](std::shared_ptr<engine::Bundle> b) {
        ++calls;
        empty += !b;
    });
    w.Step(3);
    // In Editor mode the callbacks do run, with nothing. Without a loader, as in the next test,
    // they do not run at all.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(empty, 2);
    EXPECT_EQ(m.CacheCount(), 0u);
}

TEST(AssetManager, WithoutALoaderNothingIsLoaded) {
    PackedWorld w;
    w.Pack(kContent, w.Streaming());
    // The mode is set by hand because Start would also call InitMode, and this test needs the
    // manager before that call. GetJsonPath still needs the mode to build its path.
    GameConfigs::LoadAssetMode = AssetLoadMode::LocalAssetBundler;
    auto& m = AssetManager::Instance();
    std::string path = GameConfigs::GetJsonPath("Map1");
    // Before InitMode: an error line, no crash.
    EXPECT_FALSE(m.LoadAsset<engine::TextAsset>(path));
    EXPECT_TRUE(w.Log().Contains("before InitMode"));

    // The value 7 matches no named mode, so the manager is initialised but still has no loader to
    // serve requests.
    m.InitMode(static_cast<AssetLoadMode>(7), -120, 100);
    EXPECT_TRUE(w.Log().Contains("当前加载模式:Unknown"));
    EXPECT_FALSE(m.LoadAsset<engine::TextAsset>(path));
    EXPECT_FALSE(m.LoadBundle<engine::Bundle>(path));
    int calls = 0;
    m.LoadAssetAsync<engine::TextAsset>(path, [&](std::shared_ptr<engine::TextAsset>) { ++calls; });
    m.LoadBundleAsync<engine::Bundle>(path, [&](std::shared_ptr<engine::Bundle>) { ++calls; });
    w.Step(3);
    // Code that waits for a callback must not count on one here: the requests are dropped without
    // an answer.
    EXPECT_EQ(calls, 0);
}

TEST(AssetManager, DependencyCycleIsCutInsteadOfRecursingForever) {
    PackedWorld w;
    std::string root = w.Streaming() + "/Android";
    // Paths are relative to the world's folder and must land in what Streaming() returns, since
    // the manager reads from there.
    auto write = [&](const std::string& rel, const std::string& bytes) {
        w.Dir().Write("streaming/Android/" + rel, bytes);
    };
    // The manifest is written directly instead of by the packer, so that two bundles can name each
    // other: cyc/a needs cyc/b, and cyc/b needs cyc/a.
    std::map<std::string, engine::DependencyManifest::Entry> manifest = {
        {"cyc/a", {"", {"cyc/b"}}},
        {"cyc/b", {"", {"cyc/a"}}},
    };
    // The manifest is itself a bundle, stored under the file name Android. Its asset must have the
    // name kAssetName to be found in it.
    write("Android", engine::BundleFormat::Write("Android", {{engine::DependencyManifest::kAssetName,
                                                              engine::AssetType::Manifest,
                                                              engine::AssetCodec::EncodeManifest(manifest)}}));
    write("cyc/a", engine::BundleFormat::Write("cyc/a", {{"a", engine::AssetType::Text, "text a"}}));
    write("cyc/b", engine::BundleFormat::Write("cyc/b", {{"b", engine::AssetType::Text, "text b"}}));
    auto& m = w.Start(AssetLoadMode::LocalAssetBundler);
    // Loading cyc/a first asks for cyc/b, which asks for cyc/a again. That second request is cut,
    // so cyc/b completes and then cyc/a does.
    auto a = m.LoadAsset<engine::TextAsset>(root + "/cyc/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Text(), "text a");
    // The dependency must be cached although its own dependency was cut; giving up on the whole
    // chain would fail here.
    EXPECT_NE(m.queryCache(root + "/cyc/b"), nullptr);
    EXPECT_TRUE(w.Log().Contains("the cycle is cut here"));
}
