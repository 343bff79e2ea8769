#pragma once
// A staff row of the facilities window: one area group's staff; a click unfolds the staff
// item under it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "hud/PageData.h"

class AreaEmployeeAttribute;
class EmployeePageManagement;

class EmployeeInformationItem : public engine::Component {
public:
    using Click = std::function<void(const std::string&, int)>;

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> nameText;
    engine::Ref<engine::Image> background;
    int index = 0;
    std::string areaName;

    void Awake() override;
    // The row index, the window's entry, the staff item, the click callback, the area record,
    // the group name and the main atlas.
    void SetDataInit(int index, const PageData& pageDataScr, engine::Ref<EmployeePageManagement> employeePage,
                     Click balkAction, std::shared_ptr<AreaEmployeeAttribute> attribute, const std::string& areaName,
                     std::shared_ptr<engine::SpriteAtlas> spriteAtlas);
    void SetColorReset();
    bool IsSelected() const { return selected_; }
    // Fills the staff item for the row's area.
    void SetEmployeePageDataRender();

private:
    PageData pageData_;
    engine::Ref<EmployeePageManagement> employeePage_;
    Click balkAction_;
    std::shared_ptr<AreaEmployeeAttribute> attribute_;
    std::shared_ptr<engine::SpriteAtlas> atlas_;
    bool selected_ = false;
};
