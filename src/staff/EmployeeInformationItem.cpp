#include "staff/EmployeeInformationItem.h"

#include "engine/assets/ComponentRegistry.h"
#include "hud/AreaEmployeeAttribute.h"
#include "staff/EmployeePageManagement.h"

ENGINE_COMPONENT(EmployeeInformationItem, FIELD(button), FIELD(nameText), FIELD(background));

namespace {

constexpr engine::Color kSelected{1.0f, 0.85f, 0.4f, 1};
constexpr engine::Color kUnselected{0.3f, 0.36f, 0.45f, 1};

}  // namespace

void EmployeeInformationItem::Awake() {
    engine::Ref<EmployeeInformationItem> self(this);
    if (engine::Button* b = button.Get())
        b->onClick.AddListener([self] {
            EmployeeInformationItem* row = self.Get();
            if (!row) return;
            row->selected_ = true;
            if (engine::Image* bg = row->background.Get()) bg->color = kSelected;
            // A copy: the callback moves the staff item and may rebuild the rows.
            Click click = row->balkAction_;
            if (click) click(row->areaName, row->index);
        });
}

void EmployeeInformationItem::SetDataInit(int idx, const PageData& pageDataScr,
                                          engine::Ref<EmployeePageManagement> employeePage, Click balkAction,
                                          std::shared_ptr<AreaEmployeeAttribute> attribute, const std::string& name,
                                          std::shared_ptr<engine::SpriteAtlas> spriteAtlas) {
    index = idx;
    pageData_ = pageDataScr;
    employeePage_ = std::move(employeePage);
    balkAction_ = std::move(balkAction);
    attribute_ = std::move(attribute);
    areaName = name;
    atlas_ = std::move(spriteAtlas);
    if (engine::Text* t = nameText.Get()) t->text = attribute_ && !attribute_->staffName.empty() ? attribute_->staffName : name;
    SetColorReset();
}

void EmployeeInformationItem::SetColorReset() {
    selected_ = false;
    if (engine::Image* bg = background.Get()) bg->color = kUnselected;
}

void EmployeeInformationItem::SetEmployeePageDataRender() {
    EmployeePageManagement* item = employeePage_.Get();
    if (!item || !attribute_) return;
    item->SetEmployeeInformation(attribute_->staffName, attribute_->employPrice, attribute_->DayWage());
    item->AllEmployeeDayPrice();
    item->RetrieveMatching();
}
