#pragma once
// Scenes by name: built-in scenes registered in code, and providers (the content layer) that
// build a scene from a document. Loading a scene replaces every loaded scene but the
// persistent one.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;

class SceneLoadOperation : public AsyncOperation {
public:
    // While false the load stops at progress 0.9 and the old scene stays.
    bool allowSceneActivation = true;
    const std::string& SceneName() const { return name_; }

private:
    friend class SceneManager;
    std::string name_;
    int framesLeft_ = 0;
};

class SceneManager {
public:
    // Fills the scene being loaded; objects created meanwhile land in it.
    using Builder = std::function<void(Scene&)>;
    // Returns a builder for the name, or nothing when the provider does not know it.
    using Provider = std::function<std::optional<Builder>(const std::string& name)>;

    void Register(const std::string& name, Builder builder);
    int AddProvider(Provider provider);
    void RemoveProvider(int id);
    bool Exists(const std::string& name) const;

    // Outside a frame the scene is replaced at once; during a frame, at the end of it.
    // False (and a log line) when no scene has the name.
    bool LoadScene(const std::string& name);
    // Progress rises over a few frames to 0.9; activation then replaces the scenes.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    // Destroys a loaded scene's objects (not the persistent scene).
    bool UnloadScene(const std::string& name);

    Scene* ActiveScene() const { return active_; }
    std::string ActiveSceneName() const;
    Scene& PersistentScene() { return *persistent_; }
    std::vector<Scene*> LoadedScenes() const;
    // Where a new root object goes: the active scene, or an unnamed one when there is none.
    Scene& SceneForNewObjects();

    int AddLoadedListener(std::function<void(Scene&)> listener);
    void RemoveLoadedListener(int id);

    // Frames an asynchronous load takes before it reaches 0.9.
    void SetAsyncLoadFrames(int frames) { asyncFrames_ = frames < 1 ? 1 : frames; }

private:
    friend class Engine;
    SceneManager();

public:
    ~SceneManager();

private:
    std::optional<Builder> FindBuilder(const std::string& name) const;
    void Replace(const std::string& name, const Builder& builder);
    void AdvanceAsync();  // once per frame
    void RunPendingLoad();  // at the end of a frame
    void DestroyAll();      // engine teardown

    std::map<std::string, Builder> builtins_;
    std::vector<std::pair<int, Provider>> providers_;
    std::vector<std::pair<int, std::function<void(Scene&)>>> listeners_;
    int nextId_ = 1;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<std::shared_ptr<SceneLoadOperation>> async_;
    std::vector<Builder> asyncBuilders_;
    std::optional<std::pair<std::string, Builder>> pending_;
    int asyncFrames_ = 3;
};

}  // namespace engine
