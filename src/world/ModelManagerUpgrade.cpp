// The scene builder's facility level changes (preview, first build, model swap) and its
// look-ups of models and positions by facility id.
#include <cmath>
#include <exception>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/SceneHelper.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "world/DataManager.h"
#include "world/MapInfo.h"
#include "world/Model.h"
#include "world/ModelManager.h"

namespace {

// UpgradeItem builds a first model through CreatItem at level 0; above that it finds the placed
// models by type, item, region and position and highlights or replaces them. A replacement takes
// along the models whose RelationID is the key of the old position, and a cable car's state is
// read before the old car goes. The id look-ups share one rule, region number times 100 plus the
// item's place in its region list, so reordering a list changes the ids. Names are compared by
// stem, the part before the first '0': "car01" gives "car".
std::string Stem(const std::string& name) { return name.substr(0, name.find('0')); }

std::string Cell(const std::string& table, const std::string& id, const std::string& column) {
    return Manager::ExcelDataHelper::Instance().GetValue(table, id, column);
}

// Gathers the objects into a list first, so that callers can destroy and create models while they
// go through it. The pointers are raw, so an object that an earlier step may have destroyed must
// be tested with IsDestroying.
std::vector<engine::SceneObject*> ActiveDescendants(engine::SceneObject& root, bool withRoot) {
    std::vector<engine::SceneObject*> out;
    root.VisitTree(false, [&](const engine::SceneObject& o) {
        // The root was passed in as non-const, so this only takes off the const that the visitor
        // adds.
        if (withRoot || &o != &root) out.push_back(const_cast<engine::SceneObject*>(&o));
        return true;
    });
    return out;
}

// Whether the parts of the new model bounce one by one.
bool ChildBounce(const ItemInfo& itemInfo, const engine::SceneObject& model) {
    if (itemInfo.ItemID == 999) return false;
    const std::string stem = Stem(model.Name());
    if (stem == Model::CableCarStem || stem == "QW1_G_qizi") return false;
    // Two look-ups lead from the item to its model name: the first table gives the model id, the
    // second the name. As the stem is compared, "QW1_G_qigang01" and "QW1_G_qigang02" are both
    // ruled out.
    const std::string modelId = Cell("SceneAreaItemLvModel", std::to_string(itemInfo.ItemID), "model_id");
    const std::string templ = Stem(Cell("Model", modelId, "model"));
    return templ != "QW1_K_xishutaii" && templ != "QW1_K_yushi" && templ != "QW1_G_qigang";
}

engine::Animator* CourseAnimator(engine::SceneObject& car) {
    engine::Transform* part = car.transform().ChildCount() > 0 ? car.transform().GetChild(0) : nullptr;
    return part ? part->gameObject().GetComponent<engine::Animator>() : nullptr;
}

// The list of parts belongs to the Model component, so it is read before the model itself is
// destroyed. The model may be in its own list and is skipped there, so that it is destroyed once.
void DestroyWithParts(engine::SceneObject& model) {
    if (Model* m = model.GetComponent<Model>())
        for (const auto& part : m->grandFa)
            if (engine::SceneObject* p = part.Get(); p && p != &model) engine::SceneObject::Destroy(p);
    engine::SceneObject::Destroy(&model);
}

}  // namespace

// Level 0 means that nothing stands there yet, so even a preview creates a model. At higher levels
// upgrade = false only highlights the present models, and true replaces them. With doAnim set, the
// upgrade effect is not started here.
void ModelManager::UpgradeItem(const ItemInfo& itemInfo, const ItemDetails& itemDetails, bool upgrade, bool doAnim) {
    auto& helper = Brindle::Utils::SceneHelper::Instance();
    if (itemDetails.ModelLevel == 0) {
        engine::SceneObject* model = CreatItem(itemInfo, doAnim, itemDetails.RegionName, false, upgrade);
        if (!model) return;
        if (upgrade) {
            if (!doAnim)
                if (Model* m = model->GetComponent<Model>()) m->UpgradeItemEff(ChildBounce(itemInfo, *model));
            helper.EnableHighLight(GetHighLightModelList(model->transform()), itemInfo.ModelType);
        } else {
            try {
                helper.EnableAlphaHighLight(GetHighLightModelList(model->transform()), itemInfo.ModelType);
            } catch (const std::exception& e) {
                // An error while highlighting is only logged, and the preview model stays in the
                // scene.
                engine::Log::Error(std::string("load map eception:") + e.what());
            }
        }
        return;
    }

    engine::Transform* parent = EquipParent();
    if (!parent || itemDetails.StartPosition.empty()) return;
    const engine::Vector3 at = itemDetails.StartPosition.front();
    std::vector<engine::Ref<engine::SceneObject>> candidates;
    for (engine::SceneObject* o : ActiveDescendants(parent->gameObject(), false)) {
        const Model* m = o->GetComponent<Model>();
        // Only x and z are compared, so a placed model still matches when its noted height
        // differs: (3, 0.5, 4) and (3, 0, 4) count as the same place.
        if (m && m->ModelType == itemDetails.ModelType && m->ItemID == itemDetails.ItemID &&
            m->RegionName == itemDetails.RegionName && m->StartPosition.x == at.x && m->StartPosition.z == at.z)
            candidates.emplace_back(o);
    }
    for (const auto& ref : candidates) {
        engine::SceneObject* old = ref.Get();
        // Replacing an earlier candidate may have destroyed this one too, as one of its parts or
        // through its RelationID.
        if (!old || old->IsDestroying()) continue;
        if (!upgrade) {
            helper.EnableHighLight(GetHighLightModelList(old->transform()), itemInfo.ModelType);
            continue;
        }
        Model* oldModel = old->GetComponent<Model>();
        CableCarType carState = CableCarType::Null;
        float carTime = 0;
        if (Stem(old->Name()) == Model::CableCarStem) {
            // The state and the point reached in the animation are taken now, because the old car
            // and its animator are destroyed below.
            carState = oldModel->cableCarType;
            if (engine::Animator* a = CourseAnimator(*old)) carTime = a->GetCurrentAnimatorStateInfo(0).normalizedTime;
            for (auto it = CableCarList.begin(); it != CableCarList.end(); ++it) {
                const Model* m = it->Get() ? (*it)->GetComponent<Model>() : nullptr;
                if (m && m->StartPosition == oldModel->StartPosition) {
                    // erase invalidates the iterator, so the loop has to end right after it.
                    CableCarList.erase(it);
                    break;
                }
            }
        }
        // The key is worked out while the old Model still exists; the walk below needs it to find
        // the dependent models.
        const std::string key = DataManager::RelationKey(oldModel->StartPosition);
        DestroyWithParts(*old);
        for (engine::SceneObject* o : ActiveDescendants(parent->gameObject(), false)) {
            const Model* m = o->GetComponent<Model>();
            if (m && m->RelationID == key && !o->IsDestroying()) DestroyWithParts(*o);
        }

        engine::SceneObject* made = CreatItem(itemInfo, doAnim, itemDetails.RegionName, false, true);
        // If no model can be created the loop ends, and the remaining candidates keep their
        // present models.
        if (!made) break;
        Model* madeModel = made->GetComponent<Model>();
        if (Stem(made->Name()) == Model::CableCarStem && madeModel) {
            switch (carState) {
                case CableCarType::Ready: madeModel->PlayCourse(0, false); break;
                case CableCarType::Wait: madeModel->PlayCourse(0.99f, true); break;
                case CableCarType::Finish: madeModel->PlayCourse(0.94f, true); break;
                // A car caught on its way resumes where the old one was: a normalized time of 0.4
                // starts the new course at 0.4. The other states use fixed points.
                case CableCarType::Moving: madeModel->PlayCourse(carTime, true); break;
                default: break;
            }
            // Written after PlayCourse, so that the old car's state is the one that remains.
            madeModel->cableCarType = carState;
        }
        if (!doAnim) {
            helper.EnableHighLight(GetHighLightModelList(made->transform()), itemInfo.ModelType);
            if (madeModel) madeModel->UpgradeItemEff(ChildBounce(itemInfo, *made));
        }
    }
}

// Lists the related models first, then the subject, each with its active descendants. Related
// models are sought only among the direct children of the equip container.
std::vector<engine::Ref<engine::SceneObject>> ModelManager::GetHighLightModelList(engine::Transform& subject) {
    auto excluded = [](const std::string& name) {
        // "EFF_smoke" gives the prefix "EFF". A name without '_' is taken whole, so a plain "EFF"
        // is excluded as well. The test covers single objects: children of an excluded object are
        // still listed if their own names pass.
        const std::string prefix = name.substr(0, name.find('_'));
        return prefix == "DG" || prefix == "BXWP" || prefix == "EFF" || name == "diqiuguang01" ||
               name == "diqiuguang02" || name == "diqiu01" || name == "diqiu02";
    };
    std::vector<engine::Ref<engine::SceneObject>> out;
    auto add = [&](engine::SceneObject& root) {
        for (engine::SceneObject* o : ActiveDescendants(root, true))
            if (!excluded(o->Name())) out.emplace_back(o);
    };
    engine::Transform* parent = EquipParent();
    if (const Model* m = subject.gameObject().GetComponent<Model>(); m && parent) {
        const std::string key = DataManager::RelationKey(m->StartPosition);
        for (int i = 0; i < parent->ChildCount(); ++i) {
            engine::SceneObject& child = parent->GetChild(i)->gameObject();
            const Model* cm = child.GetComponent<Model>();
            if (cm && cm->RelationID == key) add(child);
        }
    }
    add(subject.gameObject());
    return out;
}

int ModelManager::GetSceneAreaFacilityID(const engine::Transform& modelTransform, const std::string& regionName) {
    auto& tables = Manager::ExcelDataHelper::Instance();
    const RowData* area = tables.GetRow("SceneArea", std::vector<std::string>{"scene_id", "1", "area_id", regionName});
    const int areaId = area ? ExtensionString::ToInt(tables.GetValue(area, "id")) : 0;
    const Model* model = modelTransform.gameObject().GetComponent<Model>();
    const ItemDetailsList* items = DataManager::Instance().MapDetails->MapItemDetails.get(regionName);
    if (!model || !items) return 0;
    // The loop runs to the end, so of several items at the same position the last one gives the
    // slot.
    int slot = -1;
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        if (item && !item->StartPosition.empty() && item->StartPosition.front() == model->StartPosition)
            slot = static_cast<int>(i);
    }
    // Region 3 and slot 12 give 312, and 0 stands for not found. The ids stay distinct only below
    // 100 items per region, as slot 100 of region 3 would give 400, the id of region 4, slot 0.
    return slot < 0 ? 0 : areaId * 100 + slot;
}

engine::Vector3 ModelManager::GetModelPosition(int sceneAreaFacilityID) {
    const int regionId =
        ExtensionString::ToInt(Cell("SceneAreaFacility", std::to_string(sceneAreaFacilityID), "regionId"));
    const std::string regionName = Cell("SceneArea", std::to_string(regionId), "area_id");
    const ItemDetailsList* items = DataManager::Instance().MapDetails->MapItemDetails.get(regionName);
    // Reverses the id rule: 312 in region 3 leaves 312 - 300 = 12. A region that does not fit the
    // id gives a slot outside the list, which the test below catches.
    const long slot = static_cast<long>(sceneAreaFacilityID) - static_cast<long>(regionId) * 100;
    if (!items || slot < 0 || slot >= static_cast<long>(items->size()) || !(*items)[static_cast<size_t>(slot)] ||
        (*items)[static_cast<size_t>(slot)]->StartPosition.empty()) {
        engine::Log::Error("ModelManager: facility " + std::to_string(sceneAreaFacilityID) + " has no item in '" +
                           regionName + "'");
        return {};
    }
    return (*items)[static_cast<size_t>(slot)]->StartPosition.front();
}

engine::SceneObject* ModelManager::GetModelBySceneAreaFacilityID(int sceneAreaFacilityID) {
    engine::Transform* parent = EquipParent();
    if (!parent) return nullptr;
    const engine::Vector3 at = GetModelPosition(sceneAreaFacilityID);
    for (engine::SceneObject* o : ActiveDescendants(parent->gameObject(), false)) {
        const Model* m = o->GetComponent<Model>();
        // The limit applies to the squared distance, so positions less than 0.00001 apart count as
        // equal. Height is included here, and the first match of the walk is returned.
        if (m && (m->StartPosition - at).SqrMagnitude() < 1e-10f) return o;
    }
    return nullptr;
}

// Finds the item whose first start position has relationID as its key and forms the id from the
// given region number. A region without an item list gives 0, just like a key that matches no
// item.
int ModelManager::GetSceneAreaFacilityID(int relationID, int regionId) {
    const std::string regionName = Cell("SceneArea", std::to_string(regionId), "area_id");
    const ItemDetailsList* items = DataManager::Instance().MapDetails->MapItemDetails.get(regionName);
    if (!items) return 0;
    const std::string key = std::to_string(relationID);
    int slot = -1;
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        if (item && !item->StartPosition.empty() && DataManager::RelationKey(item->StartPosition.front()) == key)
            slot = static_cast<int>(i);
    }
    return slot < 0 ? 0 : regionId * 100 + slot;
}
