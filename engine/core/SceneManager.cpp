/*
 * Finds the builder for a scene name and swaps the loaded scenes for a newly built one. Both kinds
 * of load end in Replace: LoadScene gets there at once or, during a frame, through pending_, and
 * LoadSceneAsync through async_ and asyncBuilders_, two lists that must stay matched index for
 * index. Replace activates the new scene, destroys the old roots, runs the builder and then calls
 * the listeners. The persistent scene is kept outside scenes_, so Replace and UnloadScene pass it
 * by.
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

SceneManager::SceneManager() : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", true)) {}
SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) { builtins_[name] = std::move(builder); }

int SceneManager::AddProvider(Provider provider) {
    providers_.emplace_back(nextId_, std::move(provider));
    // Providers and loaded listeners draw ids from the same counter, so an id is not an index into
    // either list.
    return nextId_++;
}

void SceneManager::RemoveProvider(int id) {
    std::erase_if(providers_, [id](auto& p) { return p.first == id; });
}

// Registered scenes win over providers, and providers are asked in the order they were added. The
// empty name comes last: unless someone claims it, it gets a builder that adds nothing.
std::optional<SceneManager::Builder> SceneManager::FindBuilder(const std::string& name) const {
    auto it = builtins_.find(name);
    if (it != builtins_.end()) return it->second;
    for (auto& [id, provider] : providers_)
        if (auto b = provider(name)) return b;
    if (name.empty()) return Builder([](Scene&) {});
    return std::nullopt;
}

bool SceneManager::Exists(const std::string& name) const { return FindBuilder(name).has_value(); }

bool SceneManager::LoadScene(const std::string& name) {
    auto builder = FindBuilder(name);
    if (!builder) {
        Log::Error("scene '" + name + "' is not known and cannot be loaded");
        return false;
    }
    Engine* e = Engine::Current();
    if (e && e->InFrame())
        pending_ = std::make_pair(name, *builder);
    else
        Replace(name, *builder);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto builder = FindBuilder(name);
    if (!builder) {
        Log::Error("scene '" + name + "' is not known and cannot be loaded");
        return nullptr;
    }
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    op->framesLeft_ = asyncFrames_;
    async_.push_back(op);
    asyncBuilders_.push_back(*builder);
    return op;
}

void SceneManager::AdvanceAsync() {
    for (size_t i = 0; i < async_.size();) {
        auto op = async_[i];
        if (op->framesLeft_ > 0) {
            --op->framesLeft_;
            // With 3 frames the progress goes 0.3, 0.6, 0.9 over three calls; activation is first
            // tried in the call after that.
            op->SetProgress(0.9f * static_cast<float>(asyncFrames_ - op->framesLeft_) / asyncFrames_);
            ++i;
            continue;
        }
        // Loads activate in the order they were asked for.
        if (i != 0 || !op->allowSceneActivation) {
            ++i;
            continue;
        }
        // The builder is copied and both entries are erased before Replace, because code run by
        // Replace may ask for another load and grow these lists. The index stays 0, so the next
        // load moves to the front and is looked at in this same call.
        Builder b = asyncBuilders_[i];
        async_.erase(async_.begin());
        asyncBuilders_.erase(asyncBuilders_.begin());
        Replace(op->name_, b);
        op->Finish();
    }
}

void SceneManager::RunPendingLoad() {
    if (!pending_) return;
    auto p = std::move(*pending_);
    // Emptied before Replace runs, so that a load queued meanwhile is not wiped out afterwards.
    pending_.reset();
    Replace(p.first, p.second);
}

void SceneManager::Replace(const std::string& name, const Builder& builder) {
    Engine* e = Engine::Current();
    // The old scenes leave scenes_ before any object is destroyed, so LoadedScenes no longer lists
    // them during the teardown.
    auto old = std::move(scenes_);
    scenes_.clear();
    // The incoming scene is active before the old roots go, so that objects created from
    // OnDestroy (an effect, a toast) land in it and live on.
    scenes_.push_back(std::make_unique<Scene>(name));
    active_ = scenes_.back().get();
    for (auto& scene : old) {
        // Destroy roots one by one: OnDestroy may move or destroy other roots.
        while (!scene->roots_.empty()) {
            SceneObject* root = scene->roots_.back().get();
            if (e) e->DestroyNow(*root);
            // Pops the root only if it is still the last one, as DestroyNow may already have taken
            // it out. This also lets the loop end when there is no engine.
            if (!scene->roots_.empty() && scene->roots_.back().get() == root) scene->roots_.pop_back();
        }
    }
    if (e) e->GetClock().levelLoadTime = e->GetClock().time;
    {
        // Lives only for this block, so it is gone before the listeners run. After a
        // std::exception the scene stays active with whatever was built so far.
        Engine::DeferAwake defer;
        try {
            builder(*active_);
        } catch (const std::exception& ex) {
            Log::Error("scene '" + name + "' failed to build: " + ex.what());
        }
    }
    if (!name.empty()) Log::Info("scene loaded: " + name);
    // A copy, so a listener may add or remove listeners; one removed during this round is still
    // called in it.
    auto listeners = listeners_;
    for (auto& entry : listeners) {
        auto& listener = entry.second;
        Engine::Guard("scene loaded listener", nullptr, [&] { listener(*active_); });
    }
}

bool SceneManager::UnloadScene(const std::string& name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s->Name() == name; });
    if (it == scenes_.end()) return false;
    auto scene = std::move(*it);
    // The scene leaves the list and active_ moves on before its objects are destroyed, so objects
    // created during the teardown do not land in the scene that is going away.
    scenes_.erase(it);
    if (active_ == scene.get()) active_ = scenes_.empty() ? nullptr : scenes_.front().get();
    Engine* e = Engine::Current();
    while (!scene->roots_.empty()) {
        SceneObject* root = scene->roots_.back().get();
        if (e) e->DestroyNow(*root);
        if (!scene->roots_.empty() && scene->roots_.back().get() == root) scene->roots_.pop_back();
    }
    return true;
}

Scene& SceneManager::SceneForNewObjects() {
    if (active_) return *active_;
    // Objects made before any scene was loaded go to an unnamed scene. During a frame (or
    // from OnDestroy while the last scene is unloaded) it is made at once, as a load would
    // only come at the end of the frame.
    Engine* e = Engine::Current();
    if (!e || !e->InFrame()) LoadScene("");
    if (!active_) {
        // Made directly and not through Replace, so no loaded listener hears of this scene.
        scenes_.push_back(std::make_unique<Scene>(""));
        active_ = scenes_.back().get();
    }
    return *active_;
}

std::string SceneManager::ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    out.push_back(persistent_.get());
    return out;
}

int SceneManager::AddLoadedListener(std::function<void(Scene&)> listener) {
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

void SceneManager::RemoveLoadedListener(int id) {
    std::erase_if(listeners_, [id](auto& p) { return p.first == id; });
}

void SceneManager::DestroyAll() {
    Engine* e = Engine::Current();
    // LoadedScenes puts the persistent scene last, so the objects kept across loads are destroyed
    // after those of the other scenes.
    std::vector<Scene*> all = LoadedScenes();
    for (Scene* scene : all)
        while (!scene->roots_.empty()) {
            SceneObject* root = scene->roots_.back().get();
            if (e) e->DestroyNow(*root);
            if (!scene->roots_.empty() && scene->roots_.back().get() == root) scene->roots_.pop_back();
        }
    scenes_.clear();
    active_ = nullptr;
}

}  // namespace engine
