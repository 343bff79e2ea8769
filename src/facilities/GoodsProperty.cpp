#include "facilities/GoodsProperty.h"

#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "facilities/GoodsAttribute.h"
#include "hud/AreaEmployeeAttribute.h"
#include "staff/EmployeePageManagement.h"

ENGINE_COMPONENT(GoodsProperty, FIELD(contentTf), FIELD(levelUpButton), FIELD(employeeButton), FIELD(serviceButton),
                 FIELD(nextButton), FIELD(sunshadeButton), FIELD(upperTf), FIELD(lowerTf), FIELD(productionPart),
                 FIELD(areaNameText), FIELD(staffSumText), FIELD(areaIcon), FIELD(selectLevelText),
                 FIELD(serviceTabImage), FIELD(employeeTabImage));

namespace {

constexpr engine::Color kTabOn{1.0f, 0.8f, 0.3f, 1};
constexpr engine::Color kTabOff{0.45f, 0.5f, 0.6f, 1};

}  // namespace

void GoodsProperty::Start() {
    if (!employeePageManagement)
        if (engine::Transform* item = transform().Find("PageLayout/EmployeePageManagement"))
            employeePageManagement = item->gameObject().GetComponent<EmployeePageManagement>();
}

void GoodsProperty::Bind(const engine::Ref<engine::Button>& button, Action action) {
    if (engine::Button* b = button.Get()) b->onClick.AddListener(std::move(action));
}

void GoodsProperty::SetServiceType(ServiceType type, std::shared_ptr<engine::SpriteAtlas> atlas,
                                   std::shared_ptr<engine::Material> grayMaterial, int uiType) {
    pageType_ = type;
    atlas_ = std::move(atlas);
    grayMaterial_ = std::move(grayMaterial);
    uiType_ = uiType;
    TabLook(true);
}

void GoodsProperty::CreateNextOnClick(Action action) {
    Bind(nextButton, action);
    Bind(sunshadeButton, std::move(action));
}

void GoodsProperty::EnterRenderDataInit(std::shared_ptr<AreaEmployeeAttribute> areaData, const std::string& iconName) {
    areaData_ = std::move(areaData);
    if (!areaData_) return;
    areaName = areaData_->areaName;
    if (engine::Text* t = areaNameText.Get()) t->text = areaData_->areaName;
    if (engine::Text* t = staffSumText.Get())
        t->text = std::to_string(areaData_->haveDayShiftSum) + "/" + std::to_string(areaData_->needDayShiftMaxSum);
    if (engine::Image* icon = areaIcon.Get(); icon && atlas_ && !iconName.empty()) icon->sprite = atlas_->GetSprite(iconName);
}

void GoodsProperty::SelectGoodsRender(int profitType, GoodsAttribute* row) {
    selectedProfitType_ = profitType;
    if (!row) return;
    if (engine::Text* t = selectLevelText.Get()) t->text = "LV." + std::to_string(row->goodsUpData.level);
}

void GoodsProperty::ItemAppear() {
    for (const auto& part : {upperTf, lowerTf})
        if (engine::RectTransform* rt = part.Get()) engine::Tweens::Scale(rt->transform(), 1.0f, 0.1f);
}

void GoodsProperty::ZeroInit() {
    for (const auto& part : {upperTf, lowerTf})
        if (engine::RectTransform* rt = part.Get()) {
            engine::Tweens::Kill(rt->transform());
            rt->transform().SetLocalScale({0, 0, 0});
        }
}

void GoodsProperty::TabLook(bool service) {
    if (engine::Image* i = serviceTabImage.Get()) i->color = service ? kTabOn : kTabOff;
    if (engine::Image* i = employeeTabImage.Get()) i->color = service ? kTabOff : kTabOn;
}

void GoodsProperty::SetProductionStateHide() {
    if (engine::SceneObject* part = productionPart.Get()) part->SetActive(false);
}

std::string GoodsProperty::StaffIconName() const { return areaData_ ? areaData_->staff_icon : std::string(); }

int GoodsProperty::GetAreaId() const { return areaData_ ? areaData_->id : 0; }

bool GoodsProperty::IsKeyDownUpButton() {
    const double now = engine::Time::TimeSinceStart();
    // Frame times add up exactly on the 1/32 s clock; the margin only absorbs a sum's rounding.
    if (lastKeyDown_ >= 0 && now - lastKeyDown_ < 0.1 - 1e-9) return false;
    lastKeyDown_ = now;
    return true;
}
