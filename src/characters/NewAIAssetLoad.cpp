/*
 * Turns the rows of the blueprint table into lists of model entries and an object pool for each
 * template model. Init hooks scene loading, then LoadAsset sorts the rows by type and hands them
 * to Load, whose callback lists a model and makes its pool only once the asset has arrived. When a
 * scene whose name starts with "Level" has loaded, RefillPools builds the pools again from those
 * lists, without reading the table. The table pointer and the hooked engine sit in one Catalogue
 * that is made on first use and dropped by ResetForTests.
 */
#include "characters/NewAIAssetLoad.h"

#include <memory>
#include <set>

#include "core/Define.h"
#include "core/GameConfigs.h"
#include "core/ObjectPoolManager.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "startup/assets/AssetManager.h"
#include "engine/core/ProcessState.h"

namespace {

struct Catalogue {
    const TableData* table = nullptr;
    // The engine whose scene loads refill the pools.
    engine::Engine* listening = nullptr;
};

std::unique_ptr<Catalogue>& Holder() {
    static std::unique_ptr<Catalogue> c;
    return c;
}

// The table is looked up once, when the catalogue is made, and the pointer is kept until the
// holder is reset. It can be null, which LoadAsset checks for.
Catalogue& State() {
    auto& c = Holder();
    if (!c) {
        c = std::make_unique<Catalogue>();
        c->table = Manager::ExcelDataHelper::Instance().GetTable(Define::aiBlueprintFileNameStr);
    }
    return *c;
}

std::string Cell(const RowData& row, const char* column) { return Manager::ExcelDataHelper::Instance().GetValue(&row, column); }

// The pool of one template, made from a copy of it that is thrown away afterwards.
void MakePool(const std::shared_ptr<engine::DocumentAsset>& doc, const std::string& name) {
    // Items, bubbles, effects and cars may arrive as assets that are not template documents; they
    // stay listed but get no pool.
    if (!doc || !doc->IsTemplate() || !engine::Engine::Current()) return;
    auto& holder = engine::SceneObject::Create("NewAIAssetLoad");
    holder.SetActive(false);  // the template copy never wakes
    if (engine::SceneObject* made = doc->Instantiate(&holder.transform())) {
        made->SetName(name);
        ObjectPoolManager::Instance().Init(made, Define::AINpcPreLoadNum, "");
    }
    // The copy is a child of the holder and goes with it. This also runs when Instantiate gave
    // nothing, so no empty holder stays in the scene.
    engine::SceneObject::Destroy(&holder);
}

void Load(const RowData& row, std::vector<NewNPCInfos>* list, bool sceneObject) {
    NewNPCInfos entry;
    entry.name = Cell(row, NewAIAssetLoad::Property::name);
    entry.type = Cell(row, NewAIAssetLoad::Property::type);
    entry.kind = Cell(row, NewAIAssetLoad::Property::kind);
    entry.sex = Cell(row, "sex");
    entry.age = Cell(row, "age");
    // The entry is captured by value because the load may finish after this function has returned.
    // The list pointer stays good since the lists are static members. Entries therefore stand in
    // order of arrival, not in table order.
    auto arrived = [entry, list, sceneObject](std::shared_ptr<engine::Asset> asset) {
        auto doc = engine::AssetCast<engine::DocumentAsset>(asset);
        // A head or body that is not a template counts as missing: dropping the asset sends it
        // into the error branch below, so it is never listed.
        if (sceneObject && !(doc && doc->IsTemplate())) asset.reset();
        if (!asset) {
            engine::Log::Error("Error! trans is null,name is: " + entry.name);
            return;
        }
        list->push_back(entry);
        MakePool(doc, entry.name);
    };
    Brindle::Asset::AssetManager::Instance().LoadAssetAsync<engine::Asset>(GameConfigs::GetUIPath(entry.name),
                                                                           std::move(arrived));
}

// Clearing and refilling both go through this set, so a new list has to be added here as well.
std::vector<std::vector<NewNPCInfos>*> Lists() {
    return {&NewAIAssetLoad::carList,  &NewAIAssetLoad::headList,   &NewAIAssetLoad::bodyList,
            &NewAIAssetLoad::itemList, &NewAIAssetLoad::bubbleList, &NewAIAssetLoad::effList};
}

// Searching backwards from position 0 can only match at the start: "Level3" passes, "MyLevel" does
// not.
bool IsMapScene(const engine::Scene& scene) { return scene.Name().rfind("Level", 0) == 0; }

}  // namespace

const TableData* NewAIAssetLoad::aiblueprintExcel() { return State().table; }

void NewAIAssetLoad::Init() {
    Catalogue& c = State();
    // A repeated Init under the same engine adds no second listener, while a new engine gets its
    // own. Without a current engine only the loading below runs.
    if (engine::Engine* e = engine::Engine::Current(); e && c.listening != e) {
        c.listening = e;
        e->Scenes().AddLoadedListener([](engine::Scene& scene) {
            if (IsMapScene(scene)) RefillPools();
        });
    }
    LoadAsset();
}

void NewAIAssetLoad::LoadAsset() {
    const TableData* table = aiblueprintExcel();
    if (!table) {
        engine::Log::Error("Error! aiblueprintExcel is null");
        return;
    }
    // A row whose type matches no branch is passed over silently; only an unknown kind of human is
    // logged.
    for (const RowData& row : table->rowList) {
        const std::string type = Cell(row, Property::type);
        if (type == Define::AIBlueprintType::car) {
            LoadCar(row);
        } else if (type == "human") {
            const std::string kind = Cell(row, Property::kind);
            if (kind == Define::AIBlueprintType::body) LoadBody(row);
            else if (kind == Define::AIBlueprintType::head) LoadHead(row);
            else engine::Log::Error("Error! Unknow Type:  " + kind);
        } else if (type == Define::AIBlueprintType::eff) {
            LoadEff(row);
        } else if (type == Define::AIBlueprintType::item) {
            LoadItem(row);
        } else if (type == Define::AIBlueprintType::bubble) {
            LoadBubble(row);
        }
    }
}

void NewAIAssetLoad::LoadBody(const RowData& row) { Load(row, &bodyList, true); }
void NewAIAssetLoad::LoadHead(const RowData& row) { Load(row, &headList, true); }
void NewAIAssetLoad::LoadItem(const RowData& row) { Load(row, &itemList, false); }
void NewAIAssetLoad::LoadBubble(const RowData& row) { Load(row, &bubbleList, false); }
void NewAIAssetLoad::LoadEff(const RowData& row) { Load(row, &effList, false); }
void NewAIAssetLoad::LoadCar(const RowData& row) { Load(row, &carList, false); }

void NewAIAssetLoad::ClearAIBlueprintList() {
    for (auto* list : Lists()) list->clear();
}

void NewAIAssetLoad::RefillPools() {
    std::set<std::string> seen;
    for (const auto* list : Lists())
        for (const NewNPCInfos& entry : *list) {
            // A name may stand in several lists or twice in one, and insert reports false for a
            // repeat, so each model is loaded once per refill.
            if (!seen.insert(entry.name).second) continue;
            std::string name = entry.name;
            Brindle::Asset::AssetManager::Instance().LoadAssetAsync<engine::DocumentAsset>(
                GameConfigs::GetUIPath(name),
                [name](std::shared_ptr<engine::DocumentAsset> doc) { MakePool(doc, name); });
        }
}

// Dropping the holder makes the next State call look the table up again and forgets the hooked
// engine.
void NewAIAssetLoad::ResetForTests() {
    ClearAIBlueprintList();
    Holder().reset();
}

namespace {
// The catalogue is read from the tables again after the process-wide reset.
const engine::ProcessState::Slot g_processReset("NewAIAssetLoad", [] { NewAIAssetLoad::ResetForTests(); }, engine::ProcessState::kGameRegistry, true);
}  // namespace
