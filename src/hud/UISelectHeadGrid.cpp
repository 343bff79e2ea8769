/*
 * Shows one head's icon and its chosen mark, and forwards presses to the picker. InitGrid supplies
 * the number and the picker; the click listener reads both at the moment of the press, so it may
 * be registered before they are set.
 */
#include "hud/UISelectHeadGrid.h"

#include <string>

#include "core/ExcelDataHelper.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceUpManage.h"
#include "hud/UISelectHead.h"

ENGINE_COMPONENT(UISelectHeadGrid, FIELD(headImg), FIELD(isSelectImg), FIELD(IsClickBtn), FIELD(GridID));

void UISelectHeadGrid::Start() {
    engine::Ref<UISelectHeadGrid> self(this);
    if (engine::Button* b = IsClickBtn.Get())
        clickListener_ = b->onClick.AddListener([self] {
            UISelectHeadGrid* g = self.Get();
            // Turns the cell number into a head index: cell 4 reports head 3. A press after the
            // picker is gone does nothing.
            if (UISelectHead* picker = g ? g->selectHead.Get() : nullptr) picker->RefreshViewData(g->GridID - 1);
        });
}

void UISelectHeadGrid::OnDestroy() {
    if (engine::Button* b = IsClickBtn.Get(); b && clickListener_ >= 0) b->onClick.RemoveListener(clickListener_);
    clickListener_ = -1;
}

void UISelectHeadGrid::InitGrid(UISelectHead* obj, int gridid) {
    GridID = gridid;
    selectHead = obj;
    if (!serviceUpManage) serviceUpManage = ServiceUpManage::instance;
    const std::string icon =
        Manager::ExcelDataHelper::Instance().GetValue("Head", std::to_string(GridID - 1), "icon");
    ServiceUpManage* hud = serviceUpManage.Get();
    engine::Image* img = headImg.Get();
    if (!hud || !img) return;
    // The current sprite atlas is asked first and the activity atlas second; without a match the
    // template's picture stays.
    for (const auto& atlas : {hud->CurSpAtlas, hud->activityAtlas}) {
        if (!atlas) continue;
        if (auto sprite = atlas->GetSprite(icon)) {
            img->sprite = *sprite;
            return;
        }
    }
}

void UISelectHeadGrid::SetCurSelectHead(int gridid) {
    if (engine::Image* mark = isSelectImg.Get()) mark->gameObject().SetActive(GridID == gridid + 1);
}
