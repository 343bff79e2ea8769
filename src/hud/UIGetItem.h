#pragma once
// The award popup: lists the pending awards of ServiceUpManage::showAwardList, merged by kind
// and id, one UIGetItemGrid cell each. Its confirm button empties the list and closes it.
#include <any>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class ServiceUpManage;
class UIGetItemGrid;

class UIGetItem : public engine::Component {
public:
    engine::Ref<engine::Button> ConfirmBtn;
    engine::Ref<engine::RectTransform> awardContent;
    engine::Ref<ServiceUpManage> serviceUpManage;
    std::vector<engine::Ref<UIGetItemGrid>> awardObjList;

    void Start() override;
    void OnDestroy() override;

    // Merges the HUD's award list (diamonds into one entry, boxes and cards by id) and adds a
    // cell per entry; cells of earlier calls stay.
    void RefreshShowAwardList();
    void ComfirmBtnClick();
    void CloseView();

    // The merge on its own: false, with the list untouched, when an entry has an unknown kind.
    static bool MergeAwards(std::vector<std::vector<std::any>>& awards);

private:
    ServiceUpManage* Hud();
    int confirmListener_ = -1;
};
