#pragma once
// The grid editor's cell picker: left clicks and holds over region cells, right-button panning
// of all map content and wheel zoom of the main camera.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class SelectionObject : public engine::Component {
public:
    using OnSceneGUIDelegate = std::function<void(engine::SceneObject&)>;
    using OnSceneMouseHold = std::function<void(engine::SceneObject&)>;

    static SelectionObject* Selection() { return selection_.Get(); }

    // Raised when the left button goes down over a cell, and every frame of a hold over a
    // cell once the hold is 0.3 s old. Handlers are kept by key so that they can be removed.
    void AddOnClick(const void* key, OnSceneGUIDelegate handler);
    void RemoveOnClick(const void* key);
    void AddOnClickHold(const void* key, OnSceneMouseHold handler);
    void RemoveOnClickHold(const void* key);

    // The picked region cells in picking order; empty entries are dropped when read.
    std::vector<engine::Ref<engine::SceneObject>>& Picked();
    engine::Ref<engine::SceneObject> AllModel;
    bool holding = false;
    float holdTime = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RaiseClick(engine::SceneObject& cell);
    void RaiseHold(engine::SceneObject& cell);

    static inline engine::Ref<SelectionObject> selection_;
    std::vector<std::pair<const void*, OnSceneGUIDelegate>> onClick_;
    std::vector<std::pair<const void*, OnSceneMouseHold>> onClickHold_;
    std::vector<engine::Ref<engine::SceneObject>> picked_;
    uint64_t deathsSeen_ = 0;
};
