/*
 * Reads the current map's star group from the Scene table, builds a row for each positive level of
 * that group in SceneStar, and then compares the rows with the map's claimed levels every frame.
 * ReadGroup supplies the group id and the next map's unlock level that the rows need; Awake and
 * DataInit both call it, so either may come first. No claim is sent from here: Update only notices
 * that a level has entered FinishedStarRewards, marks its row and starts the matching fly-in.
 */
#include "facilities/ProsperityInterface.h"

#include <algorithm>
#include <string>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "facilities/StarLevelItem.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "world/MapData.h"

ENGINE_COMPONENT(ProsperityInterface, FIELD(itemParent));

namespace {

using Tables = Manager::ExcelDataHelper;

// With no map, nothing counts as claimed.
bool Claimed(const MapData* map, int level) {
    return map && std::find(map->FinishedStarRewards.begin(), map->FinishedStarRewards.end(), level) !=
                      map->FinishedStarRewards.end();
}

}  // namespace

void ProsperityInterface::Awake() { ReadGroup(); }

void ProsperityInterface::ReadGroup() {
    // The flag is set before anything is read, so later calls return at once whatever the first
    // one found. Without a map, starId stays 0 and nextUnlockLevel stays -1.
    if (read_) return;
    read_ = true;
    curGlobalDataManater = &GlobalDataManater::Instance();
    std::shared_ptr<MapData> map = curGlobalDataManater->GetCurMapData();
    if (!map) {
        engine::Log::Error("ProsperityInterface: no current map; no star levels shown");
        return;
    }
    const std::string group = Tables::Instance().GetValue("Scene", map->MapId, "star_id");
    if (group.empty()) engine::Log::Warning("ProsperityInterface: map " + map->MapId + " has no \"star_id\"");
    starId = ExtensionString::ToInt(group);
    // Map ids are treated as consecutive numbers: on map "3" the row "4" gives the star level that
    // opens the next map. When there is no such row, nextUnlockLevel keeps its -1.
    const std::string next = std::to_string(ExtensionString::ToInt(map->MapId) + 1);
    if (Tables::Instance().GetRow("Scene", next)) {
        nextUnlockLevel = ExtensionString::ToInt(Tables::Instance().GetValue("Scene", next, "star_condition"));
        engine::Log::Info("下一张地图的解锁星级为：" + std::to_string(nextUnlockLevel));
    }
}

void ProsperityInterface::Start() {
    // The close button is found by position, so it has to be on the first child of the template.
    if (transform().ChildCount() > 0) escButton = transform().GetChild(0)->gameObject().GetComponent<engine::Button>();
    engine::Ref<ProsperityInterface> self(this);
    if (engine::Button* b = escButton.Get())
        escListener_ = b->onClick.AddListener([self] {
            ProsperityInterface* p = self.Get();
            if (!p) return;
            engine::SceneObject::Destroy(&p->gameObject());
            if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioPlay(false);
        });
}

void ProsperityInterface::OnDestroy() {
    // An id of -1 means that no listener was added, because Start has not run or found no button.
    if (engine::Button* b = escButton.Get(); b && escListener_ >= 0) b->onClick.RemoveListener(escListener_);
    escListener_ = -1;
}

void ProsperityInterface::DataInit(std::shared_ptr<engine::DocumentAsset> starLevelItemPre) {
    ReadGroup();
    std::shared_ptr<MapData> map = curGlobalDataManater ? curGlobalDataManater->GetCurMapData() : nullptr;
    if (!map) return;
    if (!starLevelItemPre) {
        engine::Log::Error("ProsperityInterface: no row template; no star levels shown");
        return;
    }
    engine::Transform* parent = itemParent.Get() ? &itemParent.Get()->transform() : &transform();
    const int mapId = ExtensionString::ToInt(map->MapId);
    for (const RowData* row : Tables::Instance().GetRowList("SceneStar", "star_id", std::to_string(starId))) {
        const int level = ExtensionString::ToInt(Tables::Instance().GetValue(row, "lv"));
        // Level 0 is where every map starts: it has no reward to claim.
        if (level <= 0) continue;
        engine::SceneObject* made = starLevelItemPre->Instantiate(parent);
        StarLevelItem* item = made ? made->GetComponent<StarLevelItem>() : nullptr;
        // The same template serves every level, so a missing component would fail for all of them;
        // the loop ends instead of making and discarding an object per level.
        if (!item) {
            engine::Log::Error("ProsperityInterface: the row template has no StarLevelItem");
            if (made) engine::SceneObject::Destroy(made);
            return;
        }
        item->SetStarRender(level, ExtensionString::ToInt(Tables::Instance().GetValue(row, "reward_value")),
                            nextUnlockLevel, ExtensionString::ToInt(Tables::Instance().GetValue(row, "reward_type")),
                            mapId);
        // Levels claimed before the page opened are marked at once, which leaves the fly-in in
        // Update to claims that arrive while the page is open.
        if (Claimed(map.get(), level)) item->SetOffStocksIcoActive(true);
        curStartLevelItem.emplace_back(item);
    }
}

void ProsperityInterface::Update() {
    std::shared_ptr<MapData> map = curGlobalDataManater ? curGlobalDataManater->GetCurMapData() : nullptr;
    if (!map) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    for (const auto& ref : curStartLevelItem) {
        StarLevelItem* item = ref.Get();
        // A marked row is passed over, so a reward plays on the first frame its level is found in
        // the list and not again.
        if (!item || item->isOffStocks || !Claimed(map.get(), item->StarLevel())) continue;
        item->SetOffStocksIcoActive(true);
        if (UiMainInterface* view = hud ? hud->GetUiMainInterface() : UiMainInterface::instance.Get())
            view->SetStarRedNoActive();
        if (!hud) continue;
        // Types 1 and 3 share one effect and differ in its argument; a type outside 1 to 3 is
        // marked as claimed without a fly-in.
        switch (item->CurAwardType()) {
            case 1: hud->DiamondOrGreenBackEffectInit(0); break;
            case 2: hud->GoldEffectInit(false); break;
            case 3: hud->DiamondOrGreenBackEffectInit(1); break;
            default: break;
        }
    }
}
