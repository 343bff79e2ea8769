/*
 * Builds the object tree, keeps the active flags in step with it, and finds, copies and destroys
 * objects. An object is owned by one list, its parent's children_ or, for a root, its scene's
 * roots_; scene_ is set on roots and null on children. Detach and AdoptAsChild move ownership
 * between those lists, while destruction is handed to the engine. Hooks run during activation can
 * change the tree, so UpdateActiveInHierarchy walks copies of its lists and checks that the object
 * still lives.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {
namespace {

// For work that cannot go on without an engine; the Find functions return an empty result instead.
Engine& Require() {
    Engine* e = Engine::Current();
    if (!e) throw std::logic_error("no engine is running");
    return *e;
}

Scene& TargetScene(Engine& e) { return e.Scenes().SceneForNewObjects(); }

// Compares from the last name upwards. For "/A/B" the object must be named B, its parent A, and A
// must have no parent; "A/B" without the leading slash accepts any ancestors above A.
bool MatchesPath(const SceneObject& o, std::string_view path) {
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    const SceneObject* cur = &o;
    while (true) {
        size_t slash = path.rfind('/');
        std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!cur || cur->Name() != last) return false;
        if (slash == std::string_view::npos) return !rooted || cur->ParentObject() == nullptr;
        path = path.substr(0, slash);
        cur = cur->ParentObject();
    }
}

}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// The explicit clears fix the order: children go before this object's own components, and both
// after it is marked dead.
SceneObject::~SceneObject() {
    MarkDead();
    children_.clear();
    components_.clear();
}

SceneObject& SceneObject::Create(std::string name, Transform* parent) {
    Engine& e = Require();
    auto obj = std::make_unique<SceneObject>(std::move(name));
    SceneObject& ref = *obj;
    if (parent) {
        parent->gameObject().AdoptAsChild(std::move(obj));
        // Written straight to the flag: the new object has no components yet, so there are no
        // hooks to run.
        ref.activeInHierarchy_ = parent->gameObject().activeInHierarchy_;
    } else {
        Scene& s = TargetScene(e);
        ref.scene_ = &s;
        s.roots_.push_back(std::move(obj));
    }
    return ref;
}

// Walks up to the root, since children carry no scene of their own. Moving a root to another scene
// therefore moves its whole tree.
Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Under an inactive parent only activeSelf_ changes: the effective state stays false and the
    // update returns early.
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // An unchanged state ends the walk here, as nothing below depends on anything else that
    // changed.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // All components are refreshed before the first hook, so no hook runs while some of them still
    // wait for it.
    for (auto& c : components_) c->RefreshLive();
    Engine* e = Engine::Current();
    // Taken before the hooks because one of them may destroy this object; the check after each
    // hook then returns without touching its members.
    auto alive = LifeToken();
    if (e) {
        // Copy: a hook may add or remove components.
        std::vector<Ref<Component>> comps;
        for (auto& c : components_) comps.emplace_back(c.get());
        for (auto& r : comps) {
            Component* c = r.Get();
            if (!c || c->removed_) continue;
            if (now) {
                e->Activate(*c);
            } else {
                e->Deactivate(*c);
                e->StopAllRoutinesOf(*c);
            }
            if (!*alive) return;
        }
    }
    std::vector<Ref<SceneObject>> kids;
    for (auto& c : children_) kids.emplace_back(c.get());
    for (auto& k : kids)
        if (SceneObject* o = k.Get(); o && o->parent_ == this) o->UpdateActiveInHierarchy(activeInHierarchy_);
}

Component& SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    // Owner and list entry are set before Register, so the engine gets a component that is already
    // in place.
    components_.push_back(std::move(component));
    if (Engine* e = Engine::Current()) e->Register(c);
    return c;
}

bool SceneObject::IsRemoved(const Component* c) { return c->removed_; }

void SceneObject::DetachComponent(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [c](auto& p) { return p.get() == c; });
    if (it == components_.end()) return;
    // Moved out of the list before it is destroyed, so that its destructor runs when the vector is
    // whole again and no longer holds it.
    auto owned = std::move(*it);
    components_.erase(it);
    owned.reset();
}

// Hands ownership to the caller, who must put the object in another list or it dies with the
// returned pointer. Null when neither a parent nor a scene holds it.
std::unique_ptr<SceneObject> SceneObject::Detach() {
    std::unique_ptr<SceneObject> out;
    auto take = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
        if (it == list.end()) return;
        out = std::move(*it);
        list.erase(it);
    };
    if (parent_)
        take(parent_->children_);
    else if (scene_)
        take(scene_->roots_);
    parent_ = nullptr;
    scene_ = nullptr;
    transform_.Moved();
    return out;
}

// Does not update activeInHierarchy_; Create and Instantiate do that themselves after the call.
void SceneObject::AdoptAsChild(std::unique_ptr<SceneObject> child, int index) {
    child->parent_ = this;
    child->scene_ = nullptr;
    child->transform_.Moved();
    // Any index out of range means the end: with 3 children, -1 and 7 both become 3.
    if (index < 0 || index > static_cast<int>(children_.size())) index = static_cast<int>(children_.size());
    children_.insert(children_.begin() + index, std::move(child));
}

void SceneObject::VisitTree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const {
    std::vector<const SceneObject*> stack{this};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        if (!includeInactive && !o->activeInHierarchy_) continue;
        if (!visit(*o)) return;
        // Pushed in reverse so that the first child is popped first: a root with children A and B,
        // where A has child C, is visited as root, A, C, B. The children are read after the visit,
        // so a visitor must not destroy the object it is given.
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
}

// Null and dead objects are ignored even without an engine; for a live one a missing engine
// throws.
void SceneObject::Destroy(SceneObject* obj, double delaySeconds) {
    if (!obj || !obj->IsAlive()) return;
    Require().QueueDestroy(obj, nullptr, delaySeconds);
}

void SceneObject::Destroy(Component* component, double delaySeconds) {
    if (!component || !component->IsAlive()) return;
    Require().QueueDestroy(nullptr, component, delaySeconds);
}

void SceneObject::DestroyImmediate(SceneObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    Require().DestroyNow(*obj);
}

void SceneObject::DestroyImmediate(Component* component) {
    if (!component || !component->IsAlive()) return;
    Require().DestroyComponentNow(*component);
}

void SceneObject::KeepAcrossLoads(SceneObject* obj) {
    if (!obj) return;
    Engine& e = Require();
    if (obj->parent_) {
        Log::Warning("only root objects can be kept across scene loads: '" + obj->name_ + "'");
        return;
    }
    Scene& persistent = e.Scenes().PersistentScene();
    if (obj->scene_ == &persistent) return;
    auto owned = obj->Detach();
    if (!owned) return;
    // Set after Detach, which clears scene_.
    owned->scene_ = &persistent;
    persistent.roots_.push_back(std::move(owned));
}

// Searches active objects only, scene by scene with the persistent one last, and returns the first
// match in tree order. A slash anywhere in the text makes it a path, so an object whose own name
// holds a slash is not found by that name.
SceneObject* SceneObject::Find(std::string_view nameOrPath) {
    Engine* e = Engine::Current();
    if (!e || nameOrPath.empty()) return nullptr;
    bool isPath = nameOrPath.find('/') != std::string_view::npos;
    SceneObject* found = nullptr;
    for (Scene* s : e->Scenes().LoadedScenes()) {
        for (SceneObject* root : s->RootObjects()) {
            root->VisitTree(false, [&](const SceneObject& o) {
                if (isPath ? MatchesPath(o, nameOrPath) : o.name_ == nameOrPath) found = const_cast<SceneObject*>(&o);
                return found == nullptr;
            });
            if (found) return found;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> SceneObject::FindAllWithTag(std::string_view tag) {
    std::vector<SceneObject*> out;
    Engine* e = Engine::Current();
    if (!e) return out;
    for (Scene* s : e->Scenes().LoadedScenes())
        for (SceneObject* root : s->RootObjects())
            root->VisitTree(false, [&](const SceneObject& o) {
                if (o.tag_ == tag) out.push_back(const_cast<SceneObject*>(&o));
                return true;
            });
    return out;
}

// Walks every loaded scene even if the first object matches, so it costs as much as
// FindAllWithTag.
SceneObject* SceneObject::FindWithTag(std::string_view tag) {
    auto all = FindAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

namespace {

// Copies a single object, without its children or components; Instantiate walks the tree and adds
// those. The map entry lets references to the source be turned to the copy later.
std::unique_ptr<SceneObject> CloneTree(const SceneObject& src, std::unordered_map<const Object*, Object*>& map) {
    auto dst = std::make_unique<SceneObject>(src.Name());
    map[&src] = dst.get();
    dst->SetLayer(src.Layer());
    dst->SetTag(src.Tag());
    dst->transform().SetLocalPosition(src.transform().LocalPosition());
    dst->transform().SetLocalRotation(src.transform().LocalRotation());
    dst->transform().SetLocalScale(src.transform().LocalScale());
    if (!src.ActiveSelf()) dst->SetActive(false);
    return dst;
}

}  // namespace

SceneObject& SceneObject::Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    Engine& e = Require();
    // Held until the function returns, so it still covers the remapping of references at the end.
    Engine::DeferAwake defer;
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<const Component*, Component*>> copies;

    // Objects first, so that components are attached to a tree that is already in place.
    auto root = CloneTree(original, map);
    root->name_ = original.name_ + "(Clone)";
    std::vector<std::pair<const SceneObject*, SceneObject*>> stack{{&original, root.get()}};
    while (!stack.empty()) {
        auto [src, dst] = stack.back();
        stack.pop_back();
        for (auto& child : src->children_) {
            auto copy = CloneTree(*child, map);
            SceneObject* raw = copy.get();
            // Appended in source order, so child i of the copy matches child i of the source; the
            // second walk pairs them by index.
            dst->AdoptAsChild(std::move(copy));
            stack.push_back({child.get(), raw});
        }
    }

    SceneObject& ref = *root;
    if (parent) {
        // Attached only once the tree is copied; with a parent inside the original, the walk above
        // would otherwise meet the copy itself.
        parent->gameObject().AdoptAsChild(std::move(root));
    } else {
        Scene& s = TargetScene(e);
        root->scene_ = &s;
        s.roots_.push_back(std::move(root));
    }
    // CloneTree copied local values, which differ from world values if the original has a parent:
    // local x 1 under an unrotated, unscaled parent at x 10 must become 11 for a copy without a
    // parent. Scale stays local.
    if (!parent || worldPositionStays) {
        ref.transform().SetPosition(original.transform().Position());
        ref.transform().SetRotation(original.transform().Rotation());
    }
    // No component is attached yet, so the flags can be set without any hook.
    ref.VisitTree(true, [](const SceneObject& o) {
        auto& so = const_cast<SceneObject&>(o);
        // Parents are visited before their children, so the parent's flag is already settled when
        // it is read here.
        so.activeInHierarchy_ = so.activeSelf_ && (!so.parent_ || so.parent_->activeInHierarchy_);
        return true;
    });

    stack.push_back({&original, &ref});
    while (!stack.empty()) {
        auto [src, dst] = stack.back();
        stack.pop_back();
        for (auto& c : src->components_) {
            if (c->removed_) continue;
            const Component& original = *c;
            // typeid on a reference gives the dynamic type, so the cloner is looked up for the
            // component's real class.
            const auto* clone = ComponentTypes::Cloner(typeid(original));
            if (!clone) {
                Log::Warning("instantiate: a component of '" + src->name_ + "' cannot be copied (" +
                             typeid(original).name() + ")");
                continue;
            }
            auto copy = (*clone)(*c);
            if (!copy) continue;
            Component& added = dst->Attach(std::move(copy));
            map[c.get()] = &added;
            copies.push_back({c.get(), &added});
        }
        // If the original is also the parent, the copy is now its last child. With 2 children
        // before, the original has 3 and the copy 2, so the second bound keeps the copy from being
        // paired.
        for (size_t i = 0; i < src->children_.size() && i < dst->children_.size(); ++i)
            stack.push_back({src->children_[i].get(), dst->children_[i].get()});
    }
    ComponentTypes::Remap remap = [&map](const Object* o) -> Object* {
        auto it = map.find(o);
        // Null tells the remapper that the object is not part of the copied tree.
        return it == map.end() ? nullptr : it->second;
    };
    // Runs after all components are copied, since a component may refer to one that comes later in
    // the tree.
    for (auto& [src, dst] : copies)
        if (const auto* fn = ComponentTypes::Remapper(typeid(static_cast<const Component&>(*dst)))) (*fn)(*dst, remap);
    return ref;
}

}  // namespace engine
