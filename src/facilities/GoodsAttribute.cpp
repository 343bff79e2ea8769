/*
 * Drives one tile of a goods panel: its icon, frame, badge and level, and the figures it gives the
 * panel. SetDataInit stores the tile's record and reports its power use and earnings; a click
 * selects the tile through OnClickUpdate, and AddCurLevel raises it by one level. Both call
 * DisplayCurrentData, which looks up the next record and sends the comparison to the panel. The
 * tiles share that panel, so although Update runs on each tile, only the one whose index the panel
 * holds as selected sets the upgrade button there.
 */
#include "facilities/GoodsAttribute.h"

#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "facilities/GoodsProperty.h"
#include "hud/ServiceUpManage.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/DataManager.h"
#include "world/MapDetails.h"

ENGINE_COMPONENT(GoodsAttribute, FIELD(icon), FIELD(levelText), FIELD(button), FIELD(frame), FIELD(badge),
                 FIELD(levelBox), FIELD(selectBox), FIELD(background));

namespace {

// Serves unbuilt tiles as well as the selected one; a built tile that is not selected has the
// other frame.
constexpr char kFrameSelected[] = "qw2_common_frame_017_wupindikuang01";
constexpr char kFrameBuilt[] = "qw2_common_frame_017_wupindikuang03";
constexpr char kBadgeUpgrade[] = "qw2_common_icon_017_shengji";
constexpr char kBadgeBuild[] = "qw2_zjm_icon_001_jiahao";
constexpr char kBadgeDone[] = "qw2_common_icon_017_wancheng";

void SetActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(on);
}

}  // namespace

void GoodsAttribute::Awake() {
    engine::Ref<GoodsAttribute> self(this);
    if (engine::Button* b = button.Get())
        b->onClick.AddListener([self] {
            if (GoodsAttribute* tile = self.Get()) tile->OnClickUpdate(tile->curIndex);
        });
}

void GoodsAttribute::OnDestroy() {
    if (engine::Button* b = button.Get()) b->onClick.RemoveAllListeners();
    callBalkAction = nullptr;
}

void GoodsAttribute::Update() { IsBuyNextGoods(); }

std::shared_ptr<ItemDetails> GoodsAttribute::PlacedItem() const {
    // The layout store replaces a slot's entry when the world records an upgrade, so the
    // store's list is read first; the panel's copy serves when the store has none.
    GoodsProperty* panel = goodsProperty.Get();
    if (!panel) return nullptr;
    const ItemDetailsList* list = nullptr;
    if (std::shared_ptr<::MapDetails> store = DataManager::Instance().MapDetails)
        list = store->MapItemDetails.get(panel->areaName);
    if (!list) list = &panel->itemInfo;
    // An index outside the chosen list gives null; the panel's copy is not tried when the store's
    // list is merely too short.
    if (curIndex < 0 || static_cast<size_t>(curIndex) >= list->size()) return nullptr;
    return (*list)[static_cast<size_t>(curIndex)];
}

// With no panel the call stops once the tile's own state is stored. With one, slot 0 starts as the
// selected tile and the others as plain built or unbuilt ones.
void GoodsAttribute::SetDataInit(GoodsProperty* panel, std::shared_ptr<engine::SpriteAtlas> atlas, int level, int index,
                                 std::shared_ptr<GoodsUpAttribute> record) {
    goodsProperty = panel;
    atlas_ = std::move(atlas);
    curIndex = index;
    // An empty record stands in, so goodsUpData is never null after this call.
    if (!record) {
        engine::Log::Error("GoodsAttribute: slot " + std::to_string(index) + " has no record");
        record = std::make_shared<GoodsUpAttribute>();
    }
    goodsUpData = std::move(record);
    goodsUpData->level = level;
    goodsIcoName = goodsUpData->goodsIconName;
    if (engine::Text* t = levelText.Get()) t->text = std::to_string(level);
    isDiamondGoods = goodsUpData->goodsType == 2;
    curMaxLevelVal = goodsUpData->maxLevel;
    if (!panel) return;
    if (!isDiamondGoods) panel->SetProgressBarValue(level, curMaxLevelVal, false);

    if (level != 0) {
        if (index == 0) {
            SetFrame(kFrameSelected);
            SetIcon("03");
            SetActive(selectBox, true);
            panel->SetgoodsConsumeOxygen(goodsUpData->consume, true);
        } else {
            SetFrame(kFrameBuilt);
            SetIcon("02");
            SetActive(selectBox, false);
            panel->SetgoodsConsumeOxygen(goodsUpData->consume, false);
        }
        SetBadge(kBadgeUpgrade);
        SetActive(levelBox, true);
        if (engine::Image* i = icon.Get()) i->gameObject().SetActive(true);
    } else {
        SetFrame(kFrameSelected);
        SetBadge(kBadgeBuild);
        SetActive(levelBox, false);
        SetIcon("01");
        SetActive(selectBox, false);
        // Slot 0 is selected even when unbuilt, so its icon "01" from above is replaced by "03".
        if (index == 0) {
            panel->SetgoodsConsumeOxygen(0, true);
            SetIcon("03");
            SetActive(selectBox, true);
        }
    }
    panel->SetConsumeOxygen();

    // Slot 0 goes through the full display, which finds out whether it is at its maximum. The
    // other slots only ask for an upgrade id; an empty one means no further level and gives the
    // finished badge.
    if (index == 0) {
        DisplayCurrentData(index);
    } else if (DataManager::Instance().GetModelUpgradeID(PlacedItem(), false, 1, false).empty()) {
        isMaxVal = true;
        AddLevelUpdate(index);
    }
    if (level != 0) panel->SetAreaEarnings(goodsUpData->profitType, static_cast<float>(goodsUpData->profit), false);
}

void GoodsAttribute::OnClickUpdate(int index) {
    GoodsProperty* panel = goodsProperty.Get();
    if (!panel || !goodsUpData) return;
    // The cooldown is asked first, so that a tutorial click restarts it too.
    if (!panel->IsKeyDownUpButton() && !Tutorial::TutorialManager::IsTutorial) return;
    SetFrame(kFrameSelected);
    SetIcon("03");
    SetActive(selectBox, true);
    DisplayCurrentData(index);
    panel->SetSelectGoodsNameAndDescribe(goodsUpData->goodsName, goodsUpData->goodsDescribe);
    panel->curSelectGoods = goodsUpData;
    panel->SetPromptProductionIcoActive(goodsUpData->productPower);
    // A copy: the callback may close the panel and this tile with it.
    auto action = callBalkAction;
    if (action) action(index);
}

// An empty next id means the highest level. The current figures are then passed as both the old
// and the new value, so the panel gets no difference to show, and the upgrade button is turned
// off.
void GoodsAttribute::DisplayCurrentData(int index) {
    (void)index;
    GoodsProperty* panel = goodsProperty.Get();
    if (!panel || !goodsUpData) return;
    const std::string next = DataManager::Instance().GetModelUpgradeID(PlacedItem(), false, 1, false);
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get())
        hud->GetNextGoodsUpData(nextGoodsUpData, next.empty() ? 0 : ExtensionString::ToInt(next),
                                goodsUpData->facilitiesId);
    const GoodsUpAttribute& cur = *goodsUpData;
    const GoodsUpAttribute& up = *nextGoodsUpData;
    const bool same = cur.itemId == up.itemId;
    if (!next.empty()) {
        isMaxVal = false;
        panel->SetGreenBackDataRender(static_cast<float>(cur.profit), static_cast<float>(up.profit), same,
                                      isDiamondGoods);
        panel->SetOxygenDataRender(cur.consume, up.consume, same);
        panel->NextUpData(static_cast<float>(up.upPrice), this);
        panel->LevelUpButtonAction(true);
    } else {
        isMaxVal = true;
        panel->SetGreenBackDataRender(static_cast<float>(cur.profit), static_cast<float>(cur.profit), same,
                                      isDiamondGoods);
        panel->SetOxygenDataRender(cur.consume, cur.consume, same);
        panel->NextUpData(static_cast<float>(cur.upPrice), this);
        panel->LevelUpButtonAction(false);
        AddLevelUpdate(curIndex);
    }
}

// The order matters. Differences are taken between goodsUpData and nextGoodsUpData before
// NextToCurData overwrites the first, and DisplayCurrentData comes last because it loads the
// record that follows the new one. A tile already at its maximum is left alone.
void GoodsAttribute::AddCurLevel(int index) {
    GoodsProperty* panel = goodsProperty.Get();
    if (!panel || !goodsUpData || isMaxVal) return;
    GoodsUpAttribute& cur = *goodsUpData;
    const GoodsUpAttribute& up = *nextGoodsUpData;
    const bool same = cur.itemId == up.itemId;
    cur.level += 1;
    if (!isDiamondGoods) panel->SetProgressBarValue(1, 0, true);
    ShowLevel();

    // Only the increase is passed: consume going from 4 to 6 gives 2. When both records carry the
    // same itemId, the full value is passed instead, 4 for a consume of 4; the earnings below
    // follow the same rule.
    panel->SetgoodsConsumeOxygen(same ? up.consume : up.consume - cur.consume, false);
    panel->SetConsumeOxygen();

    // The tile's one call with true as the second argument; an empty answer means the level just
    // reached is the last.
    const std::string raised = DataManager::Instance().GetModelUpgradeID(PlacedItem(), true, 1, false);

    const double gain = same ? up.profit : up.profit - cur.profit;
    panel->SetAreaEarnings(cur.profitType, static_cast<float>(gain), true);
    NextToCurData();
    if (raised.empty()) {
        isMaxVal = true;
        panel->LevelUpButtonAction(false);
    }
    AddLevelUpdate(index);
    DisplayCurrentData(index);
    // Fired last, so a listener finds the tile already raised.
    if (Tutorial::TutorialManager::IsTutorial) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialClickUpgradeBtn, {});
}

// Copies into the existing record rather than replacing the pointer, so other holders, such as the
// panel's curSelectGoods, stay current. Name, description, icon name, maximum level and facility
// id are not copied and keep their earlier values.
void GoodsAttribute::NextToCurData() {
    if (!goodsUpData || !nextGoodsUpData) return;
    GoodsUpAttribute& cur = *goodsUpData;
    const GoodsUpAttribute& up = *nextGoodsUpData;
    cur.keyId = up.keyId;
    cur.level = up.level;
    cur.itemId = up.itemId;
    cur.goodsType = up.goodsType;
    cur.upPrice = up.upPrice;
    cur.consume = up.consume;
    cur.profitType = up.profitType;
    cur.profit = up.profit;
    cur.addProsperousVal = up.addProsperousVal;
}

// Takes the selection off. A built tile gets its badge from AddLevelUpdate, so one at its maximum
// keeps the finished badge; an unbuilt one returns to the build badge and icon "01".
void GoodsAttribute::SetColorReset() {
    SetActive(selectBox, false);
    if (CurLevel() != 0) {
        SetFrame(kFrameBuilt);
        SetIcon("02");
        AddLevelUpdate(curIndex);
    } else {
        SetFrame(kFrameSelected);
        SetBadge(kBadgeBuild);
        SetActive(levelBox, false);
        if (engine::Image* i = icon.Get()) i->gameObject().SetActive(true);
        SetIcon("01");
    }
}

void GoodsAttribute::AddLevelUpdate(int index) {
    (void)index;
    if (isMaxVal) {
        SetBadge(kBadgeDone);
        SetActive(levelBox, false);
    } else {
        SetBadge(kBadgeUpgrade);
        SetActive(levelBox, true);
        if (engine::Image* i = icon.Get()) i->gameObject().SetActive(true);
    }
}

void GoodsAttribute::IsBuyNextGoods() {
    GoodsProperty* panel = goodsProperty.Get();
    // Each tile runs this on every frame, so only the selected one may go on; otherwise they would
    // fight over the one upgrade button.
    if (!panel || panel->curSelectId != curIndex) return;
    panel->UpFinishIsActive(isMaxVal);
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) return;
    const float cost = panel->NextUpCostVal();
    const bool money = isDiamondGoods ? cost <= static_cast<float>(hud->curDiamondSum)
                                      : static_cast<float>(hud->curGreenBackSum) >= cost;
    // The power area is free of the limit. Elsewhere 90 in use plus 10 more passes against a
    // maximum of 100, and plus 11 does not.
    const bool power = panel->areaName == "power_area" ||
                       hud->curOxygenVal + panel->AddUpOxygenVal() <= hud->oxygenMaxSum;
    const bool affordable = money && power;
    // Called only when the answer changes, not on each frame.
    if (affordable != panel->IsLevelUp()) panel->LevelUpButtonAction(affordable);
}

void GoodsAttribute::SetCurLevel(int level) {
    if (goodsUpData) goodsUpData->level = level;
}

// The select box's own visibility is the selection state; no separate flag is read, so whatever
// hides the box also deselects the tile.
bool GoodsAttribute::IsSelected() const {
    const engine::SceneObject* box = selectBox.Get();
    return box && box->ActiveSelf();
}

// The suffix picks the picture: "01" unbuilt, "02" built, "03" selected. With goodsIcoName "lamp"
// and "02" the sprite is "lamp02". goodsName is updated even without an image or atlas.
void GoodsAttribute::SetIcon(const std::string& digits) {
    goodsName = goodsIcoName + digits;
    engine::Image* i = icon.Get();
    if (!i) return;
    if (!atlas_) return;
    i->sprite = atlas_->GetSprite(goodsName);
}

// Uses the frame image when the template has one, else the image on the button.
void GoodsAttribute::SetFrame(const std::string& sprite) {
    engine::Button* b = button.Get();
    engine::Image* i = frame.Get() ? frame.Get() : (b ? b->gameObject().GetComponent<engine::Image>() : nullptr);
    if (i && atlas_) i->sprite = atlas_->GetSprite(sprite);
}

void GoodsAttribute::SetBadge(const std::string& sprite) {
    if (engine::Image* i = badge.Get(); i && atlas_) i->sprite = atlas_->GetSprite(sprite);
}

void GoodsAttribute::ShowLevel() {
    if (engine::Text* t = levelText.Get()) t->text = std::to_string(CurLevel());
}
