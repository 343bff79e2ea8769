// The placement editor of the scene builder: mouse and key input that places, moves, copies,
// turns, nudges and deletes the models of a map on the editor's ground grid, and the layout's
// save and load.
#include "world/ModelManager.h"

#include <algorithm>
#include <optional>
#include <exception>

#include "core/ExtensionString.h"
#include "core/SceneHelper.h"
#include "devtools/CheckGravity.h"
#include "devtools/ControlllManager.h"
#include "devtools/DrawMeshMain.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "world/DataManager.h"
#include "world/FileSystemManager.h"
#include "world/MapDetails.h"
#include "world/Model.h"
#include "world/ModelConfig.h"

namespace {

using engine::Input;
using engine::KeyCode;
using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// CheckOperate works through press, drag and release in that order, so a press sets up what the
// drag moves and the release settles, often several calls later. Between calls the state lives in
// _choseSceneNode (a copy taken from the list), _selectSceneNodes (the selection) and the
// container a model hangs under. ResetSelectModel hands selected models back to the equip
// container, lifts them and lets them fall. Saving therefore calls it first and simulates until
// the models rest, while loading empties the equip container, reads the layout and rebuilds the
// grid from it.
constexpr float kLayerRayLength = 1000;

// A container of "AllItem"; while the mouse drags or pans, it rides on "MoveParent".
Transform* Container(const Ref<SceneObject>& all, const char* name) {
    SceneObject* root = all.Get();
    if (!root) return nullptr;
    if (Transform* t = root->transform().Find(name)) return t;
    Transform* move = root->transform().Find(ModelConfig::MapTypeMove);
    // A missing move container also ends in nullptr, so callers need to test only the returned
    // pointer.
    return move ? move->Find(name) : nullptr;
}

// layerMask holds one bit per layer. The result is empty both without a main camera and when
// nothing is hit, so callers treat the two alike.
std::optional<engine::RaycastHit> MouseRay(int layerMask, float length) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return std::nullopt;
    return engine::Physics::Raycast(camera->ScreenPointToRay(Input::MousePosition()), length, layerMask);
}

std::optional<engine::RaycastHit> MouseRayTo(const char* layer) {
    const int index = engine::Layers::NameToLayer(layer);
    // An unknown layer has to stop here, because shifting by a negative count is undefined. A
    // layer with index 8 gives the mask 1 << 8 = 256, which tests that layer alone.
    if (index < 0) return std::nullopt;
    return MouseRay(1 << index, kLayerRayLength);
}

// The drop target under the mouse on the layer "Mesh": the region cells of the grid editor lie
// over the ground cells, so the drop looks through them to the ground cell below.
std::optional<engine::RaycastHit> MouseRayToGround() {
    engine::Camera* camera = engine::Camera::Main();
    const int index = engine::Layers::NameToLayer("Mesh");
    if (!camera || index < 0) return std::nullopt;
    auto hits = engine::Physics::RaycastAll(camera->ScreenPointToRay(Input::MousePosition()), kLayerRayLength, 1 << index);
    // The loop below returns the first hit that is not a region cell, so the hits must run from
    // near to far. With a region cell at distance 12.0 and a ground cell at 12.1, the first is
    // passed over and the ground cell is returned.
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    for (const auto& hit : hits)
        if (hit.object && !hit.object->CompareTag(ModelConfig::EditorTagDrawMesh)) return hit;
    return std::nullopt;
}

std::optional<engine::RaycastHit> MouseRayAny() { return MouseRay(engine::Physics::kDefaultRaycastLayers, engine::Physics::kInfinity); }

// The world point under the mouse, `depth` units along the view axis.
Vector3 MousePoint(float depth) {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return {};
    Vector3 mouse = Input::MousePosition();
    // ScreenToWorldPoint takes z as the distance from the camera, which is how the depth enters
    // the result.
    mouse.z = depth;
    return camera->ScreenToWorldPoint(mouse);
}

// Ctrl picks, plain presses and clicks all pass this tag test, so they cannot select an object
// that has neither tag. A drop of the selection also accepts such a model as its target.
bool IsPlaceable(const SceneObject& o) {
    return o.CompareTag(ModelConfig::EditorTagModel) || o.CompareTag(ModelConfig::EditorTagMovePoint);
}

bool CtrlHeld() { return Input::GetKey(KeyCode::LeftControl) || Input::GetKey(KeyCode::RightControl); }

// A layer belongs to a single object and is not inherited, so the whole subtree is walked;
// otherwise a ray limited to one layer would miss the parts left on another.
void SetLayerDeep(SceneObject& o, int layer) {
    o.SetLayer(layer);
    for (const auto& child : o.Children()) SetLayerDeep(*child, layer);
}

void SetState(SceneObject& o, ModelStateType state) {
    if (Model* model = o.GetComponent<Model>()) model->ModelStateType = state;
}

// Overwrites whatever local scale the object has with its StartScale; callers use it after a
// change of parent. Objects without a Model keep their scale.
void RestoreScale(SceneObject& o) {
    if (Model* model = o.GetComponent<Model>()) o.transform().SetLocalScale(model->StartScale);
}

// Takes a snapshot of the children, because callers re-parent or destroy them while looping, which
// would shift the indices of the live child list. A null container gives an empty list.
std::vector<SceneObject*> ChildrenOf(const Transform* t) {
    std::vector<SceneObject*> out;
    if (!t) return out;
    for (int i = 0; i < t->ChildCount(); ++i) out.push_back(&t->GetChild(i)->gameObject());
    return out;
}

// Puts a model on a cell (or another model) at the cell's height plus half its own.
void SetOnto(SceneObject& model, SceneObject& cell) {
    // The parent comes first, since the local position set below is measured from it. Both callers
    // then move the model on to the select container, so the cell is only a temporary parent.
    model.transform().SetParent(&cell.transform());
    // On a cell at local height 0, a model with a scale y of 2 is lifted by 1, so half of its
    // height stands above its centre and half below.
    const float y = cell.transform().LocalPosition().y + model.transform().LocalScale().y * 0.5f;
    model.transform().SetLocalPosition({0, y, 0});
}

// The list entry the press landed on: the top-most UI target under the mouse or its nearest
// ancestor named like a model list entry.
SceneObject* PressedListEntry() {
    const Vector3 mouse = Input::MousePosition();
    // Only the first result is examined, because of the break at the end of the body. An entry
    // covered by some other UI element is therefore not found.
    for (const auto& graphic : engine::EventSystem::RaycastAll({mouse.x, mouse.y})) {
        // The walk starts at the graphic itself and climbs to the root, so a press on an icon or
        // label inside an entry still leads to the entry.
        for (Transform* t = graphic ? &graphic->transform() : nullptr; t; t = t->Parent())
            if (t->gameObject().Name() == "Item(Clone)") return &t->gameObject();
        break;
    }
    return nullptr;
}

void ScrollModelList(bool state) {
    if (ControlllManager* controller = ControlllManager::Instance()) controller->ChangeItemScroll(state);
}


}  // namespace

// Presses and releases are tested as edges, so this has to run once per frame or they are missed.
// The sections share the containers and the selection, and their order matters: a left release
// re-parents the select container before the right release and the key handling look at it.
void ModelManager::CheckOperate() {
    Transform* selectParent = Container(AllModel, ModelConfig::MapTypeSelect);
    Transform* equipParent = Container(AllModel, ModelConfig::MapTypeEquip);
    Transform* moveParent = Container(AllModel, ModelConfig::MapTypeMove);
    Transform* gridParent = Container(AllModel, ModelConfig::MapTypeGrid);
    Transform* meshParent = Container(AllModel, ModelConfig::MapTypeMesh);
    SceneObject* all = AllModel.Get();
    // The grid and mesh containers may be absent and are tested where they are used; without the
    // others no editing is possible.
    if (!all || !selectParent || !equipParent || !moveParent) return;
    auto& helper = Brindle::Utils::SceneHelper::Instance();
    // A ref to a destroyed model tests false. Such refs are dropped at the start, after a left
    // release and before the key handling, because the loops that follow dereference the entries
    // unchecked.
    auto dropEmpty = [this] {
        std::erase_if(_selectSceneNodes, [](const Ref<SceneObject>& r) { return !r; });
    };
    dropEmpty();
    auto inSelection = [this](SceneObject* o) {
        return std::find(_selectSceneNodes.begin(), _selectSceneNodes.end(), Ref<SceneObject>(o)) != _selectSceneNodes.end();
    };

    // 1. Ctrl selection.
    const bool ctrlPress = Input::GetMouseButtonDown(0) && CtrlHeld();
    if (ctrlPress) {
        if (auto hit = MouseRayAny(); hit && hit->object && IsPlaceable(*hit->object)) {
            SceneObject* o = hit->object.Get();
            if (inSelection(o)) {
                // Given a list, ResetSelectModel returns just those models and leaves
                // _selectSceneNodes alone, so the entry has to be erased here as well.
                ResetSelectModel({Ref<SceneObject>(o)});
                std::erase(_selectSceneNodes, Ref<SceneObject>(o));
            } else {
                _selectSceneNodes.emplace_back(o);
                o->transform().SetParent(selectParent);
            }
        }
    } else if (Input::GetMouseButtonDown(0)) {
        // 2. Plain left press.
        _mouseDownVector3 = Input::MousePosition();
        if (!engine::EventSystem::IsPointerOverUI()) {
            auto hit = MouseRayTo("Model");
            if (!hit || !hit->object || !IsPlaceable(*hit->object)) {
                _choseSceneNode = {};
                // Clearing the list first loses no model: ResetSelectModel({}) works from the
                // children of the select container, not from this list.
                _selectSceneNodes.clear();
                ResetSelectModel({});
            } else if (Model* model = hit->object->GetComponent<Model>();
                       model && model->ModelStateType == ModelStateType::Equip) {
                SceneObject* o = hit->object.Get();
                _selectSceneNode = Ref<SceneObject>(o);
                // A kinematic body is not moved by gravity, so the model does not fall while the
                // mouse holds it.
                o->GetOrAddComponent<engine::Rigidbody>().isKinematic = true;
                // Only an existing selection takes the pressed model in, and erasing before adding
                // keeps it listed once, now at the end. With no selection the list stays empty, so
                // a drag moves nothing, and a release at the same spot selects the model as a
                // click.
                if (!_selectSceneNodes.empty()) {
                    std::erase(_selectSceneNodes, Ref<SceneObject>(o));
                    _selectSceneNodes.emplace_back(o);
                }
                helper.EnableHighLight(_selectSceneNodes, 1);
                // The move container goes to the model before the select container is hung under
                // it. In the other order this line would carry the whole selection along and make
                // it jump.
                moveParent->SetPosition(o->transform().Position());
                selectParent->SetParent(moveParent);
            }
        } else if (SceneObject* entry = PressedListEntry()) {
            ResetSelectModel({});
            ScrollModelList(false);
            // The model is taken from the second child of the entry (index 1), hence the demand
            // for more than one child.
            if (entry->transform().ChildCount() > 1) {
                SceneObject& source = entry->transform().GetChild(1)->gameObject();
                // A copy is dragged, so the model shown in the list stays there for the next
                // press.
                SceneObject& held = SceneObject::Instantiate(source);
                _choseSceneNode = Ref<SceneObject>(&held);
                helper.EnableHighLight({Ref<SceneObject>(&held)}, 1);
                // Later presses and clicks look for models on the layer "Model" only, so the copy
                // needs that layer to be found once it is placed.
                SetLayerDeep(held, engine::Layers::NameToLayer("Model"));
                Model& model = held.GetOrAddComponent<Model>();
                // Cuts the suffix that copying adds: "Tree(Clone)" becomes "Tree". Without a '('
                // find returns npos and the full name is kept.
                const std::string stem = held.Name().substr(0, held.Name().find('('));
                // The ModelType comes from the blueprint of the same name. The loop does not stop
                // at a match, so the last one counts; without a match the copy keeps the type it
                // has.
                for (const auto& blueprint : Models)
                    if (blueprint && blueprint->Name() == stem)
                        if (const Model* own = blueprint->GetComponent<Model>()) model.ModelType = own->ModelType;
                held.transform().SetLocalScale(model.StartScale);
                held.transform().SetRotation(all->transform().Rotation());
                // Without one of the two tags IsPlaceable would turn the copy down on later picks.
                // A move point keeps its own tag.
                if (!held.CompareTag(ModelConfig::EditorTagMovePoint)) held.SetTag(ModelConfig::EditorTagModel);
            } else {
                engine::Log::Error("ModelManager: the model list entry holds no model");
            }
        }
    }

    // 3. Right press: the four containers ride on "MoveParent" while the right button pans.
    std::vector<Transform*> panned;
    // Built on every call and not only on the press, because the right release in a later call
    // needs the same list.
    for (Transform* t : {selectParent, equipParent, gridParent, meshParent})
        if (t) panned.push_back(t);
    if (Input::GetMouseButtonDown(1)) {
        // The container is placed before the others are attached, so they do not move with it.
        // Depth 5 is also what the panning branch uses, which lets the pan start from the grabbed
        // point without a jump.
        moveParent->SetPosition(MousePoint(5));
        for (Transform* t : panned) t->SetParent(moveParent);
    }

    // 4. Dragging.
    if (Input::GetMouseButton(0)) {
        _mouseNowVector3 = Input::MousePosition();
        // Measures how long the button is held. A selection starts to move only after 0.15 seconds
        // (0.1 with Shift), so a short click does not shift it.
        _mouseSelectTime += engine::Time::DeltaTime();
        Transform* target = nullptr;
        SceneObject* held = _choseSceneNode.Get();
        if (Input::GetKey(KeyCode::LeftShift) && held) {
            if (auto hit = MouseRayAny(); hit && hit->object && hit->object->CompareTag(ModelConfig::EditorTagMapGrid)) {
                SceneObject* cell = hit->object.Get();
                // The cells already stamped are remembered until the button is released, so
                // resting on a cell or crossing it again in one stroke adds no second stamp.
                if (std::find(_shiftMoveSceneNodes.begin(), _shiftMoveSceneNodes.end(), Ref<SceneObject>(cell)) ==
                    _shiftMoveSceneNodes.end()) {
                    _shiftMoveSceneNodes.emplace_back(cell);
                    SceneObject& stamp = SceneObject::Instantiate(*held);
                    SetState(stamp, ModelStateType::Equip);
                    // The stamp hangs under the cell only to take over its position, then goes to
                    // the equip container. This relies on a change of parent keeping the world
                    // position.
                    stamp.transform().SetParent(&cell->transform());
                    stamp.transform().SetLocalPosition({0, 0, 0});
                    stamp.SetActive(true);
                    stamp.transform().SetParent(equipParent);
                }
            }
            // The held copy goes on following the mouse while its stamps are left behind on the
            // cells.
            target = &held->transform();
        } else if (Input::GetKey(KeyCode::LeftShift)) {
            if (!_selectSceneNodes.empty() && _mouseSelectTime > 0.1f) {
                // The copies are made once per drag; without this flag each further call with
                // Shift held would add another set.
                if (!_shiftMove) {
                    for (const auto& ref : std::vector(_selectSceneNodes)) {
                        SceneObject* model = ref.Get();
                        if (!model) continue;
                        SceneObject& copy = SceneObject::Instantiate(*model);
                        // For a model under the select container, the same parent and the same
                        // local position put the copy right over it. Moving the copy to the equip
                        // container then leaves it behind while the selected model travels on with
                        // the mouse.
                        copy.transform().SetParent(selectParent);
                        copy.transform().SetLocalPosition(model->transform().LocalPosition());
                        copy.transform().SetParent(equipParent);
                        copy.transform().SetRotation(model->transform().Rotation());
                        RestoreScale(copy);
                        SetState(copy, ModelStateType::Equip);
                    }
                    _shiftMove = true;
                }
                target = moveParent;
            }
        } else if (held) {
            target = &held->transform();
        } else if (!_selectSceneNodes.empty() && _mouseSelectTime > 0.15f) {
            target = moveParent;
        }
        // Without a held copy the target stays null until the hold time has passed, and also when
        // nothing is selected.
        if (target) target->SetPosition(MousePoint(10));
    } else if (Input::GetMouseButton(1)) {
        moveParent->SetPosition(MousePoint(5));
    }

    // 5. Left release.
    bool skipRest = false;
    if (Input::GetMouseButtonUp(0)) {
        // These two end the stroke, also with Ctrl held, so that the next drag can copy again and
        // stamp the same cells again.
        _shiftMove = false;
        _shiftMoveSceneNodes.clear();
        // With Ctrl held the release drops nothing and leaves the selection as the press made it.
        if (!CtrlHeld()) {
            // The press on a placed model hung the select container here. It returns to the root
            // before the drop, so it no longer follows the move container.
            if (moveParent->ChildCount() > 0) moveParent->GetChild(0)->SetParent(&all->transform());
            if (SceneObject* held = _choseSceneNode.Get()) {
                // The copy is hidden while the drop is decided, and only a drop on a grid cell
                // shows it again.
                held->SetActive(false);
                auto hit = MouseRayToGround();
                if (hit && hit->object && hit->object->CompareTag(ModelConfig::EditorTagMapGrid)) {
                    SetState(*held, ModelStateType::Equip);
                    SetOnto(*held, *hit->object);
                    held->SetActive(true);
                    // The dropped model becomes selected: it is listed and hangs under the select
                    // container, so the turning, nudging and deleting keys act on it at once.
                    _selectSceneNodes.emplace_back(held);
                    held->transform().SetParent(selectParent);
                    OperatorResult();
                } else if (hit) {
                    SceneObject::Destroy(held);
                } else {
                    // Dropped beside the grid: the hidden copy is let go.
                    SceneObject::Destroy(held);
                }
                // By now the copy is either placed or destroyed, so it must not be dragged any
                // further.
                _choseSceneNode = {};
            } else if (Input::MousePosition() == _mouseDownVector3) {
                if (auto hit = MouseRayTo("Model"); hit && hit->object) {
                    SceneObject* o = hit->object.Get();
                    if (!IsPlaceable(*o)) {
                        // A click on something without a model tag ends the call below, before the
                        // clean-up, the right release and the key handling.
                        skipRest = true;
                    } else if (_selectSceneNodes.size() == 1 && _selectSceneNodes.front().Get() == o) {
                        ResetSelectModel({});
                    } else {
                        ResetSelectModel({});
                        _selectSceneNodes.emplace_back(o);
                        helper.EnableHighLight(_selectSceneNodes, 1);
                        o->transform().SetParent(selectParent);
                    }
                }
            } else {
                // The dragged models are made inactive before the ray is cast, so that none of
                // them can be found as its own drop target.
                for (const auto& ref : _selectSceneNodes)
                    if (ref) ref->SetActive(false);
                auto hit = MouseRayToGround();
                // A drag that ends where no ground cell lies under the mouse deletes the whole
                // selection.
                if (!hit || !hit->object) {
                    for (const auto& ref : _selectSceneNodes)
                        if (ref) SceneObject::Destroy(ref.Get());
                    _selectSceneNodes.clear();
                } else {
                    SceneObject* onto = hit->object.Get();
                    if (IsPlaceable(*onto) || onto->CompareTag(ModelConfig::EditorTagMapGrid)) {
                        for (const auto& ref : std::vector(_selectSceneNodes)) {
                            SceneObject* model = ref.Get();
                            if (!model) continue;
                            model->transform().SetParent(equipParent);
                            // SetOnto reads the local scale to find the height, so the start scale
                            // has to be back before it is called.
                            RestoreScale(*model);
                            SetOnto(*model, *onto);
                            model->transform().SetParent(selectParent);
                            SetState(*model, ModelStateType::Equip);
                        }
                        OperatorResult();
                    }
                    // This also runs when the target was not suitable and nothing was placed,
                    // since the models were hidden in either case.
                    for (const auto& ref : _selectSceneNodes)
                        if (ref) ref->SetActive(true);
                }
            }
            if (!skipRest) {
                dropEmpty();
                // The models step out to the equip container, the empty select container moves to
                // the grid's position, and the models step back in. Moving it with the models
                // inside would drag them along. ResetSelectModel relies on this alignment when it
                // reads their x and z.
                for (const auto& ref : _selectSceneNodes) ref->transform().SetParent(equipParent);
                if (gridParent) selectParent->SetPosition(gridParent->Position());
                for (const auto& ref : _selectSceneNodes) ref->transform().SetParent(selectParent);
                _mouseSelectTime = 0;
                _selectSceneNode = {};
                ScrollModelList(true);
            }
        }
    }
    if (skipRest) return;

    // 6. Right release: the containers go back to "AllItem".
    if (Input::GetMouseButtonUp(1))
        for (Transform* t : panned)
            if (t->Parent() == moveParent) t->SetParent(&all->transform());

    // 7. Wheel.
    if (const float axis = Input::MouseScrollDelta().y; axis != 0)
        if (engine::Camera* camera = engine::Camera::Main()) camera->orthographicSize += -12 * axis;

    // 8. Middle press.
    if (Input::GetMouseButtonDown(2)) ChangeCameraRotation();

    // 9. Turning, 10. nudging, 11. deleting.
    dropEmpty();
    if (Input::GetKeyDown(KeyCode::LeftArrow))
        for (const auto& ref : _selectSceneNodes) ref->transform().Rotate({0, -45, 0});
    if (Input::GetKeyDown(KeyCode::RightArrow))
        for (const auto& ref : _selectSceneNodes) ref->transform().Rotate({0, 45, 0});
    // The keys move along the two ground diagonals: W adds 0.05 to both x and z and S takes it
    // away, while A and D change x and z in opposite directions.
    const std::pair<KeyCode, Vector3> nudges[] = {{KeyCode::W, {0.05f, 0, 0.05f}},
                                                  {KeyCode::S, {-0.05f, 0, -0.05f}},
                                                  {KeyCode::A, {-0.05f, 0, 0.05f}},
                                                  {KeyCode::D, {0.05f, 0, -0.05f}}};
    // GetKey holds for as long as the key is down, so the step repeats on each call: 20 calls with
    // W held add 1 unit to x and z. Opposite keys held together cancel out.
    for (const auto& [key, step] : nudges)
        if (Input::GetKey(key))
            for (const auto& ref : _selectSceneNodes)
                ref->transform().SetLocalPosition(ref->transform().LocalPosition() + step);
    if (Input::GetKeyDown(KeyCode::Delete)) {
        // Deletion goes by the children of the select container, not by the list, which is cleared
        // only if something was deleted.
        const auto selected = ChildrenOf(selectParent);
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) SceneObject::Destroy(*it);
        if (!selected.empty()) _selectSceneNodes.clear();
    }

    // 12. The tips test.
    if (Input::GetKeyDown(KeyCode::X)) {
        CreatTips("oxygen_room", TipsType::Build, true);
        if (SceneObject* held = _choseSceneNode.Get()) CreatTips(*held, TipsType::Hire, true);
        CreatTips("oxygen_room", TipsType::Build, false);
        if (SceneObject* held = _choseSceneNode.Get()) CreatTips(*held, TipsType::Null, false);
    }

    // 13. The level tests.
    const bool levelUp = Input::GetKeyDown(KeyCode::Z);
    // With both keys pressed in the same frame, Z wins and V is ignored.
    const bool levelDown = !levelUp && Input::GetKeyDown(KeyCode::V);
    if (levelUp || levelDown) {
        if (levelDown) engine::Log::Info("A");
        // index is a member and keeps its value between presses; outside the range of children the
        // keys do nothing.
        if (index >= 0 && index < equipParent->ChildCount()) {
            SceneObject& child = equipParent->GetChild(index)->gameObject();
            if (const Model* model = child.GetComponent<Model>()) {
                engine::Log::Info(std::to_string(index));
                auto record = std::make_shared<ItemDetails>();
                record->ModelType = model->ModelType;
                record->ModelKeyID = model->ModelKeyID;
                record->ModelLevel = model->ModelLevel;
                record->StartPosition = {model->StartPosition};
                record->StartRotation = model->StartRotation;
                record->StartScale = model->StartScale;
                record->RegionName = model->RegionName;
                if (levelUp) record->FunctionType = 4;
                DataManager::Instance().GetModelUpgradeID(record, levelUp, 1, false);
            } else {
                // A child without a Model is stepped over, so the next press tries the one after
                // it. When a Model is found the index stays, and repeated presses act on the same
                // child.
                ++index;
            }
        }
    }
}

// An empty list means every model under the select container, and then _selectSceneNodes is
// cleared too. With a list, only the named models go back and the caller has to update the
// selection itself.
void ModelManager::ResetSelectModel(const std::vector<Ref<SceneObject>>& resetObjects) {
    Transform* selectParent = Container(AllModel, ModelConfig::MapTypeSelect);
    Transform* equipParent = Container(AllModel, ModelConfig::MapTypeEquip);
    if (!selectParent || !equipParent) return;
    auto settle = [this, equipParent](SceneObject& o, float x, float z) {
        o.transform().SetParent(equipParent);
        RestoreScale(o);
        // The height is replaced by 10 while x and z are kept: a model at (3, 0.5, 4) goes to (3,
        // 10, 4) and drops straight down onto whatever stands below. The routine started next
        // notes this position as lastPos, so it has to be set first.
        o.transform().SetLocalPosition({x, 10, z});
        StartRoutine(CheckPosByGravity(Ref<SceneObject>(&o)));
        SetState(o, ModelStateType::Equip);
    };
    if (resetObjects.empty()) {
        const auto selected = ChildrenOf(selectParent);
        for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
            SceneObject& o = **it;
            // Under "SelectParent" x and z are those of the noted position: the container sits
            // where "GridParent" does, like "EquipParent".
            const Vector3 noted = o.transform().LocalPosition();
            o.transform().SetParent(equipParent);
            settle(o, noted.x, noted.z);
        }
        _selectSceneNodes.clear();
    } else {
        for (const auto& ref : resetObjects) {
            SceneObject* o = ref.Get();
            if (!o) continue;
            o->transform().SetParent(equipParent);
            // Read after the change of parent, so x and z are already measured in the equip
            // container, where settle writes them back.
            const Vector3 local = o->transform().LocalPosition();
            settle(*o, local.x, local.z);
        }
    }
    Brindle::Utils::SceneHelper::Instance().DisableHightLight();
}

// All the work happens before the yield; when the routine resumes it simply ends. The Ref is taken
// by value, so the routine owns it, and a model that is already gone is skipped.
engine::Routine ModelManager::CheckPosByGravity(Ref<SceneObject> go) {
    if (SceneObject* o = go.Get()) {
        o->GetOrAddComponent<engine::Rigidbody>().isKinematic = false;
        if (CheckGravity* gravity = o->GetComponent<CheckGravity>()) gravity->lastPos = o->transform().LocalPosition();
    }
    co_yield engine::NextFrame{};
}

// The tilt is relative and the position absolute: -59 and +59 degrees cancel over two calls.
// overlook must match the real tilt of the camera, or the turns would add up instead of
// cancelling.
void ModelManager::ChangeCameraRotation() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    Transform& t = camera->transform();
    if (overlook) {
        t.Rotate({-59, 0, 0});
        t.SetLocalPosition({48, -75, 61});
    } else {
        t.Rotate({59, 0, 0});
        t.SetLocalPosition({127, -75, 135});
    }
    overlook = !overlook;
}

// To hide, the child named "Tips" is looked up and destroyed, and tipsType plays no part. To show,
// a new object is hung 1 unit above the origin of go.
void ModelManager::CreatTips(SceneObject& go, TipsType tipsType, bool show) {
    if (!show) {
        if (Transform* tips = go.transform().Find("Tips")) SceneObject::Destroy(&tips->gameObject());
        return;
    }
    SceneObject* tips = CreatTipsModel(tipsType);
    if (!tips) return;
    tips->transform().SetParent(&go.transform());
    tips->transform().SetLocalPosition({0, 1, 0});
}

void ModelManager::SaveMapItemData(const std::string& mapName) {
    // Only the equip container is handed over for writing, so selected models have to return to it
    // first or they would not be among its children.
    ResetSelectModel({});
    Transform* equipParent = Container(AllModel, ModelConfig::MapTypeEquip);
    if (!equipParent) {
        engine::Log::Error("SaveMapItemData: the scene has no \"AllItem/EquipParent\"");
        return;
    }
    // A model just returned hangs 10 units up: let every falling model land before writing, so
    // the layout holds the heights the models come to rest at.
    std::vector<engine::Rigidbody*> falling;
    // Kinematic and inactive bodies do not fall, so waiting for them would be pointless.
    for (SceneObject* o : ChildrenOf(equipParent))
        if (auto* body = o->GetComponent<engine::Rigidbody>(); body && !body->isKinematic && o->ActiveInHierarchy())
            falling.push_back(body);
    constexpr float kStep = 1.f / 32;
    // At most 32 * 30 = 960 steps of 1/32 second run, which is 30 simulated seconds. The limit
    // keeps a model with nothing below it from holding up the save forever.
    for (int step = 0; step < 32 * 30 && !falling.empty(); ++step) {
        std::vector<Vector3> before;
        for (auto* body : falling) before.push_back(body->transform().Position());
        engine::Rigidbody::Simulate(kStep);
        bool moved = false;
        // The simulation ends at the first step in which not one of the listed bodies changes its
        // position.
        for (size_t i = 0; i < falling.size(); ++i) moved = moved || falling[i]->transform().Position() != before[i];
        if (!moved) break;
    }
    for (auto* body : falling) {
        // The landed bodies are frozen with no speed left, and CheckGravity is set to a body at
        // rest, with lastY equal to nowY, so the heights stay as they are written.
        body->isKinematic = true;
        body->velocity = {};
        if (auto* gravity = body->GetComponent<CheckGravity>()) {
            gravity->time = 0;
            gravity->lastY = gravity->nowY = body->transform().LocalPosition().y;
        }
    }
    DataManager::Instance().SaveMapItemData(*equipParent, mapName);
}

void ModelManager::LoadMapItemData(const std::string& layoutName) {
    // Tested before anything is removed, so a refused name leaves the map as it was. The name
    // becomes part of the path below.
    if (!FileSystemManager::IsConfinedName(layoutName)) {
        engine::Log::Error("LoadMapItemData: refused layout name '" + layoutName + "'");
        return;
    }
    if (Transform* equipParent = Container(AllModel, ModelConfig::MapTypeEquip)) {
        const auto placed = ChildrenOf(equipParent);
        // DestroyImmediate removes the old models at once; with a deferred Destroy they would
        // still be in the container while the new layout is loaded.
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) SceneObject::DestroyImmediate(*it);
    }
    _selectSceneNodes.clear();
    const std::string fileName = "Map" + layoutName + ".json";
    const std::string& root = FileSystemManager::ProjectRoot;
    // An empty project root adds no slash, so the path stays relative instead of starting at the
    // root of the file system.
    const std::string path = (root.empty() ? "" : root + "/") + FileSystemManager::GetPath(FileSystemManager::FileType::FILE_JSON, "Map" + layoutName);
    auto& store = DataManager::Instance();
    try {
        store.LoadMapItemData(path, false);
    } catch (const std::exception& e) {
        engine::Log::Error("LoadMapItemData: " + std::string(e.what()));
        // By this point the placed models are already gone, while the region info and the grid
        // still show the previous state.
        return;
    }
    if (ControlllManager* controller = ControlllManager::Instance()) controller->LoadRegionInfo(fileName);
    DrawMeshMain* grid = DrawMeshMain::Instance();
    if (!grid) return;
    const MapInfo& info = store.mapInfo;
    grid->sceneLength = info.MapMeshLength;
    grid->sceneWidth = info.MapMeshWidth;
    const int length = ExtensionString::ToInt(info.MapMeshLength), width = ExtensionString::ToInt(info.MapMeshWidth);
    grid->CreationMesh(length, width);
    grid->CreationMap(length, width);
    // The region list is rebuilt from the loaded layout; without the clear, regions of the
    // previous one would remain in it.
    grid->meshSaveData.meshDataList.clear();
    for (const RegionSaveInfo& region : info.SaveRegionInfo) {
        // The region "other" gets no entry in the grid editor's region list.
        if (region.RegionName == "other") continue;
        MeshData mesh;
        mesh.saveName = region.RegionName;
        mesh.levelId = std::to_string(region.RegionLevel);
        mesh.areaMeshData = region.AreaMeshData;
        grid->meshSaveData.meshDataList.push_back(std::move(mesh));
    }
    grid->SelectMeshsRender();
}
