#pragma once
// The map scene's builder: turns the current map's layout into region objects and placed
// models under "AllItem/EquipParent", keeps them in step with the player's state (roofs,
// markers, tips, lamps, effects, cable cars) and swaps facility models when their level
// changes. One lives in every map scene.
#include <any>
#include <map>
#include <string>
#include <vector>

#include "characters/NPCPointType.h"
#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "world/RegionBuildType.h"
#include "world/TipsType.h"
#include "world/WorkType.h"

namespace engine {
class Animator;
}
class ItemDetails;
class ItemInfo;
class RegionSaveInfo;

class ModelManager : public engine::Component, public IMsgReceiver {
public:
    enum class MoveType { Null = 0, AllMap = 1, SelectMap = 2, SelectModel = 3, SelectModels = 4 };

    static inline engine::Ref<ModelManager> Instance;

    engine::Ref<engine::SceneObject> AllModel;
    bool IsOpenOperate = false;
    // Model templates by the "Model" table's "index".
    std::vector<engine::Ref<engine::SceneObject>> Models;
    std::vector<engine::Ref<engine::SceneObject>> Maps;
    std::vector<engine::Ref<engine::SceneObject>> Roofs;
    // The placement editor's state.
    engine::Ref<engine::SceneObject> _choseSceneNode;
    engine::Ref<engine::SceneObject> _selectSceneNode;
    std::vector<engine::Ref<engine::SceneObject>> _selectSceneNodes;
    engine::Vector3 _mouseDownVector3;
    engine::Vector3 _mouseNowVector3;
    float _mouseSelectTime = 0;
    MoveType _nowMoveType = MoveType::Null;
    bool _shiftMove = false;
    std::vector<engine::Ref<engine::SceneObject>> _shiftMoveSceneNodes;
    bool overlook = true;
    std::string mapRoofName;
    std::vector<engine::Ref<engine::SceneObject>> CableCarList;
    int LancheSwitch = 0;
    std::vector<std::string> LancheUserName;
    std::string isBarRegionOpen;
    int index = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    // --- the build
    void InitItemManager();
    void SortItems();
    // The region's object from its layout record; hidden when locked.
    virtual engine::SceneObject* CreatRegion(const RegionSaveInfo& regionSaveInfo, bool isLock);
    // A placed model (hidden when isLock); nullptr when none was made.
    virtual engine::SceneObject* CreatItem(const ItemInfo& itemInfo, bool doAnim, const std::string& regionName,
                                           bool isLock, bool addMovePoint);
    // Ends the map build (no name: the build ended without a new layout).
    virtual void LoadingMapFinish(const std::string& mapName);
    // The current map's shift: a world position is the layout position less this.
    static engine::Vector3 GetMapShiftPos();
    // The car way points of parking slots up to itemID, and the smoke for the one asked for.
    void CreatParkingPoint(const ItemInfo& itemInfo, int itemID, bool itemEff, engine::SceneObject* item);
    engine::Routine Recycle(engine::Ref<engine::SceneObject> go, float time);
    // Development operations of the editors.
    void CreatMovePoint(const std::string& regionName, const std::vector<engine::Vector3>& posList);
    void CreatItem(const std::string& itemID);
    void CreatItem(int itemID);
    engine::Routine LoadMaps();
    void CreatMap(int mapID);
    void OpenTop() {}

    // --- region visuals and model interactions
    void CreatTips(const std::string& regionName, TipsType tipsType, bool show);
    engine::SceneObject* CreatTipsModel(TipsType tipsType);
    virtual void ChangeRegionBuildType(const std::string& regionName, RegionBuildType regionBuildType);
    engine::SceneObject* GetRegionBuildTypeSceneNode(const std::string& regionName, RegionBuildType regionBuildType);
    virtual void ShowRegionColliderAndItem(const std::string& regionName);
    void ChangeRegionOpenType(const std::string& regionName, const std::string& isRegionOpen);
    void ChangeRegionCheckInType(const std::string& regionName, bool checkIn);
    bool ChangeRegionCleanType(const std::string& regionName, bool isDirty);
    engine::Vector3 GetRegionCentreByName(const std::string& regionName);
    engine::SceneObject* GetRegionColliderByName(const std::string& regionName);
    int GetModelItemID(int relationID);
    void DayNightChange(WorkType workType);
    void FindHaveEffOrAnimatorModel(const std::string& relationID, const std::string& regionName, int pointType,
                                    float time);
    engine::Routine MakeModelEff(engine::Ref<engine::SceneObject> model, float time);
    engine::Routine MakeModelAnimator(engine::Ref<engine::Animator> animator);
    // --- the placement editor (runs each frame while IsOpenOperate is set)
    void CheckOperate();
    // Puts models back under "EquipParent" 10 units up to fall onto the ground; an empty list
    // means every selected model, and empties the selection.
    void ResetSelectModel(const std::vector<engine::Ref<engine::SceneObject>>& resetObjects);
    engine::Routine CheckPosByGravity(engine::Ref<engine::SceneObject> go);
    void ChangeCameraRotation();
    void CreatTips(engine::SceneObject& go, TipsType tipsType, bool show);
    // Settles the selection, then writes the layout "Map" + mapName.
    void SaveMapItemData(const std::string& mapName);
    // Clears the placed models and loads the layout "Map" + layoutName from the editor's
    // project folder; a name with a separator, "..", or an absolute path is refused.
    void LoadMapItemData(const std::string& layoutName);
    void OperatorResult() {}
    void ClearTouchInfo() {}

    // --- facility level changes and look-ups
    virtual void UpgradeItem(const ItemInfo& itemInfo, const ItemDetails& itemDetails, bool upgrade, bool doAnim);
    std::vector<engine::Ref<engine::SceneObject>> GetHighLightModelList(engine::Transform& subject);
    int GetSceneAreaFacilityID(const engine::Transform& modelTransform, const std::string& regionName);
    engine::Vector3 GetModelPosition(int sceneAreaFacilityID);
    engine::SceneObject* GetModelBySceneAreaFacilityID(int sceneAreaFacilityID);
    int GetSceneAreaFacilityID(int relationID, int regionId);

    // "AllItem/EquipParent", or nullptr when the scene has none.
    engine::Transform* EquipParent() const;
    // The roof node of the current map below "AllItem", or nullptr.
    engine::Transform* RoofNode() const;
    // The template of a preloaded blueprint ("tips", "yanwu", "tandong", …), built once and
    // kept inactive under this component's object; nullptr when it was not preloaded.
    engine::SceneObject* Blueprint(const std::string& key);

private:
    engine::Routine FinishLoading(std::string mapName);
    void RaiseToServerLevels(const std::string& regionName);
    void SortTemplates(engine::SceneObject& set);
    engine::SceneObject* Holder();

    std::map<std::string, engine::Ref<engine::SceneObject>> blueprints_;
    engine::Ref<engine::SceneObject> holder_;
};
