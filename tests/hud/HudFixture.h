#pragma once
// A map scene's HUD controller over the shipped HUD content: the templates, effects, clips,
// atlas and grey material packed into the streaming assets, a scene with "Canvas" and a main
// camera, the HUD object with its page area "FunctionInterface", and a connection component
// that records the requests sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ExcelDataHelper.h"
#include "core/GlobalDataManater.h"
#include "core/LocalizationManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "hud/MessageBoxHelper.h"
#include "hud/ServiceUpManage.h"
#include "startup/LoadingHubWindow.h"
#include "startup/assets/PackedContent.h"
#include "startup/net/SocketManager.h"
#include "support/ShippedContent.h"
#include "tests/core/CoreWorld.h"
#include "world/DataManager.h"
#include "world/MapData.h"

namespace hudtest {

// The templates the HUD preloads only to hold them for the pages and bars that use them.
inline const std::vector<std::string> kHudHeldTemplates = {"EFF_choumaluoru", "EFF_shuijingqiu", "EFF_shuijingqiuman",
                                                           "UILimitGamble", "starLevelItem"};

// The templates the HUD preloads or creates by name, by the names it loads them under.
inline const std::vector<std::string> kHudTemplates = {
    "everydayFinancialBalance", "eventProgressBar", "currentDesiredState", "hiringManagersItem", "uiMainInterface",
    "EFF_shouyi_zuanshi_baokai", "EFF_shouyi_qian_baokai", "EFF_shouyi_zuanshi_lujing", "EFF_shouyi_qian_tuowei",
    "EFF_shouyi_zuanshi_baodian", "EFF_shouyi_qian_baodian", "EFF_shouyi_jinbi_baokai", "EFF_shouyi_jinbi_lujing",
    "EFF_shouyi_jinbi_baodian", "EffectInit", "EFF_jueseshouyi", "EarningsSumText", "UiFlourishAnim", "EFF_caidai",
    "EFF_wupinjiangli_tuowei", "hintBalloons", "EFF_zanzhushang", "EFF_vip_xingguang", "EFF_daba_daoda",
    "EFF_qingsao_shijian", "EFF_shangdian_goumai", "EFF_shangdian_baoxiang", "EFF_zuanshi_xingguang01",
    "EFF_zuanshi_xingguang02", "EFF_kapai_feixing", "EFF_kapai_huode", "EFF_kapai_shengji", "EFF_kapai_baoxiang",
    "EFF_kapai_guangquan", "EFF_kapai_suipian", "EFF_shengxing"};

// The shipped files of the HUD, less those named in `leaveOut` (paths below content/).
inline assettest::Files ShippedHudFiles(const std::vector<std::string>& leaveOut = {}) {
    std::vector<std::string> paths = {"Atlas/ui_goods.atlas", "materials/ui-gray.material", "materials/M_lizi.material",
                                      "Builtin/UiFlourish.controller"};
    for (const auto& t : kHudTemplates) paths.push_back("Blueprints/" + t + ".blueprint");
    for (const auto& t : kHudHeldTemplates) paths.push_back("Blueprints/" + t + ".blueprint");
    for (const auto& e : std::filesystem::directory_iterator(std::string(RESORT_SOURCE_DIR) + "/content/Audios"))
        paths.push_back("Audios/" + e.path().filename().string());
    assettest::Files files;
    for (const auto& p : paths)
        if (std::find(leaveOut.begin(), leaveOut.end(), p) == leaveOut.end()) files[p] = testsupport::ShippedContent(p);
    return files;
}

// Adds the sprites of a JSON list to the files' main atlas, keeping those it already names.
inline void AddAtlasSprites(assettest::Files& files, const char* spritesJson) {
    nlohmann::json atlas = nlohmann::json::parse(files["Atlas/ui_goods.atlas"]);
    for (const auto& sprite : nlohmann::json::parse(spritesJson)) {
        bool known = false;
        for (const auto& have : atlas["sprites"]) known = known || have["name"] == sprite["name"];
        if (!known) atlas["sprites"].push_back(sprite);
    }
    files["Atlas/ui_goods.atlas"] = atlas.dump();
}

class HudTest : public ::testing::Test {
protected:
    HudTest() { socket = &engine::SceneObject::Create("SocketManager").AddComponent<SocketManager>(); }

    void PackHud(const assettest::Files& files = ShippedHudFiles()) {
        // Open built-ins: the flourish's animator finds its controller there.
        world.Pack(files, world.Streaming(), true);
        world.Start(Brindle::Asset::AssetLoadMode::LocalAssetBundler);
    }

    // The scene around the HUD: "Canvas", a main camera, the HUD with "FunctionInterface".
    ServiceUpManage& MakeHud() {
        if (!engine::SceneObject::Find("Canvas")) {
            canvas = &engine::SceneObject::Create("Canvas").AddComponent<engine::Canvas>();
            auto& cam = engine::SceneObject::Create("Main Camera");
            cam.SetTag("MainCamera");
            cam.transform().SetPosition({30, 40, -20});
            cam.AddComponent<engine::Camera>().orthographicSize = 17;
        }
        auto& root = engine::SceneObject::Create("ServiceUpManage");
        auto& pages = engine::SceneObject::Create("FunctionInterface", &root.transform());
        pages.AddComponent<engine::RectTransform>();
        pages.AddComponent<engine::CanvasGroup>();
        return root.AddComponent<ServiceUpManage>();
    }

    std::vector<std::vector<std::string>> Sent(const std::string& id) const {
        std::vector<std::vector<std::string>> out;
        for (const auto& r : socket->SentRequests())
            if (!r.empty() && r[0] == id) out.push_back(r);
        return out;
    }

    MapData& Map() { return *GlobalDataManater::Instance().GetCurMapData(); }

    assettest::PackedWorld world;
    SocketManager* socket = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace hudtest
