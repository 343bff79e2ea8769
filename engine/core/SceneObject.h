#pragma once
// An object of a scene: a name, an active flag, a layer, a tag, a transform, components
// and children in sibling order. Objects are owned by their parent or by their scene;
// everyone else holds a Ref.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;
class Engine;

class SceneObject : public Object {
public:
    // Creates an object at the root of the active scene, or below parent.
    static SceneObject& Create(std::string name, Transform* parent = nullptr);
    // Copies the object tree, naming the copy after the original with "(Clone)".
    static SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr,
                                    bool worldPositionStays = false);
    // Destroys at the end of the frame, or after a delay in scaled seconds.
    static void Destroy(SceneObject* obj, double delaySeconds = 0);
    static void Destroy(Component* component, double delaySeconds = 0);
    static void DestroyImmediate(SceneObject* obj);
    static void DestroyImmediate(Component* component);
    // Moves a root object to the persistent scene, which no scene load unloads.
    static void KeepAcrossLoads(SceneObject* obj);
    // The first active object with the name (or path "A/B") in any loaded scene.
    static SceneObject* Find(std::string_view nameOrPath);
    static SceneObject* FindWithTag(std::string_view tag);
    static std::vector<SceneObject*> FindAllWithTag(std::string_view tag);

    explicit SceneObject(std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* GetScene() const;
    bool IsDestroying() const { return destroying_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        Attach(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T& GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return *t;
        return AddComponent<T>();
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsRemoved(c.get())) out.push_back(t);
        return out;
    }
    // Depth first from this object; inactive objects only when asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const SceneObject& o) {
            for (T* t : o.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->ParentObject())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    SceneObject* ParentObject() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }

    // Walks this object and its descendants depth first; the visitor returns false to stop.
    void VisitTree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const;

private:
    friend class Transform;
    friend class Scene;
    friend class Engine;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component);
    static bool IsRemoved(const Component* c);
    void UpdateActiveInHierarchy(bool parentActive);
    void DetachComponent(Component* c);
    // Takes ownership away from the current owner (parent or scene).
    std::unique_ptr<SceneObject> Detach();
    void AdoptAsChild(std::unique_ptr<SceneObject> child, int index = -1);

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    int layer_ = 0;
    std::string tag_ = "Untagged";
    Transform transform_;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

}  // namespace engine

// Components complete the object's interface; most users want both.
#include "engine/core/Component.h"
