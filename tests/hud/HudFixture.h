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
extern const std::vector<std::string> kHudHeldTemplates;

// The templates the HUD preloads or creates by name, by the names it loads them under.
extern const std::vector<std::string> kHudTemplates;

// The shipped files of the HUD, less those named in `leaveOut` (paths below content/).
assettest::Files ShippedHudFiles(const std::vector<std::string>& leaveOut = {});

// Adds the sprites of a JSON list to the files' main atlas, keeping those it already names.
void AddAtlasSprites(assettest::Files& files, const char* spritesJson);

// The scene around the HUD: "Canvas" and a main camera unless the scene has a "Canvas", then the
// HUD object with its page area "FunctionInterface"; the canvas it made, if any, in `made`.
ServiceUpManage& MakeHudScene(engine::Canvas** made = nullptr);

class HudTest : public ::testing::Test {
protected:
    HudTest();
    ~HudTest() override;

    void PackHud(const assettest::Files& files = ShippedHudFiles());

    // The scene around the HUD: "Canvas", a main camera, the HUD with "FunctionInterface".
    ServiceUpManage& MakeHud();

    std::vector<std::vector<std::string>> Sent(const std::string& id) const;

    MapData& Map();

    assettest::PackedWorld world;
    SocketManager* socket = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace hudtest
