#pragma once
// One cell of the avatar picker; cell GridID (1-based) shows head GridID - 1.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

class ServiceUpManage;
class UISelectHead;

class UISelectHeadGrid : public engine::Component {
public:
    engine::Ref<engine::Image> headImg, isSelectImg;
    engine::Ref<engine::Button> IsClickBtn;
    engine::Ref<UISelectHead> selectHead;
    engine::Ref<ServiceUpManage> serviceUpManage;
    int GridID = 0;

    void Start() override;
    void OnDestroy() override;

    void InitGrid(UISelectHead* obj, int gridid);
    // Marks the cell exactly when it shows head gridid.
    void SetCurSelectHead(int gridid);

private:
    int clickListener_ = -1;
};
