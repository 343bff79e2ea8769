/*
 * Turns mouse input into cell events and camera work, once per frame in Update. A ray from the
 * pointer finds the cell, and the left button raises click or hold handlers registered by key. The
 * right button gathers the map's containers under MoveParent, drags that one object and puts them
 * back on release. The wheel changes the main camera's size. The latest instance to awake is the
 * one Selection returns.
 */
#include "devtools/SelectionObject.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

ENGINE_COMPONENT(SelectionObject);

namespace {

constexpr float kHoldDelay = 0.3f;
// The children of AllItem that are panned together; both the press and the release look them up by
// these names.
const char* const kContainers[] = {"SelectParent", "EquipParent", "GridParent", "MeshParent"};

engine::Vector3 MouseWorld(engine::Camera& camera, float depth) {
    engine::Vector3 m = engine::Input::MousePosition();
    return camera.ScreenToWorldPoint({m.x, m.y, depth});
}

}  // namespace

void SelectionObject::Awake() {
    selection_ = this;
    AllModel = engine::SceneObject::Find("AllItem");
}

void SelectionObject::OnDestroy() {
    // Clears the shared reference only if it still points here, so a newer instance that has taken
    // over stays registered.
    if (selection_.Get() == this) selection_.Reset();
}

void SelectionObject::AddOnClick(const void* key, OnSceneGUIDelegate handler) { onClick_.emplace_back(key, std::move(handler)); }
void SelectionObject::RemoveOnClick(const void* key) {
    // Removes every handler stored under the key, as AddOnClick does not replace an earlier one.
    std::erase_if(onClick_, [key](const auto& h) { return h.first == key; });
}
void SelectionObject::AddOnClickHold(const void* key, OnSceneMouseHold handler) {
    onClickHold_.emplace_back(key, std::move(handler));
}
void SelectionObject::RemoveOnClickHold(const void* key) {
    std::erase_if(onClickHold_, [key](const auto& h) { return h.first == key; });
}

// Returns the live list, so changes a caller makes to it change the selection itself.
std::vector<engine::Ref<engine::SceneObject>>& SelectionObject::Picked() {
    // Only a death since the last look can have emptied an entry.
    if (const uint64_t deaths = engine::Object::DeathCount(); deaths != deathsSeen_) {
        std::erase_if(picked_, [](const auto& r) { return !r; });
        deathsSeen_ = deaths;
    }
    return picked_;
}

void SelectionObject::RaiseClick(engine::SceneObject& cell) {
    // Works on a copy, because a handler may add or remove handlers while it runs. One removed
    // during the round is still called in it.
    auto handlers = onClick_;
    engine::Ref<engine::SceneObject> ref(cell);
    for (auto& h : handlers)
        if (ref) h.second(*ref);
}

void SelectionObject::RaiseHold(engine::SceneObject& cell) {
    auto handlers = onClickHold_;
    engine::Ref<engine::SceneObject> ref(cell);
    for (auto& h : handlers)
        if (ref) h.second(*ref);
}

void SelectionObject::Update() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    engine::Vector3 mouse = engine::Input::MousePosition();
    if (auto hit = engine::Physics::Raycast(camera->ScreenPointToRay(mouse))) {
        engine::SceneObject* cell = hit->object.Get();
        // Pointer input over the UI is kept from the cells behind it.
        if (cell && cell->CompareTag("Mesh") && !engine::EventSystem::IsPointerOverUI()) {
            if (engine::Input::GetMouseButtonDown(0)) {
                holding = true;
                RaiseClick(*cell);
            } else if (engine::Input::GetMouseButton(0) && holdTime >= kHoldDelay) {
                RaiseHold(*cell);
            } else if (engine::Input::GetMouseButtonUp(0)) {
                holding = false;
                holdTime = 0;
            }
        }
    }
    // Added after the tests above: with frames of 0.125 s a fresh hold reads 0, 0.125, 0.25, then
    // 0.375, so the fourth frame is the first to raise it.
    if (holding) holdTime += engine::Time::DeltaTime();

    engine::SceneObject* all = AllModel.Get();
    engine::Transform* move = all ? all->transform().Find("MoveParent") : nullptr;
    if (move && engine::Input::GetMouseButtonDown(1)) {
        // MoveParent jumps to the pointer before the containers join it; attached first, they
        // would be carried along by the jump.
        move->SetPosition(MouseWorld(*camera, 5));
        for (const char* name : kContainers)
            if (engine::Transform* t = all->transform().Find(name)) t->SetParent(move, true);
    }
    if (move && engine::Input::GetMouseButton(1)) move->SetPosition(MouseWorld(*camera, 10));
    if (move && engine::Input::GetMouseButtonUp(1)) {
        // The containers must return to AllItem, because the next press searches for them there.
        for (const char* name : kContainers)
            if (engine::Transform* t = move->Find(name)) t->SetParent(&all->transform(), true);
    }
    float wheel = engine::Input::MouseScrollDelta().y;
    // Scrolling up zooms in: one unit of wheel takes an orthographic size of 10 to 8.
    if (wheel != 0) camera->orthographicSize -= 2 * wheel;
}
