#pragma once
// The map editor's scene built in code: the containers with two ground cells, the grid editor,
// the scene builder, the edit bar's fields, the grid panel's drop-down, name field and region
// list, the model browser panel with its model list and folder row template, the canvas's
// UIManager, and the controller. The model folder is a fresh temporary folder.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/SceneObject.h"
#include "support/TempDir.h"
#include "tests/core/CoreWorld.h"
#include "tests/world/WorldFixture.h"

namespace engine {
class Dropdown;
class InputField;
}
class ControlllManager;
class ModelManager;
class UIGeneralFloder;

namespace placescenetest {

class PlaceSceneTest : public ::testing::Test {
protected:
    // The scene is made and started by Start(), so that a test may set tables and fields first.
    PlaceSceneTest();
    ~PlaceSceneTest() override;

    void Start(const std::string& mapNameText = "");
    // Sends a button under a panel's key, as the panels do.
    void Button(const std::string& name, bool gridPanel = false);
    // Makes the folder (below the model folder) with template documents for the names.
    void Folder(const std::string& path, const std::vector<std::string>& models = {});
    engine::SceneObject& Find(const std::string& path) const;
    bool Shown(const std::string& path) const;
    std::vector<engine::SceneObject*> ModelList() const;
    std::vector<std::string> Replies;

    coretest::CoreWorld world;
    worldtest::Tables tables;
    testsupport::TempDir dir;
    engine::SceneObject* all = nullptr;
    engine::SceneObject* canvas = nullptr;
    engine::InputField* mapName = nullptr;
    engine::InputField* itemId = nullptr;
    engine::InputField* regionName = nullptr;
    engine::Dropdown* dropdown = nullptr;
    ModelManager* builder = nullptr;
    UIGeneralFloder* browser = nullptr;
    ControlllManager* controller = nullptr;
};

}  // namespace placescenetest
