#pragma once
// The map editor's controller: finds the editor's parts by name when the scene starts, answers
// the edit bar's and the grid panel's buttons, switches between placement mode (model browser
// shown, placement editor running) and grid mode (grid panel and grid editor), adds region
// names, takes models from the tables into the model list and wires the model browser.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devtools/BtnName.h"
#include "devtools/CallBack.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Camera;
class InputField;
class Transform;
}
class DrawMeshMain;

class ControlllManager : public engine::Component {
public:
    using BlueprintCallback = std::function<void(const std::vector<engine::Ref<engine::SceneObject>>*)>;

    // The editor scene's controller, or nullptr outside that scene.
    static ControlllManager* Instance() { return instance_.Get(); }

    bool isSelect = false;
    engine::Ref<engine::SceneObject> followTarget;
    engine::Ref<engine::SceneObject> hitTarget;
    engine::Ref<engine::Camera> mCamera;
    std::map<std::string, engine::Ref<engine::SceneObject>> allBlueprintsPre;
    std::vector<engine::Ref<engine::SceneObject>> cloneObject;
    engine::Ref<DrawMeshMain> drawMeshMain;
    engine::Ref<engine::SceneObject> itemManager;
    engine::Ref<engine::SceneObject> allItem;
    engine::Ref<engine::SceneObject> choseRegionDropdown;
    engine::Ref<engine::InputField> inputMapName;
    engine::Ref<engine::InputField> inputID;
    bool isDrawMesh = false;
    bool isGeneralFloder = false;
    engine::Ref<engine::SceneObject> generalFloder;
    engine::Ref<engine::SceneObject> drawMesh;
    // The region drop-down's options, in the order added.
    std::vector<std::string> regionOptions;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void BtnListener(BtnName btnName, CallBack<BtnName> callBack);
    // Lets the model list scroll, or holds it while a model is dragged out of it.
    void ChangeItemScroll(bool state);
    // Logs the name; for a name, adds the "area_id" of every "SceneArea" row of that map.
    void LoadRegionInfo(const std::string& mapName);
    // Copies the model of a "SceneAreaItemLvModel" row into the model list.
    void GetModel(const std::string& itemID);
    void OnReceiveSwitchItemBtnListener(const std::string& name, engine::Transform* tParent);
    void OnReceiveFloderItemBtnListener(const std::string& name, const BlueprintCallback& createBlueprintCallback);
    void Follow(engine::Vector3 position);
    void ModeoMulti() {}

private:
    engine::Routine WireBrowser();
    void AddRegion();
    void ToggleBrowser();
    void ToggleGridMode();
    void LeaveGridMode();
    void FillRegionList();
    void ShowDropdownOptions();
    void RegisterButtons();
    void UnregisterButtons();

    static inline engine::Ref<ControlllManager> instance_;
};
