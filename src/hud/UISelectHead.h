#pragma once
// The avatar picker: one UISelectHeadGrid cell per row of the table "Head". Confirming asks
// the server for the chosen head ("700A") only when it differs from the player's; the answer's
// "Msg_UpdatePlayerHead" closes the picker.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

class UISelectHeadGrid;

class UISelectHead : public engine::Component {
public:
    engine::Ref<engine::Button> closeBtn, confirmBtn;
    engine::Ref<engine::RectTransform> content;
    // The head chosen in the picker; the first head (0) when it opens.
    int CurPlayerHeadIdx = 0;
    std::vector<engine::Ref<UISelectHeadGrid>> headList;

    void Start() override;
    void OnDestroy() override;

    // Makes the cells once; a second call keeps them.
    void InitView();
    void CloseView();
    // A cell was pressed: its head becomes the chosen one.
    void RefreshViewData(int curclickidx);
    void ConfirmBtnClick();

private:
    int closeListener_ = -1, confirmListener_ = -1;
};
