/*
 * Shows awards from a list that belongs to the HUD controller. RefreshShowAwardList rewrites that
 * list in merged form and builds the cells from a copy, and ComfirmBtnClick clears it before
 * closing; CloseView alone leaves it filled. An entry is a row of untyped values read by position,
 * and the merge and the cells both read it through UIGetItemGrid's static helpers.
 */
#include "hud/UIGetItem.h"

#include <string>
#include <utility>

#include "core/GameConfigs.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "hud/UIGetItemGrid.h"
#include "startup/assets/AssetManager.h"

ENGINE_COMPONENT(UIGetItem, FIELD(ConfirmBtn), FIELD(awardContent));

namespace {

// Looks at every position of the entry, and only at values stored as text.
bool HoldsText(const std::vector<std::any>& award, const std::string& text) {
    for (const std::any& v : award)
        if (UIGetItemGrid::Text(v) == text && (v.type() == typeid(std::string) || v.type() == typeid(const char*)))
            return true;
    return false;
}

}  // namespace

bool UIGetItem::MergeAwards(std::vector<std::vector<std::any>>& awards) {
    using G = UIGetItemGrid;
    std::vector<std::vector<std::any>> merged;
    for (const auto& award : awards) {
        // The diamond mark counts wherever it stands in the entry and wins over the kind at
        // position 1.
        const bool diamond = HoldsText(award, "zuan");
        const std::string kind = diamond ? "zuan" : G::Text(G::At(award, 1));
        if (kind != "zuan" && kind != "box" && kind != "card" && kind != "general") {
            engine::Log::Error("Error! ActivityCasionTask Excel Type is wrong");
            return false;
        }
        std::vector<std::any>* same = nullptr;
        // Generals are never merged: two entries for the same one stay two entries.
        if (kind != "general") {
            for (auto& m : merged) {
                // Ids are compared as whole numbers, so a box with id 3 and a box with id "3"
                // become one entry.
                const bool match = kind == "zuan" ? HoldsText(m, "zuan")
                                                  : G::Text(G::At(m, 1)) == kind &&
                                                        G::WholeNumber(G::At(m, 0)) == G::WholeNumber(G::At(award, 0));
                if (match) {
                    // The pointer into merged stays valid because push_back runs only when no
                    // match was found.
                    same = &m;
                    break;
                }
            }
        }
        if (!same) {
            merged.push_back(award);
            continue;
        }
        // A short entry gets empty values, which count as 0. Counts 2 and "3" add up to 5, stored
        // as a double in the entry that came first.
        if (same->size() < 3) same->resize(3);
        (*same)[2] = G::WholeNumber(G::At(*same, 2)) + G::WholeNumber(G::At(award, 2));
    }
    awards = std::move(merged);
    return true;
}

ServiceUpManage* UIGetItem::Hud() {
    // Looked up again while empty, so a controller that appears later is still found.
    if (!serviceUpManage) serviceUpManage = ServiceUpManage::instance;
    return serviceUpManage.Get();
}

void UIGetItem::Start() {
    engine::Ref<UIGetItem> self(this);
    if (engine::Button* b = ConfirmBtn.Get())
        confirmListener_ = b->onClick.AddListener([self] {
            if (UIGetItem* p = self.Get()) p->ComfirmBtnClick();
        });
}

void UIGetItem::OnDestroy() {
    if (engine::Button* b = ConfirmBtn.Get(); b && confirmListener_ >= 0) b->onClick.RemoveListener(confirmListener_);
    confirmListener_ = -1;
}

void UIGetItem::RefreshShowAwardList() {
    ServiceUpManage* hud = Hud();
    if (!hud) {
        engine::Log::Error("UIGetItem: no HUD controller, no awards to show");
        return;
    }
    // After a refusal the list is as it was: its entries are shown unmerged, and the cell of the
    // unknown kind logs it.
    MergeAwards(hud->showAwardList);
    // A copy: filling a cell must not see the list change under it.
    const std::vector<std::vector<std::any>> awards = hud->showAwardList;
    engine::RectTransform* content = awardContent.Get();
    for (size_t k = 1; k <= awards.size(); ++k) {
        engine::SceneObject* cell =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("UIGetItemGrid"));
        UIGetItemGrid* grid = cell ? cell->GetComponent<UIGetItemGrid>() : nullptr;
        if (!grid) {
            if (cell) engine::SceneObject::Destroy(cell);
            engine::Log::Error("Error! RankItem Instantiate Is Wrong");
            // The first cell that cannot be made ends the filling; the cells before it stay.
            return;
        }
        cell->transform().SetParent(content ? &content->transform() : &transform(), false);
        cell->SetName("Award" + std::to_string(k));
        grid->InitAwardListData(static_cast<int>(k), awards[k - 1]);
        awardObjList.emplace_back(grid);
    }
}

void UIGetItem::ComfirmBtnClick() {
    if (ServiceUpManage* hud = Hud()) hud->showAwardList.clear();
    CloseView();
}

void UIGetItem::CloseView() {
    if (ServiceUpManage* hud = Hud()) hud->AudioPlay(false);
    engine::SceneObject::Destroy(&gameObject());
}
