#include "facilities/GoodsProperty.h"

#include <algorithm>

#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "facilities/GoodsAttribute.h"
#include "hud/AreaEmployeeAttribute.h"
#include "hud/ServiceUpManage.h"
#include "production/ProductionInterface.h"
#include "staff/EmployeePageManagement.h"

ENGINE_COMPONENT(GoodsProperty, FIELD(contentTf), FIELD(levelUpButton), FIELD(levelUpImage), FIELD(levelUpText),
                 FIELD(levelUpOutline), FIELD(employeeButton), FIELD(productionButton), FIELD(productionTabImage), FIELD(serviceButton), FIELD(nextButton),
                 FIELD(sunshadeButton), FIELD(upperTf), FIELD(lowerTf), FIELD(productionPart), FIELD(areaNameText),
                 FIELD(staffSumText), FIELD(areaIcon), FIELD(goodsIcon), FIELD(selectLevelText), FIELD(goodsNameText),
                 FIELD(goodsDescribeText), FIELD(earningsText), FIELD(oxygenText), FIELD(oxygenParent),
                 FIELD(costRow), FIELD(costIcon), FIELD(costText), FIELD(upFinishMarker), FIELD(oxygenLackMarker),
                 FIELD(promptProductionButton), FIELD(progressRing), FIELD(progressText), FIELD(greenBackValText),
                 FIELD(allOxygenValText), FIELD(summaryLayout), FIELD(uiRenderData), FIELD(serviceTabImage),
                 FIELD(employeeTabImage), FIELD(oxygenEffectOffset));

namespace {

constexpr engine::Color kTabOn{1.0f, 0.8f, 0.3f, 1};
constexpr engine::Color kTabOff{0.45f, 0.5f, 0.6f, 1};
constexpr engine::Color kButtonTextOn{1, 1, 1, 1};
constexpr engine::Color kButtonTextOff{62 / 255.0f, 75 / 255.0f, 115 / 255.0f, 1};
constexpr float kClickCooldown = 0.1f;
constexpr float kCountUpSeconds = 0.2f;
constexpr char kDiamondIcon[] = "qw2_zjm_icon_001_zuanshi";
constexpr char kCashIcon[] = "qw2_zjm_icon_001_meichao";
constexpr char kDiamondButton[] = "qw2_common_btn_007_anniu02";
constexpr char kCashButton[] = "qw2_common_btn_007_anniu04";
constexpr char kDisabledButton[] = "qw2_common_btn_007_anniu03";
constexpr char kRingFull[] = "qw2_common_progress_007_yuanxingjindu01";

void SetActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(on);
}

std::string CurMapId() { return GlobalDataManater::Instance().CurMapId(); }

// The map's power in use with the increase passes its capacity.
bool OxygenShort(int addUp) {
    const ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud && hud->curOxygenVal + addUp > hud->oxygenMaxSum;
}

}  // namespace

void GoodsProperty::Start() {
    if (!employeePageManagement)
        if (engine::Transform* item = transform().Find("PageLayout/EmployeePageManagement"))
            employeePageManagement = item->gameObject().GetComponent<EmployeePageManagement>();
}

void GoodsProperty::Update() {
    if (keyDownTime_ < kClickCooldown) keyDownTime_ += engine::Time::DeltaTime();
    if (isEarningsAdd) AddEarningsUpdate(engine::Time::DeltaTime());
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
    // The box starts in the cash look.
    SetSprite(costIcon, kCashIcon, true);
    SetSprite(levelUpImage, kCashButton, true);
}

void GoodsProperty::CreateNextOnClick(Action action) {
    Bind(nextButton, action);
    Bind(sunshadeButton, std::move(action));
}

void GoodsProperty::EnterRenderDataInit(std::shared_ptr<AreaEmployeeAttribute> areaData, const std::string& iconName) {
    areaData_ = std::move(areaData);
    if (!areaData_) return;
    areaName = areaData_->areaName;
    if (engine::Text* t = areaNameText.Get()) t->text = areaData_->areaNameText;
    if (engine::Text* t = goodsNameText.Get()) t->text = areaData_->areaNameText;
    if (engine::Text* t = staffSumText.Get())
        t->text = std::to_string(areaData_->haveDayShiftSum + areaData_->haveNightShiftSum);
    if (engine::Text* t = allOxygenValText.Get()) t->text = std::to_string(areaData_->consumeOxygen);
    if (engine::Image* icon = areaIcon.Get(); icon && atlas_ && !iconName.empty()) icon->sprite = atlas_->GetSprite(iconName);
    AreaAttributeUiTypeRender();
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

void GoodsProperty::TabLook(std::optional<bool> service) {
    if (engine::Image* i = serviceTabImage.Get()) i->color = service == true ? kTabOn : kTabOff;
    if (engine::Image* i = employeeTabImage.Get()) i->color = service == false ? kTabOn : kTabOff;
    if (engine::Image* i = productionTabImage.Get()) i->color = service ? kTabOff : kTabOn;
}

void GoodsProperty::SetProductionStateHide() {
    if (engine::SceneObject* part = productionPart.Get()) part->SetActive(false);
}

void GoodsProperty::OpenProductionItem(bool precedence) {
    if (!areaData_ || areaData_->productType != 1) return;
    engine::SceneObject* part = productionPart.Get();
    if (!part)
        if (engine::Transform* child = transform().Find("ProductionInterface")) part = &child->gameObject();
    ProductionInterface* window = part ? part->GetComponent<ProductionInterface>() : nullptr;
    if (!window) {
        engine::Log::Warning("GoodsProperty: the area " + areaData_->areaName + " produces but the panel has no manufacture window");
        return;
    }
    if (precedence) {
        ZeroInit();
        if (EmployeePageManagement* staff = employeePageManagement.Get()) staff->ZeroInit();
    }
    if (engine::Button* tab = productionButton.Get()) {
        tab->gameObject().SetActive(true);
        engine::Ref<GoodsProperty> self(this);
        tab->onClick.AddListener([self] {
            if (GoodsProperty* panel = self.Get()) panel->ProductionOnClick();
        });
    }
    part->SetActive(true);
    CurProductionInterface = window;
    window->Init(areaData_->id, areaData_->areaName);
    if (precedence) {
        TabLook(std::nullopt);
        window->UnLockStateUpdate();
    }
}

void GoodsProperty::ProductionOnClick() {
    ProductionInterface* window = CurProductionInterface.Get();
    if (!window) return;
    window->gameObject().SetActive(true);
    ZeroInit();
    if (EmployeePageManagement* staff = employeePageManagement.Get()) staff->ZeroInit();
    TabLook(std::nullopt);
    window->UnLockStateUpdate();
}

std::string GoodsProperty::StaffIconName() const { return areaData_ ? areaData_->staff_icon : std::string(); }

int GoodsProperty::GetAreaId() const { return areaData_ ? areaData_->id : 0; }

bool GoodsProperty::IsKeyDownUpButton() {
    if (keyDownTime_ < kClickCooldown) return false;
    keyDownTime_ = 0;
    return true;
}

// ---- The slots and the upgrade box ----

void GoodsProperty::SetSprite(const engine::Ref<engine::Image>& image, const std::string& name, bool nativeSize) {
    engine::Image* i = image.Get();
    if (!i) return;
    if (!atlas_) {
        engine::Log::Warning("GoodsProperty: no atlas for the sprite " + name);
        return;
    }
    i->sprite = atlas_->GetSprite(name);
    if (nativeSize) i->SetNativeSize();
}

void GoodsProperty::SelectGoodsRender(int profitType, GoodsAttribute* tile) {
    selectedProfitType_ = profitType;
    if (!tile || !tile->goodsUpData) return;
    curSelectGoods = tile->goodsUpData;
    SetSprite(goodsIcon, tile->goodsName, false);
    if (engine::Text* t = selectLevelText.Get()) t->text = "LV." + std::to_string(tile->goodsUpData->level);
    if (profitType == 1 || profitType == 2 || profitType == 3) {
        if (profitType == 3) engine::Log::Info("提升效率收入");
        CurrentAndNextEarningsUIText(tile->isMaxVal);
    }
    SetPromptProductionIcoActive(tile->goodsUpData->productPower);
    SetSelectGoodsNameAndDescribe(tile->goodsUpData->goodsName, tile->goodsUpData->goodsDescribe);
}

void GoodsProperty::SetProgressBarValue(int levelVal, int maxLevelVal, bool isUpgrade) {
    curAllLevelVal += levelVal;
    curAllMaxLevelVal += maxLevelVal;
    float fill = 0;
    if (curAllMaxLevelVal > 0) {
        fill = static_cast<float>(curAllLevelVal) / static_cast<float>(curAllMaxLevelVal);
    } else if (maxLevelVal != 0 || levelVal != 0) {
        // Slots with no top level (missing rows) would divide by zero: the ring stays empty.
        engine::Log::Warning("GoodsProperty: the slots of " + areaName + " have no top level; the ring shows 0");
    }
    engine::Image* ring = progressRing.Get();
    if (ring) {
        ring->SetFillAmount(fill);
        fill = ring->fillAmount;
    } else {
        fill = std::clamp(fill, 0.0f, 1.0f);
    }
    if (areaData_) areaData_->goodsUpAllProgress = fill;
    // Kept in single precision: a ring of 0.7 reads 70%, not 69%.
    const float percent = fill * 100.0f;
    if (engine::Text* t = progressText.Get()) t->text = std::to_string(static_cast<int>(percent)) + "%";
    if (isUpgrade && fill >= 1) SetSprite(progressRing, kRingFull, false);
}

void GoodsProperty::SetProgressBarIcoState() {
    const engine::Image* ring = progressRing.Get();
    if (ring && ring->fillAmount >= 1 && curAllMaxLevelVal > 0) SetSprite(progressRing, kRingFull, false);
}

void GoodsProperty::SetgoodsConsumeOxygen(int val, bool isReset) {
    if (!areaData_) return;
    if (isReset) areaData_->goodsConsumeOxygen = 0;
    areaData_->goodsConsumeOxygen += val;
}

void GoodsProperty::SetCurAreaDataGoodsConsumeOxygenZero() {
    if (areaData_) areaData_->goodsConsumeOxygen = 0;
}

void GoodsProperty::SetConsumeOxygen() {
    engine::Text* t = allOxygenValText.Get();
    if (uiType_ == 5) {
        SetActive(oxygenParent, false);
        const ServiceUpManage* hud = ServiceUpManage::instance.Get();
        if (t && hud)
            t->text = std::to_string(static_cast<int>(hud->curOxygenVal)) + "/" +
                      std::to_string(static_cast<int>(hud->oxygenMaxSum));
        return;
    }
    if (t && areaData_) t->text = std::to_string(areaData_->consumeOxygen + areaData_->goodsConsumeOxygen);
}

void GoodsProperty::SetAreaEarnings(int profitType, float addVal, bool isCardEffect) {
    switch (profitType) {
        case 1: {
            curAreaEarnings += addVal;
            earningsStartVal = areaData_ ? static_cast<float>(areaData_->curEarnings) : 0;
            earningsTimer = 0;
            isEarningsAdd = true;
            float target = curAreaEarnings;
            if (isCardEffect)
                target = GlobalDataManater::Instance().GetCardValue(std::to_string(GetAreaId()), curAreaEarnings,
                                                                    CurMapId(), {1, 3});
            addEffectAreaVal = target;
            if (areaData_) areaData_->curEarnings = target;
            break;
        }
        case 2: {
            const ServiceUpManage* hud = ServiceUpManage::instance.Get();
            if (engine::Text* t = greenBackValText.Get(); t && hud)
                t->text = std::to_string(static_cast<int>(hud->oxygenMaxSum));
            AreaAttributeUiTypeRender();
            break;
        }
        case 3:
            if (areaData_) areaData_->curAreaTime += addVal;
            engine::Log::Info("提升效率数值" + NumberFormat::General(addVal));
            AreaAttributeUiTypeRender();
            break;
        default:
            break;
    }
}

void GoodsProperty::SetAddEffectAreaEarnings() {
    addEffectAreaVal =
        GlobalDataManater::Instance().GetCardValue(std::to_string(GetAreaId()), curAreaEarnings, CurMapId(), {1, 3});
    if (areaData_) areaData_->curEarnings = addEffectAreaVal;
    engine::Log::Info("当前效果的收益为：" + NumberFormat::General(addEffectAreaVal) + "  原来收益为：" + NumberFormat::General(curAreaEarnings) +
                      "   区域ID：" + std::to_string(GetAreaId()) + "   名称为：" + areaName);
}

void GoodsProperty::AddEarningsUpdate(float dt) {
    earningsTimer += dt;
    const float t = std::clamp(earningsTimer / kCountUpSeconds, 0.0f, 1.0f);
    const float shown = earningsStartVal + (addEffectAreaVal - earningsStartVal) * t;
    if (engine::Text* text = greenBackValText.Get()) {
        text->text = NumberFormat::Custom(shown, addEffectAreaVal >= 10 ? "0,0.##" : "0.#");
        if (uiType_ != 0)
            if (const ServiceUpManage* hud = ServiceUpManage::instance.Get()) text->text += hud->GetLanguageContent("singleDay");
    }
    if (earningsTimer >= kCountUpSeconds) isEarningsAdd = false;
    AreaAttributeUiTypeRender();
}

void GoodsProperty::CurrencyLook(bool diamond) {
    if (diamond) {
        engine::Log::Info("当前是钻石！！");
    } else {
        engine::Log::Info("当前是美钞！！");
    }
    SetSprite(levelUpImage, diamond ? kDiamondButton : kCashButton, true);
}

void GoodsProperty::SetGreenBackDataRender(float curVal, float nextVal, bool isSameItem, bool isDiamond) {
    if (isSameItem) {
        curEarnings = nextVal - curVal;
        curAddVal = nextVal;
    } else {
        curEarnings = curVal;
        curAddVal = nextVal - curVal;
    }
    if (isDiamond != isDiamondUp) {
        isDiamondUp = isDiamond;
        SetSprite(costIcon, isDiamond ? kDiamondIcon : kCashIcon, true);
        CurrencyLook(isDiamond);
    }
}

void GoodsProperty::SetOxygenDataRender(int curVal, int nextVal, bool isSameItem) {
    if (isSameItem) {
        curOxygenVal = nextVal - curVal;
        addUpOxygenVal = nextVal;
    } else {
        curOxygenVal = curVal;
        addUpOxygenVal = nextVal - curVal;
    }
}

void GoodsProperty::NextUpData(float price, GoodsAttribute* tile) {
    if (!tile || !tile->goodsUpData) return;
    SetSprite(goodsIcon, tile->goodsName, false);
    std::string shown;
    if (isDiamondUp) {
        nextUpCostVal = price;
        shown = NumberFormat::Custom(price, "0,0.##");
    } else {
        nextUpCostVal = GlobalDataManater::Instance().GetCardValue(std::to_string(GetAreaId()), price, CurMapId(), {2});
        shown = NumberFormat::Custom(nextUpCostVal, nextUpCostVal > 10 ? "0,0.##" : "#,0.##");
    }
    if (engine::Text* t = costText.Get()) t->text = shown;
    if (engine::Text* t = oxygenText.Get()) {
        t->text = std::to_string(curOxygenVal);
        if (!tile->isMaxVal) t->text += "+<color=#fc4716>" + std::to_string(addUpOxygenVal) + "</color>";
    }
    if (engine::Text* t = selectLevelText.Get()) t->text = "LV." + std::to_string(tile->goodsUpData->level);
    CurrentAndNextEarningsUIText(tile->isMaxVal);
    RebuildCostRow();
}

void GoodsProperty::CurrentAndNextEarningsUIText(bool isMax) {
    engine::Text* t = earningsText.Get();
    if (!t) return;
    t->text = NumberFormat::General(curEarnings);
    if (isMax) return;
    t->text += curAddVal >= 0 ? "+<color=#089F7F>" : "<color=#089F7F>";
    t->text += NumberFormat::Custom(curAddVal, curAddVal < 1000 ? "0.0" : "0,0.0");
    t->text += "</color>";
}

void GoodsProperty::RebuildCostRow() {
    if (engine::RectTransform* row = costRow.Get()) engine::Layout::RebuildNow(*row);
}

void GoodsProperty::LevelUpButtonAction(bool enable) {
    if (enable == isLevelUp) return;
    isLevelUp = enable;
    if (engine::Image* i = levelUpImage.Get()) i->raycastTarget = enable;
    // A disabled button takes no taps, whoever taps it.
    if (engine::Button* b = levelUpButton.Get()) b->interactable = enable;
    if (engine::Text* t = levelUpText.Get()) t->color = enable ? kButtonTextOn : kButtonTextOff;
    if (engine::Outline* o = levelUpOutline.Get()) o->SetEnabled(enable);
    if (enable) {
        CurrencyLook(isDiamondUp);
    } else if (engine::Image* i = levelUpImage.Get()) {
        const ServiceUpManage* hud = ServiceUpManage::instance.Get();
        if (hud) i->sprite = hud->GetCurSprite(kDisabledButton);
    }
    SetActive(oxygenLackMarker, OxygenShort(addUpOxygenVal));
}

void GoodsProperty::UpFinishIsActive(bool isMax) {
    SetActive(upFinishMarker, isMax);
    if (engine::Button* b = levelUpButton.Get()) b->gameObject().SetActive(!isMax);
    if (isMax) SetActive(oxygenLackMarker, false);
    if (upFinishKnown_ && upFinishShown_ == isMax) return;
    upFinishKnown_ = true;
    upFinishShown_ = isMax;
    RebuildCostRow();
}

void GoodsProperty::SetSelectGoodsNameAndDescribe(const std::string& name, const std::string& describe) {
    if (engine::Text* t = goodsNameText.Get()) t->text = name;
    if (engine::Text* t = goodsDescribeText.Get()) t->text = describe;
}

void GoodsProperty::SetPromptProductionIcoActive(int productPower) { SetActive(promptProductionButton, productPower > 0); }

void GoodsProperty::AddLevelEffectInit() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) return;
    auto container = [&](size_t i) -> engine::RectTransform* {
        return i < uiRenderData.size() ? uiRenderData[i].Get() : nullptr;
    };
    if (uiType_ == 5) {
        if (engine::RectTransform* c = container(3)) hud->UiFlourishEffectAnimInit(c->transform(), effectPos.x, effectPos.y);
        return;
    }
    if (engine::RectTransform* c = container(0)) hud->UiFlourishEffectAnimInit(c->transform(), effectPos.x, effectPos.y);
    if (addUpOxygenVal > 0)
        if (engine::RectTransform* c = container(3))
            hud->UiFlourishEffectAnimInit(c->transform(), effectPos.x + oxygenEffectOffset.x,
                                          effectPos.y + oxygenEffectOffset.y);
}

void GoodsProperty::AreaAttributeUiTypeRender() {
    // The summary's texts are laid out again; the layouts' own texts come with the panel's
    // summary.
    if (engine::RectTransform* s = summaryLayout.Get()) engine::Layout::RebuildNow(*s);
}
