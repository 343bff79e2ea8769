/*
 * Owns the root objects of one scene and leaves adding, moving and destroying them to its friend
 * classes, while other code gets plain pointers.
 */
#pragma once
// A loaded scene: a name and its root objects in order.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name, bool persistent = false) : name_(std::move(name)), persistent_(persistent) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsPersistent() const { return persistent_; }
    // A snapshot without ownership: roots added or removed later do not change the returned list.
    std::vector<SceneObject*> RootObjects() const;
    int RootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class SceneObject;
    friend class Transform;
    friend class Engine;
    friend class SceneManager;

    std::string name_;
    bool persistent_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
