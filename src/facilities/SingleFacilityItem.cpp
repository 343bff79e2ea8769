/*
 * Shows one kind of area in the construction list and keeps its build button in step with the
 * player's cash and power. SetDataInit has to run before Start: it finds the area records, works
 * out the figures and settles isBuild, by which Start chooses between the done mark and a
 * clickable button. From then on Update compares price and power need with the HUD's values every
 * frame. Both buttons lead to OnClickUpdate, which moves the view and, for the build button, opens
 * the construction page. The records belong to the HUD's shared map, so totals written here are
 * seen by its other users.
 */
#include "facilities/SingleFacilityItem.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/NumberFormat.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "facilities/FacilitiesManagement.h"
#include "hud/AreaEmployeeAttribute.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "staff/EmployeeInformationItem.h"
#include "world/DataManager.h"
#include "world/ModelManager.h"
#include "world/RegionBuildType.h"

ENGINE_COMPONENT(SingleFacilityItem, FIELD(icon), FIELD(doneMark), FIELD(buildButton), FIELD(rowButton), FIELD(titleText),
                 FIELD(priceText), FIELD(powerText), FIELD(countText), FIELD(describeText), FIELD(powerShortage),
                 FIELD(powerLine), FIELD(nameAndCount), FIELD(outlineBorder), FIELD(greyBackground),
                 FIELD(buildButtonOutline));

namespace {

using Tables = Manager::ExcelDataHelper;

engine::Color Rgba(int r, int g, int b, int a) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

// Numbered("vip_room", 2) gives "vip_room_2", the form used for records, layout entries and
// regions alike.
std::string Numbered(const std::string& kind, int number) { return kind + "_" + std::to_string(number); }

void SetActive(engine::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

std::shared_ptr<AreaEmployeeAttribute> SingleFacilityItem::RecordOf(const std::string& name) const {
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!hud) return nullptr;
    // The record of that very area first, then one of the kind's numbered areas: a look-up by
    // containment alone would give "room_1" the record of "double_room_1".
    if (const auto* exact = hud->areaEmployeeAttribute.get(name); exact && *exact) return *exact;
    // The first numbered area in the map's order stands for its kind, which is enough for the
    // shared name, icon and description.
    for (const auto& [key, record] : hud->areaEmployeeAttribute)
        if (record && ServiceUpManage::AreaGroupName(record->areaName) == name) return record;
    return hud->GetMatchingAreaEmployeeAttribute(name, false);
}

void SingleFacilityItem::SetDataInit(ServiceUpManage* uiManage, BuildAction balkAction, const PageData& pageDataScr,
                                     std::shared_ptr<engine::SpriteAtlas> spriteAtlas,
                                     engine::Ref<EmployeeInformationItem> selfEmployeeItem) {
    serviceUpManage = uiManage;
    curEmployeeItem = std::move(selfEmployeeItem);
    callBalkAction = std::move(balkAction);
    curPageData = pageDataScr;
    atlas_ = std::move(spriteAtlas);
    buildSum = curPageData.buildSum;
    needBuildMax = curPageData.buildMaxSum;
    // The label shares an object with the outline, and the click image shares one with the button,
    // so both are derived from those references and need no fields of their own.
    if (engine::Outline* outline = buildButtonOutline.Get()) buildText = outline->gameObject().GetComponent<engine::Text>();
    if (engine::Button* button = buildButton.Get()) buildButtonImg = button->gameObject().GetComponent<engine::Image>();

    curName = curPageData.areaName;
    std::shared_ptr<AreaEmployeeAttribute> kind = RecordOf(curName);
    if (kind) {
        if (engine::Image* image = icon.Get()) {
            image->sprite = atlas_ ? atlas_->GetSprite(kind->areaIcon) : std::nullopt;
            if (!image->sprite && !kind->areaIcon.empty())
                engine::Log::Warning("SingleFacilityItem: no sprite " + kind->areaIcon + " for " + curName);
        }
        if (engine::Text* t = titleText.Get()) t->text = kind->areaNameText;
        if (engine::Text* t = describeText.Get()) t->text = kind->areaDescribe;
    } else {
        engine::Log::Warning("SingleFacilityItem: no area record for " + curName + "; its figures read as 0");
    }
    engine::Log::Info("777777777777当前修建页面的区域名为：" + curName + "   当前已经修建了：" + std::to_string(buildSum));

    std::shared_ptr<AreaEmployeeAttribute> next;
    // A kind with a single area goes by its bare name; any other count uses numbered names
    // starting at 1.
    if (needBuildMax == 1) {
        engine::Log::Info("00000000000当前建造的下个建筑名为：" + curName);
        next = kind;
        if (next) AllConsumeOxygen(*next, curName);
    } else {
        // With 2 of 4 built the row describes number 3; with all 4 built it stays at number 4, so
        // the number never exceeds the maximum.
        const int number = buildSum < needBuildMax ? buildSum + 1 : needBuildMax;
        engine::Log::Info(std::string(buildSum < needBuildMax ? "1111111111111111" : "2222222222222") +
                          "当前建造的下个建筑名为：" + curName + "_" + std::to_string(number));
        next = RecordOf(Numbered(curName, number));
        // The totals of all the kind's areas are refreshed, and this has to happen before
        // goodsConsumeOxygen is read from the next one below.
        for (int i = 1; i <= needBuildMax; ++i)
            if (std::shared_ptr<AreaEmployeeAttribute> instance = RecordOf(Numbered(curName, i)))
                AllConsumeOxygen(*instance, Numbered(curName, i));
    }

    if (next) {
        needOxygenVal = next->consumeOxygen;
        // The price is what GetCardValue returns, not the raw buildPrice; the same figure is
        // displayed and compared with the cash.
        askGreenBackSum = GlobalDataManater::Instance().GetCardValue(std::to_string(next->id),
                                                                     static_cast<float>(next->buildPrice), {9});
        goodsAddOxygen = next->goodsConsumeOxygen;
    }
    SetNeedOxygenVal();

    // Three outcomes: a built-out row sets isBuild, which also switches off the per-frame check;
    // an affordable one sets isBuildButton; the rest turns grey and takes no clicks until
    // BuildButtonUpdate finds enough of both.
    if (buildSum >= needBuildMax) {
        isBuild = true;
    } else if (CashSuffices() && PowerSuffices()) {
        isBuildButton = true;
        BuildStateGray(false);
    } else {
        SetButtonTakesClicks(false);
        BuildStateGray(true);
        if (ServiceUpManage* hud = serviceUpManage.Get())
            engine::Log::Info("当前氧气：" + std::to_string(static_cast<int>(hud->curOxygenVal) + needOxygenVal + goodsAddOxygen) +
                              "    最大氧气：" + std::to_string(static_cast<int>(hud->oxygenMaxSum)));
        // A lack of cash alone only greys the button; the marker is kept for power.
        if (!PowerSuffices()) ShowPowerShortage();
    }
    if (engine::Text* t = priceText.Get()) t->text = NumberFormat::Custom(askGreenBackSum, "0,0.##");
    GoodsRender();
}

// Writes its sums into the record. The power total restarts from zero on every call, so repeated
// calls do not pile up, while earnings and service time are left alone once earnings are above
// zero. An area absent from the layout keeps its record unchanged.
void SingleFacilityItem::AllConsumeOxygen(AreaEmployeeAttribute& record, const std::string& regionName) const {
    std::shared_ptr<MapDetails> layout = DataManager::Instance().MapDetails;
    const ItemDetailsList* items = layout ? layout->MapItemDetails.get(regionName) : nullptr;
    if (!items) return;
    auto& tables = Tables::Instance();
    // Taken before the loop, since it decides for the whole pass whether profits are added up. An
    // area whose earnings came to 0 is worked out again next time.
    const bool computed = record.curEarnings > 0;
    record.goodsConsumeOxygen = 0;
    double earnings = 0, serviceTime = 0;
    for (const auto& item : *items) {
        // Items at level 0 or below add neither power use nor profit.
        if (!item || item->ModelLevel <= 0) continue;
        const std::string itemId = std::to_string(item->ItemID);
        const RowData* figures = tables.GetRow("SceneAreaItemLvNum", "item_id", itemId);
        const int consume = ExtensionString::ToInt(tables.GetValue(figures, "consume_total"));
        record.goodsConsumeOxygen += consume;
        engine::Log::Info("区域名为：" + regionName + "    当前耗氧量：" + std::to_string(consume) +
                          "   当前物品ID：" + itemId + "   总物品耗氧量：" + std::to_string(record.goodsConsumeOxygen));
        if (computed) continue;
        // The profit's meaning is two tables away: the item id leads to a model row, its list_id
        // to the SceneAreaItem row, and that row holds profit_type.
        const RowData* model = tables.GetRow("SceneAreaItemLvModel", "item_id", itemId);
        const std::string listId = tables.GetValue(model, "list_id");
        const RowData* kind = listId.empty() ? nullptr : tables.GetRow("SceneAreaItem", "list_id", listId);
        const std::string profitType = tables.GetValue(kind, "profit_type");
        const double profit = ExtensionString::ToDouble(tables.GetValue(figures, "profit"));
        // Type 3 adds the profit to the service time and type 1 to the earnings; other types count
        // for neither. Two type 1 items with 5 and 7 and a type 3 item with 2 give earnings of 12
        // and a time of 2.
        if (profitType == "3") {
            serviceTime += profit;
            engine::Log::Info("提升 缩短时间为：" + NumberFormat::General(static_cast<float>(serviceTime)));
        } else if (profitType == "1") {
            earnings += profit;
        }
    }
    if (computed) return;
    record.curAreaTime = serviceTime;
    record.curEarnings = earnings;
}

void SingleFacilityItem::SetNeedOxygenVal() {
    // The area's own need plus that of its items. A sum of zero or less hides the whole power
    // line, and nothing in this class shows it again.
    const int sum = needOxygenVal + goodsAddOxygen;
    if (engine::Text* t = powerText.Get()) t->text = std::to_string(sum);
    if (sum <= 0)
        if (engine::RectTransform* line = powerLine.Get()) line->gameObject().SetActive(false);
}

void SingleFacilityItem::GoodsRender() {
    if (engine::Text* t = countText.Get()) t->text = std::to_string(buildSum) + "/" + std::to_string(needBuildMax);
}

// Changes the looks only. Whether clicks arrive is decided by SetButtonTakesClicks, so a change of
// state needs both calls.
void SingleFacilityItem::BuildStateGray(bool isGray) {
    SetActive(greyBackground.Get(), isGray);
    if (engine::Outline* outline = buildButtonOutline.Get()) outline->SetEnabled(!isGray);
    if (engine::Text* t = buildText.Get()) t->color = isGray ? Rgba(62, 75, 112, 255) : Rgba(255, 255, 255, 255);
}

void SingleFacilityItem::SetOutlineBorderIcoActive(bool on) {
    outlined_ = on;
    SetActive(outlineBorder.Get(), on);
}

// Both HUD values are cut to whole numbers before they are compared: with a maximum of 100.9, a
// current use of 90.7 and a need of 10, the test is 100 >= 90 + 10 and passes. Without a HUD the
// answer is no, so the row stays grey.
bool SingleFacilityItem::PowerSuffices() const {
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!hud) return false;
    return static_cast<int>(hud->oxygenMaxSum) >= static_cast<int>(hud->curOxygenVal) + goodsAddOxygen + needOxygenVal;
}

// Cash equal to the price is enough.
bool SingleFacilityItem::CashSuffices() const {
    ServiceUpManage* hud = serviceUpManage.Get();
    return hud && askGreenBackSum <= hud->curGreenBackSum;
}

// Works on the image as a pointer target; the button object stays active and keeps its listener,
// so nothing has to be added again when clicks return.
void SingleFacilityItem::SetButtonTakesClicks(bool on) {
    if (engine::Image* image = buildButtonImg.Get()) image->raycastTarget = on;
}

// The marker takes the place of the description, which is hidden along with it.
void SingleFacilityItem::ShowPowerShortage() {
    SetActive(powerShortage.Get(), true);
    if (engine::Text* t = describeText.Get()) t->gameObject().SetActive(false);
}

// Runs every frame but changes widgets only when the state turns, with isBuildButton remembering
// the last one. At a price of 500, cash falling from 600 to 400 greys the button once; the
// following frames reach only the marker test at the end.
void SingleFacilityItem::BuildButtonUpdate() {
    if (isBuild) return;
    const bool power = PowerSuffices();
    const bool cash = CashSuffices();
    if (isBuildButton) {
        if (cash && power) return;
        isBuildButton = false;
        SetButtonTakesClicks(false);
        BuildStateGray(true);
        if (!power) ShowPowerShortage();
        return;
    }
    if (cash && power) {
        isBuildButton = true;
        if (engine::Image* image = buildButtonImg.Get()) image->material = nullptr;
        SetButtonTakesClicks(true);
        BuildStateGray(false);
        return;
    }
    // Once shown, the shortage marker stays until the row is made again.
    engine::SceneObject* marker = powerShortage.Get();
    // A row that was grey for lack of cash may run out of power later. Testing ActiveSelf avoids
    // showing the marker anew each frame.
    if (!power && marker && !marker->ActiveSelf()) ShowPowerShortage();
}

void SingleFacilityItem::Start() {
    // The listeners capture a reference, not the bare pointer, and do nothing if the row is gone
    // when the click comes.
    engine::Ref<SingleFacilityItem> self(this);
    if (isBuild) {
        SetActive(doneMark.Get(), true);
        if (engine::Button* button = buildButton.Get()) button->gameObject().SetActive(false);
    } else if (engine::Button* button = buildButton.Get()) {
        button->gameObject().SetActive(true);
        SetActive(doneMark.Get(), false);
        // The object's name is handed to OnClickUpdate, which tells the two buttons apart by it.
        const std::string name = button->gameObject().Name();
        buildListener_ = button->onClick.AddListener([self, name] {
            if (SingleFacilityItem* row = self.Get()) row->OnClickUpdate(name);
        });
    }
    if (engine::Button* row = rowButton.Get()) {
        const std::string name = row->gameObject().Name();
        rowListener_ = row->onClick.AddListener([self, name] {
            if (SingleFacilityItem* item = self.Get()) item->OnClickUpdate(name);
        });
    }
    // The texts set in SetDataInit can change the widths, so the line is laid out again at once.
    if (engine::RectTransform* line = powerLine.Get()) engine::Layout::RebuildNow(*line);
}

void SingleFacilityItem::Update() { BuildButtonUpdate(); }

void SingleFacilityItem::OnDestroy() {
    if (engine::Button* button = buildButton.Get(); button && buildListener_ >= 0) button->onClick.RemoveListener(buildListener_);
    if (engine::Button* row = rowButton.Get(); row && rowListener_ >= 0) row->onClick.RemoveListener(rowListener_);
    buildListener_ = rowListener_ = -1;
    callBalkAction = nullptr;
}

// Picks the area to build by asking the saved state for each region, not by counting from
// buildSum: if only vip_room_1 and vip_room_3 have regions, the answer is vip_room_2. When all
// have one, the last name is returned. An empty result means a finished single kind or a maximum
// of zero or less.
std::string SingleFacilityItem::TargetName() const {
    if (needBuildMax == 1) return isBuild ? std::string() : curName;
    if (needBuildMax <= 0) return {};
    GlobalDataManater& state = GlobalDataManater::Instance();
    for (int i = 1; i <= needBuildMax; ++i)
        if (!state.GetRegion(Numbered(curName, i))) return Numbered(curName, i);
    return Numbered(curName, needBuildMax);
}

std::string SingleFacilityItem::GotoNamedPlace() {
    const std::string target = TargetName();
    // A built-out single kind still brings its area into view.
    const std::string look = needBuildMax == 1 ? curName : target;
    if (ServiceUpManage* hud = serviceUpManage.Get(); hud && !look.empty()) hud->ToDesignatedArea(look);
    // The caller gets the build target, not the place looked at: for a finished single kind the
    // view moves but the result is empty.
    return target;
}

void SingleFacilityItem::OnClickUpdate(const std::string& buttonName) {
    engine::Log::Info("当前区域名：" + buttonName);
    const std::string target = GotoNamedPlace();
    // A click on the row itself stops here, having only moved the view.
    if (buttonName == kRowName) return;
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!hud) {
        engine::Log::Warning("SingleFacilityItem: no controller to open the construction page of " + target);
        return;
    }
    if (target.empty()) {
        engine::Log::Warning("SingleFacilityItem: " + curName + " has nothing left to build");
        return;
    }
    engine::SceneObject* roof = nullptr;
    // The model manager is asked first, then the scene by a name such as "vip_room_2|Building". If
    // neither has the roof, the page still opens, with an empty reference.
    if (ModelManager* models = ModelManager::Instance.Get())
        roof = models->GetRegionBuildTypeSceneNode(target, RegionBuildType::Building);
    if (!roof) roof = engine::SceneObject::Find(target + "|Building");
    if (!roof) engine::Log::Warning("SingleFacilityItem: no roof node " + target + "|Building for the construction page");
    hud->CreateBuildingOrBuildPage(target, true, engine::Ref<engine::SceneObject>(roof));
    if (UiMainInterface* view = hud->uiMainInterface.Get()) view->SelectMapSetCanvas(false);
    // The window closes only on this path; a row click or one of the early returns above leaves it
    // open.
    if (FacilitiesManagement* window = facilitiesManagement.Get()) engine::SceneObject::Destroy(&window->gameObject());
}
