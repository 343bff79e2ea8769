#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/AudioLoad.h"
#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/GameManager.h"
#include "startup/assets/PackedContent.h"
#include "support/ShippedContent.h"
#include "world/SelectMapItem.h"
#include "world/SelectMapProperty.h"

namespace {

using Brindle::Asset::AssetLoadMode;

// The map scene's sounds and the scene driver's light colours as the game ships them,
// packed and loaded through the bundles.
TEST(ShippedMapSceneContent, TheClipTableAndClipsLoadAndTheDriverHasItsColours) {
    assettest::PackedWorld w;
    assettest::Files files;
    for (const char* path : {"Excel/ExcelAsset/ClipsInfos.csv", "Audios/morning_sound.clip", "Audios/night_sound.clip",
                             "Blueprints/GameManager.blueprint"}) {
        files[path] = testsupport::ShippedContent(path);
        ASSERT_FALSE(files[path].empty()) << path;
    }
    w.Pack(files, w.Streaming());
    auto& assets = w.Start(AssetLoadMode::LocalAssetBundler);
    Manager::ExcelDataHelper::Instance().LoadExcelAsset();

    AudioLoad::Init();
    ASSERT_TRUE(w.StepUntil(
        [] {
            for (const auto& [name, info] : *AudioLoad::clipInfoList)
                if (!info.audioClip) return false;
            return true;
        },
        5, 200));
    std::set<std::string> names;
    for (const auto& [name, info] : *AudioLoad::clipInfoList) {
        names.insert(name);
        EXPECT_GT(info.audioClip->Length(), 0) << name;
        EXPECT_EQ(info.loop, "0") << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"morning_sound", "night_sound"}));

    engine::SceneObject* obj = assets.CreateObj(GameConfigs::GetUIPath("GameManager"));
    ASSERT_TRUE(obj);
    auto* driver = obj->GetComponent<GameManager>();
    ASSERT_TRUE(driver);
    ASSERT_EQ(driver->m_sunColorArr.size(), 4u);
    ASSERT_EQ(driver->m_insideLightColorArr.size(), 2u);
    // Dawn, day, evening and night are told apart, and so are the day and night inside light.
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) EXPECT_NE(driver->m_sunColorArr[i], driver->m_sunColorArr[j]);
    EXPECT_NE(driver->m_insideLightColorArr[0], driver->m_insideLightColorArr[1]);
    AudioLoad::OnDispose();
    Manager::ExcelDataHelper::Instance().SetExcelData(nullptr);
}

// The selection screen's templates: the panel refers to its tile parent, close button and
// star label, and the tile to every part the tile sets up, with five stars.
TEST(ShippedMapSceneContent, TheSelectionTemplatesHoldEveryPartTheyNeed) {
    assettest::PackedWorld w;
    assettest::Files files;
    for (const char* path : {"Blueprints/selectmapproperty.blueprint", "Blueprints/SelectMapItem.blueprint"})
        files[path] = testsupport::ShippedContent(path);
    w.Pack(files, w.Streaming());
    auto& assets = w.Start(AssetLoadMode::LocalAssetBundler);
    engine::SceneObject* panel = assets.CreateObj(GameConfigs::GetUIPath("selectmapproperty"));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->Name(), "selectmapproperty(Clone)");
    auto* p = panel->GetComponent<SelectMapProperty>();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->initParent && p->closeButtle && p->starRatioText);
    EXPECT_EQ(p->mapSum, 5);
    engine::SceneObject* tile = assets.CreateObj(GameConfigs::GetUIPath("SelectMapItem"));
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->Name(), "SelectMapItem(Clone)");
    auto* t = tile->GetComponent<SelectMapItem>();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->mapIco && t->lockIco && t->greenBackIco && t->starLevel && t->askTextParent && t->sceleImage &&
                t->lockAndTimeTf && t->selectButton && t->openUpButton && t->dispatchBut && t->askSumText &&
                t->greenBackText && t->titleText && t->describeText && t->timeText);
    ASSERT_EQ(t->starTf.size(), 5u);
    for (auto& star : t->starTf) EXPECT_TRUE(star);
    // The background, the cash background and the buttons the set-up looks for by place and name.
    EXPECT_TRUE(tile->transform().GetChild(0)->gameObject().GetComponent<engine::Image>());
    EXPECT_TRUE(tile->transform().Find("greenBackImage"));
    EXPECT_TRUE(t->selectButton.Get()->gameObject().GetComponent<engine::Button>());
    EXPECT_TRUE(t->openUpButton.Get()->gameObject().GetComponent<engine::Button>());
    EXPECT_TRUE(t->lockAndTimeTf.Get()->gameObject().transform().Parent() != &tile->transform());
}

}  // namespace
