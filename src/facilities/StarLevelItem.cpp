/*
 * Fills one row of star rewards and turns a press of its button into a claim message to the
 * server. SetStarRender stores the level and map id that the click handler later sends, so the row
 * must be filled before a press can name the right reward. A press changes nothing in the row
 * itself; the claimed state comes from SetOffStocksIcoActive, and once it is set further presses
 * are ignored.
 */
#include "facilities/StarLevelItem.h"

#include <string>

#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "hud/ServiceUpManage.h"
#include "startup/net/SocketManager.h"
#include "world/MapData.h"

ENGINE_COMPONENT(StarLevelItem, FIELD(starGb), FIELD(awardRt), FIELD(unlockPromptRt), FIELD(offStocksIcoRT),
                 FIELD(awardValText), FIELD(unlockValText), FIELD(getButton));

void StarLevelItem::Start() {
    engine::Ref<StarLevelItem> self(this);
    if (engine::Button* b = getButton.Get())
        listener_ = b->onClick.AddListener([self] {
            if (StarLevelItem* p = self.Get()) p->OnGetClick();
        });
}

void StarLevelItem::OnDestroy() {
    if (engine::Button* b = getButton.Get(); b && listener_ >= 0) b->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void StarLevelItem::SetStarRender(int _starLevel, int awardVal, int unlockLevel, int awardType, int mapId) {
    starLevel = _starLevel;
    curAwardType = awardType;
    curMapId = mapId;
    // Cells count from 0, so level 3 lights cells 0, 1 and 2 and turns the others off. Writing
    // both states lets a row be filled again with a lower level.
    for (size_t i = 0; i < starGb.size(); ++i)
        if (engine::SceneObject* s = starGb[i].Get()) s->SetActive(static_cast<int>(i) < starLevel);
    if (starLevel > static_cast<int>(starGb.size()))
        engine::Log::Warning("StarLevelItem: level " + std::to_string(starLevel) + " has more stars than the row shows");
    if (engine::Text* t = awardValText.Get()) t->text = std::to_string(awardVal);
    if (starLevel == unlockLevel) {
        if (engine::Text* t = unlockValText.Get()) t->text = "×" + std::to_string(unlockLevel);
        if (engine::SceneObject* p = unlockPromptRt.Get()) p->SetActive(true);
    }
    // Reward types count from 1 and the icon cells from 0: type 2 shows cell 1. Type 0 or below
    // shows no icon and logs nothing.
    if (awardType > 0 && awardType <= static_cast<int>(awardRt.size())) {
        if (engine::SceneObject* icon = awardRt[awardType - 1].Get()) icon->SetActive(true);
    } else if (awardType > 0) {
        engine::Log::Warning("StarLevelItem: no icon for reward type " + std::to_string(awardType));
    }
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetMapData(std::to_string(mapId));
    // A map without a record counts as one without enough stars, and the null test must come first
    // because the second half reads the record.
    if (!map || map->StarNum < starLevel) {
        engine::Button* b = getButton.Get();
        ServiceUpManage* hud = ServiceUpManage::instance.Get();
        if (b) {
            if (hud && hud->curUiGray) hud->curUiGray->shaderName = "UI/Gray";
            if (auto* image = b->gameObject().GetComponent<engine::Image>()) image->material = hud ? hud->curUiGray : nullptr;
            if (b->transform().ChildCount() > 0)
                if (auto* image = b->transform().GetChild(0)->gameObject().GetComponent<engine::Image>())
                    image->raycastTarget = false;
            // The row takes no claim before the map has its stars.
            b->interactable = false;
        }
    }
}

void StarLevelItem::SetOffStocksIcoActive(bool isActive) {
    isOffStocks = isActive;
    if (engine::SceneObject* mark = offStocksIcoRT.Get()) mark->SetActive(isActive);
    if (engine::Button* b = getButton.Get()) b->gameObject().SetActive(!isActive);
}

void StarLevelItem::OnGetClick() {
    // The claim button is hidden while the mark shows, but OnGetClick is public, so the state is
    // tested here too.
    if (isOffStocks) return;
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg({"7050", std::to_string(curMapId), std::to_string(starLevel)});
    else
        engine::Log::Warning("StarLevelItem: no server connection for the star reward");
}
