/*
 * Builds the picker's cells and keeps track of the chosen head. InitView gives each cell a pointer
 * back to this view; a press in a cell calls RefreshViewData, which tells every cell the new index
 * so that the marks stay in step. ConfirmBtnClick only sends the choice and does not close the
 * view itself. Heads count from 0 and cells from 1.
 */
#include "hud/UISelectHead.h"

#include <string>

#include "core/ExcelDataHelper.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/ServiceUpManage.h"
#include "hud/UISelectHeadGrid.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"

ENGINE_COMPONENT(UISelectHead, FIELD(closeBtn), FIELD(confirmBtn), FIELD(content));

void UISelectHead::Start() {
    engine::Ref<UISelectHead> self(this);
    if (engine::Button* b = closeBtn.Get())
        closeListener_ = b->onClick.AddListener([self] {
            if (UISelectHead* p = self.Get()) p->CloseView();
        });
    if (engine::Button* b = confirmBtn.Get())
        confirmListener_ = b->onClick.AddListener([self] {
            if (UISelectHead* p = self.Get()) p->ConfirmBtnClick();
        });
}

void UISelectHead::OnDestroy() {
    if (engine::Button* b = closeBtn.Get(); b && closeListener_ >= 0) b->onClick.RemoveListener(closeListener_);
    if (engine::Button* b = confirmBtn.Get(); b && confirmListener_ >= 0) b->onClick.RemoveListener(confirmListener_);
    closeListener_ = confirmListener_ = -1;
}

void UISelectHead::InitView() {
    // The list itself is the sign that the cells were made.
    if (!headList.empty()) return;
    const TableData* heads = Manager::ExcelDataHelper::Instance().GetTable("Head");
    // A missing table counts as no rows: the list stays empty, and a later call tries again.
    const size_t count = heads ? heads->rowList.size() : 0;
    engine::Transform& parent = content ? content->transform() : transform();
    // With three rows, cells 1 to 3 stand for heads 0 to 2.
    for (size_t k = 1; k <= count; ++k) {
        engine::SceneObject* cell =
            Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("UISelectHeadGrid"));
        UISelectHeadGrid* grid = cell ? cell->GetComponent<UISelectHeadGrid>() : nullptr;
        if (!grid) {
            if (cell) engine::SceneObject::Destroy(cell);
            engine::Log::Error("Error! HeadGrid Instantiate Is Wrong");
            return;
        }
        cell->transform().SetParent(&parent, false);
        cell->SetName("HeadGrid" + std::to_string(k));
        grid->InitGrid(this, static_cast<int>(k));
        grid->SetCurSelectHead(CurPlayerHeadIdx);
        headList.emplace_back(grid);
    }
}

void UISelectHead::CloseView() {
    // The sounds need the HUD controller; without it the view closes silently.
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        hud->AudioButtonPlay();
        hud->AudioPlay(false);
    }
    engine::SceneObject::Destroy(&gameObject());
}

void UISelectHead::RefreshViewData(int curclickidx) {
    // Stored before the check for cells, so the choice holds even when there is no cell to mark.
    CurPlayerHeadIdx = curclickidx;
    engine::Log::Error("CurPlayerHeadIdx:" + std::to_string(CurPlayerHeadIdx));
    if (headList.empty()) {
        engine::Log::Error("Error! headList is null");
        return;
    }
    for (auto& cell : headList)
        if (UISelectHeadGrid* g = cell.Get()) g->SetCurSelectHead(CurPlayerHeadIdx);
}

void UISelectHead::ConfirmBtnClick() {
    const std::string chosen = std::to_string(CurPlayerHeadIdx);
    // The ids are compared as text, so the player's must be in plain decimal form to match. An
    // unchanged choice sends nothing and leaves the picker open.
    if (GlobalDataManater::Instance().PlayrHeadId() == chosen) return;
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg({"700A", chosen});
    else
        engine::Log::Warning("UISelectHead: no server connection to change the head");
}
