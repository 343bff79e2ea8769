/*
 * Keeps inactive copies of template objects under one root object, in lists keyed by object name.
 * Init fills a list, GetObject takes from its front and activates, and Recycle deactivates an
 * object and puts it back. An object finds its way home by its name alone, so one renamed while in
 * use no longer reaches its pool. Each entry point that needs the root calls Root first, because
 * that call may empty the dictionary.
 */
#include "core/ObjectPoolManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {
constexpr char kRootName[] = "ObjectsPool";
}

ObjectPoolManager::ObjectPoolManager() {
    // Without a running engine the root is left for the first later call that needs it.
    if (engine::Engine::Current()) Root();
}

engine::Transform* ObjectPoolManager::Root() {
    if (engine::SceneObject* root = nodeTf.Get()) return &root->transform();
    if (!engine::Engine::Current()) {
        engine::Log::Error("ObjectPoolManager: no engine runs; no pool root");
        return nullptr;
    }
    // A lost root took every pooled object with it.
    m_objDic.clear();
    engine::SceneObject& root = engine::SceneObject::Create(kRootName);
    engine::SceneObject::KeepAcrossLoads(&root);
    nodeTf = engine::Ref<engine::SceneObject>(root);
    return &root.transform();
}

engine::SceneObject& ObjectPoolManager::MakeCopy(const engine::SceneObject& original, const std::string& poolName) {
    engine::SceneObject& copy = engine::SceneObject::Instantiate(original, Root());
    // The name is the pool's key: Add and Recycle look the object up by it.
    copy.SetName(poolName);
    copy.SetActive(false);
    return copy;
}

void ObjectPoolManager::Init(engine::SceneObject* templateObj, int num, const std::string& exten) {
    if (!templateObj || !templateObj->IsAlive()) {
        engine::Log::Error("ObjectPoolManager.Init: template is null, pool " + exten + " not made");
        return;
    }
    if (!Root()) return;
    std::string poolName = templateObj->Name() + exten;
    // The first Init of a name decides; a later one adds no copies. A template "Bullet" with exten
    // "_a" makes the pool "Bullet_a".
    if (m_objDic.count(poolName)) return;
    // Registered before the copying, so that an Init of the same name from a waking copy returns
    // above.
    m_objDic[poolName];
    // The copies wake as they are made, and their code may reach the pools meanwhile.
    std::vector<engine::Ref<engine::SceneObject>> copies;
    // Held by reference object, since a waking copy may destroy the template; the loop then stops.
    engine::Ref<engine::SceneObject> source(templateObj);
    for (int i = 0; i < num && source; ++i) copies.emplace_back(MakeCopy(*source, poolName));
    // Looked up afresh, because code run by the copies may have cleared the pools.
    auto it = m_objDic.find(poolName);
    if (it == m_objDic.end()) return;
    it->second.insert(it->second.end(), copies.begin(), copies.end());
}

engine::SceneObject* ObjectPoolManager::GetObject(const std::string& name) {
    if (!Root()) return nullptr;
    auto it = m_objDic.find(name);
    if (it == m_objDic.end()) return nullptr;
    auto& pool = it->second;
    // Objects destroyed by others while pooled are dropped, not handed out.
    std::erase_if(pool, [](const engine::Ref<engine::SceneObject>& r) { return !r; });
    // With no object left there is nothing to copy from, so a pool made with num 0 stays empty
    // until something is recycled into it.
    if (pool.empty()) return nullptr;
    engine::SceneObject* obj = pool.front().Get();
    pool.erase(pool.begin());
    obj->SetActive(true);
    // Handing out the last object leaves a fresh copy of it behind, so the next call finds one.
    if (pool.empty()) Add(obj);
    return obj;
}

void ObjectPoolManager::Add(engine::SceneObject* templateObj) {
    if (!templateObj || !templateObj->IsAlive() || !Root()) return;
    auto it = m_objDic.find(templateObj->Name());
    if (it == m_objDic.end()) return;
    it->second.emplace_back(MakeCopy(*templateObj, templateObj->Name()));
}

void ObjectPoolManager::Recycle(engine::SceneObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    // Must come before the lookup: replacing a lost root empties the dictionary, and obj is then
    // destroyed below like any object without a pool.
    engine::Transform* root = Root();
    auto it = root ? m_objDic.find(obj->Name()) : m_objDic.end();
    if (it == m_objDic.end()) {
        engine::SceneObject::Destroy(obj);
        return;
    }
    auto& pool = it->second;
    // A second recycle of one object would hand it out twice.
    if (std::any_of(pool.begin(), pool.end(), [obj](const engine::Ref<engine::SceneObject>& r) { return r == obj; })) {
        engine::Log::Warning("ObjectPoolManager.Recycle: " + obj->Name() + " is in its pool already");
        return;
    }
    obj->SetActive(false);
    obj->transform().SetParent(root, true);
    pool.emplace_back(*obj);
}

void ObjectPoolManager::Clear() {
    for (auto& [name, pool] : m_objDic)
        for (auto& r : pool)
            if (engine::SceneObject* obj = r.Get()) engine::SceneObject::Destroy(obj);
    m_objDic.clear();
    // Read directly rather than through Root, so that clearing does not create a root.
    engine::SceneObject* root = nodeTf.Get();
    if (!root) return;
    // Also takes objects that were handed out and still hang under the root, as GetObject does not
    // move them elsewhere.
    for (const auto& child : root->Children()) engine::SceneObject::Destroy(child.get());
}
