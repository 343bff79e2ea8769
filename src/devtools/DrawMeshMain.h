#pragma once
// The grid region editor: builds the region-cell and ground-cell grids, paints picked cells,
// saves them as named regions into its region set and writes that set as the grid file. One
// lives in the editor scene on "DrawMeshManager"; its floating window is drawn in the GUI pass.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "world/SaveMeshData.h"

namespace engine {
class DocumentAsset;
class Material;
class Transform;
}

class DrawMeshMain : public engine::Component {
public:
    // A region's colour as four bytes.
    struct Color32 {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Color32&) const = default;
    };

    // The editor scene's component, or nullptr outside that scene.
    static DrawMeshMain* Instance() { return instance_.Get(); }

    std::string ConfigPath;
    std::string sceneLength = "8";
    std::string sceneWidth = "8";
    std::string saveName;
    std::string levelId = "0";
    std::string CurPath;
    std::string saveState;
    std::shared_ptr<engine::DocumentAsset> mapObject;
    std::shared_ptr<engine::DocumentAsset> meshObject;
    // The region-cell and ground-cell containers (their objects: a transform lives as long as
    // its object).
    engine::Ref<engine::SceneObject> parentTf;
    engine::Ref<engine::SceneObject> parentTfm;
    SaveMeshData meshSaveData;
    std::shared_ptr<engine::Material> noSelectMat;
    std::shared_ptr<engine::Material> selectMat;
    std::vector<engine::Ref<engine::SceneObject>> meshLish;
    engine::Rect windowRect;
    bool isRender = false;

    bool IsRender() const { return isRender; }
    void SetIsRender(bool value) { isRender = value; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;

    // 0 takes the size from sceneLength / sceneWidth; a size text that is no whole number
    // changes nothing.
    virtual void CreationMesh(int mapMeshLength, int mapMeshWidth);
    virtual void CreationMap(int mapMeshLength, int mapMeshWidth);
    virtual void DestroyAll();
    void SaveRegion();
    void CancelSelect();
    virtual void SelectMeshsRender();

    void SceneGUI(engine::SceneObject& obj);
    void OnMouseHold(engine::SceneObject& obj);
    bool IsSameObject(const engine::SceneObject& obj) const;
    void SelectAlreadyHadElementUpdate(engine::Transform& objTf, engine::Vector3 localVec);
    static Color32 CreateColor(int index);
    void OnPaint();
    void DoMyWindow(int windowID);

    // The window's import and export, with the file name typed into the window in place of
    // the desktop file dialog; the name is confined to the grid folder of the project.
    bool Import(const std::string& fileName);
    bool Export();

protected:
    // Hears the picker's clicks and holds.
    void Subscribe();
    void Unsubscribe();

private:
    void Build(bool ground, int length, int width);

    static inline engine::Ref<DrawMeshMain> instance_;
    std::string importName_;
    bool subscribed_ = false;
};
