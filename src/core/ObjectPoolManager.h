#pragma once
// Pools of inactive copies of templates, by name, under one root "ObjectsPool" that survives
// scene loads. Every pooled object carries its pool's name, which is how Recycle finds the
// pool. The pools are emptied (Clear) when a map scene ends.
#include <map>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class ObjectPoolManager : public Brindle::Utils::Singleton<ObjectPoolManager> {
public:
    ObjectPoolManager();

    // Creates the pool "template name + exten" with num inactive copies; nothing when the pool
    // exists (its size is not topped up).
    void Init(engine::SceneObject* templateObj, int num, const std::string& exten);
    // The oldest object of the pool, made active and taken out; a pool emptied by this gets one
    // new copy of that object at once. nullptr for a missing or empty pool.
    engine::SceneObject* GetObject(const std::string& name);
    // One more inactive copy into the pool named like the template, if there is one.
    void Add(engine::SceneObject* templateObj);
    // Back into the pool named like the object (inactive, under the root, world position kept);
    // an object without a pool is destroyed.
    void Recycle(engine::SceneObject* obj);
    // Destroys every pooled object and every other child of the root, and forgets every pool.
    void Clear();

private:
    engine::Transform* Root();
    engine::SceneObject& MakeCopy(const engine::SceneObject& original, const std::string& poolName);

    std::map<std::string, std::vector<engine::Ref<engine::SceneObject>>> m_objDic;
    engine::Ref<engine::SceneObject> nodeTf;
};
