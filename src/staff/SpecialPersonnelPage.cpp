/*
 * Builds a tile for each card front row, grouped into sections by card quality, and clears the
 * hud's page area on closing. Start walks the sections, makes the tiles and hands each its row
 * through SpecialCard::Init. The hud reference taken in Start is used again by OnClickClose.
 */
#include "staff/SpecialPersonnelPage.h"

#include <string>

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "staff/SpecialCard.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(SpecialPersonnelPage, FIELD(specialCardRt), FIELD(contentRt), FIELD(closeBut), FIELD(concontentMainRt));

void SpecialPersonnelPage::Start() {
    serviceUpManage = ServiceUpManage::instance;
    if (ServiceUpManage* hud = serviceUpManage.Get())
        if (UiMainInterface* view = hud->uiMainInterface.Get()) view->SelectMapSetCanvas(true);
    auto& tables = Manager::ExcelDataHelper::Instance();
    for (size_t i = 0; i < specialCardRt.size(); ++i) {
        // Sections count from 0 and qualities from 1, so section 0 asks for the rows with quality
        // "1".
        const auto rows = tables.GetRowList("CardFront", "card_quality", std::to_string(i + 1));
        engine::RectTransform* section = specialCardRt[i].Get();
        // A quality without cards hides its whole section, so no empty block is left on the page.
        if (rows.empty()) {
            if (section) section->gameObject().SetActive(false);
            continue;
        }
        // contentRt runs parallel to specialCardRt but may be shorter; a section without a tile
        // parent is logged and skipped while the others are still filled.
        engine::RectTransform* parent = i < contentRt.size() ? contentRt[i].Get() : nullptr;
        if (!parent) {
            engine::Log::Error("SpecialPersonnelPage: section " + std::to_string(i + 1) + " has no tile parent");
            continue;
        }
        for (const RowData* row : rows) {
            engine::SceneObject* made =
                Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("SpecialCard"));
            if (!made) {
                engine::Log::Error("SpecialPersonnelPage: no template SpecialCard");
                return;
            }
            made->transform().SetParent(&parent->transform(), false);
            if (SpecialCard* card = made->GetComponent<SpecialCard>()) card->Init(*row, true);
        }
    }
    engine::Ref<SpecialPersonnelPage> self(this);
    if (engine::Button* b = closeBut.Get())
        listener_ = b->onClick.AddListener([self] {
            if (SpecialPersonnelPage* p = self.Get()) p->OnClickClose();
        });
}

void SpecialPersonnelPage::OnDestroy() {
    if (engine::Button* b = closeBut.Get(); b && listener_ >= 0) b->onClick.RemoveListener(listener_);
    listener_ = -1;
}

void SpecialPersonnelPage::OnClickClose() {
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!hud) {
        // Without the hud there is no page area to clear, so the page removes just itself. The
        // same happens below when the hud has no page parent.
        engine::SceneObject::Destroy(&gameObject());
        return;
    }
    hud->AudioButtonPlay();
    hud->AudioPlay(false);
    if (UiMainInterface* view = hud->uiMainInterface.Get()) view->SelectMapSetCanvas(false);
    engine::RectTransform* pages = hud->FunctionInterfaceTf.Get();
    if (!pages) {
        engine::SceneObject::Destroy(&gameObject());
        return;
    }
    // Destroys all children of the page area, including detail popups that the tiles placed there.
    // Counting down keeps the remaining indexes valid even if a child leaves the list at once.
    for (int i = pages->transform().ChildCount() - 1; i >= 0; --i)
        engine::SceneObject::Destroy(&pages->transform().GetChild(i)->gameObject());
}
