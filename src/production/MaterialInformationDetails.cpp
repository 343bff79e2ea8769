/*
 * Fills the popup for one material from the tables and the HUD, then takes the player to where
 * that material is made or ordered. SetData stores the id and type and picks the page; for a
 * product it hands over to FillProduct, which reads the recipe and asks EstimateFacilityIsUnlock
 * for the power behind the production time. GoToOnClick works from the id, type and region that
 * these calls left behind, so SetData has to run before a click can lead anywhere useful.
 */
#include "production/MaterialInformationDetails.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Layout.h"
#include "hud/ServiceUpManage.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/DataManager.h"

ENGINE_COMPONENT(MaterialInformationDetails, FIELD(itemDetailsRt), FIELD(curIco), FIELD(curNameTex), FIELD(describeTex),
                 FIELD(repertoryValText), FIELD(speedValText), FIELD(productiveBut), FIELD(buildingBut), FIELD(typePage),
                 FIELD(renderType));

namespace {

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

std::string Cell(const std::string& table, const std::string& id, const std::string& column) {
    return Tables().GetValue(table, id, column);
}

void SetText(const engine::Ref<engine::Text>& ref, const std::string& value) {
    if (engine::Text* t = ref.Get()) t->text = value;
}

void SetShown(const engine::Ref<engine::RectTransform>& ref, bool shown) {
    if (engine::RectTransform* rt = ref.Get()) rt->gameObject().SetActive(shown);
}

// A list shorter than expected gives null, the same as an empty reference, so callers need just
// one test.
engine::RectTransform* At(const std::vector<engine::Ref<engine::RectTransform>>& list, size_t i) {
    return i < list.size() ? list[i].Get() : nullptr;
}

engine::SceneObject* ChildObject(engine::SceneObject& o, int i) {
    engine::Transform* t = i < o.transform().ChildCount() ? o.transform().GetChild(i) : nullptr;
    return t ? &t->gameObject() : nullptr;
}

// No HUD or an empty name gives no sprite; the caller then assigns that, which also removes the
// picture of the material shown before.
std::optional<engine::Sprite> Sprite(const ServiceUpManage* hud, const std::string& name) {
    return hud && !name.empty() ? hud->GetCurSprite(name) : std::nullopt;
}

// An empty cell and "0" both mean a recipe without inputs.
bool HasInputs(const std::string& list) { return !list.empty() && list != "0"; }

}  // namespace

void MaterialInformationDetails::Start() {
    engine::Ref<MaterialInformationDetails> self(this);
    // A missing button still pushes -1, which keeps listeners_[0] with productiveBut and
    // listeners_[1] with buildingBut; OnDestroy pairs them by that order.
    for (const engine::Ref<engine::Button>* ref : {&productiveBut, &buildingBut}) {
        engine::Button* b = ref->Get();
        listeners_.push_back(b ? b->onClick.AddListener([self] {
            if (MaterialInformationDetails* popup = self.Get()) popup->GoToOnClick();
        })
                               : -1);
    }
}

void MaterialInformationDetails::OnDestroy() {
    const engine::Ref<engine::Button>* buttons[] = {&productiveBut, &buildingBut};
    // The bound on listeners_ makes this a no-op when Start has not run.
    for (size_t i = 0; i < listeners_.size() && i < 2; ++i)
        if (engine::Button* b = buttons[i]->Get(); b && listeners_[i] >= 0) b->onClick.RemoveListener(listeners_[i]);
    listeners_.clear();
}

// An index outside the list matches no page, so -1 hides them all.
void MaterialInformationDetails::SetPage(int shown) {
    for (size_t i = 0; i < typePage.size(); ++i) SetShown(typePage[i], static_cast<int>(i) == shown);
}

void MaterialInformationDetails::SetData(const std::string& itemId) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) engine::Log::Error("MaterialInformationDetails: no HUD for the texts, sprites and stock of " + itemId);
    curItemId = itemId;
    // A missing row is only logged; the fill goes on with what the lookups return.
    if (!Tables().GetRow("Material", itemId)) engine::Log::Error("MaterialInformationDetails: no material " + itemId);
    curType = ExtensionString::ToInt(Cell("Material", itemId, "type"));
    SetShown(itemDetailsRt, true);
    // One key serves both texts: the name uses it without a prefix, the description with "desc_".
    const std::string textKey = Cell("MaterialFacade", itemId, "string");
    SetText(curNameTex, hud ? hud->GetLanguageMaterialsText(textKey, "") : std::string());
    if (curType == 1) {
        SetPage(0);
        FillProduct();
    } else {
        SetPage(1);
        SetText(describeTex, hud ? hud->GetLanguageMaterialsText(textKey, "desc_") : std::string());
    }
    if (engine::Image* icon = curIco.Get()) icon->sprite = Sprite(hud, Cell("MaterialFacade", itemId, "icon_normal"));
}

void MaterialInformationDetails::FillProduct() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    auto& tables = Tables();
    const RowData* recipe = tables.GetRow("SceneProductRecipe", "product", curItemId);
    if (!recipe) engine::Log::Error("MaterialInformationDetails: no recipe makes the product " + curItemId);
    const std::string inputs = tables.GetValue(recipe, "need_material_list");
    engine::RectTransform* cash = At(renderType, 0);
    engine::RectTransform* list = At(renderType, 1);
    if (!HasInputs(inputs)) {
        if (cash) cash->gameObject().SetActive(true);
        if (list) list->gameObject().SetActive(false);
        engine::SceneObject* price = cash ? ChildObject(cash->gameObject(), 1) : nullptr;
        if (engine::Text* t = price ? price->GetComponent<engine::Text>() : nullptr)
            t->text = tables.GetValue(recipe, "need_money");
    } else {
        // The two lists are parallel: inputs "12#15" with counts "3#1" show material 12 with ×3
        // and material 15 with ×1.
        const auto ids = ExtensionString::ToStrArray2(inputs, '#');
        const auto counts = ExtensionString::ToStrArray2(tables.GetValue(recipe, "need_count_list"), '#');
        if (list) list->gameObject().SetActive(true);
        if (cash) cash->gameObject().SetActive(false);
        const int positions = list ? list->transform().ChildCount() : 0;
        // Surplus inputs are logged and left out: four inputs for three positions show the first
        // three.
        if (static_cast<int>(ids.size()) > positions)
            engine::Log::Error("MaterialInformationDetails: the recipe of " + curItemId + " has " +
                               std::to_string(ids.size()) + " inputs for " + std::to_string(positions) + " positions");
        // The loop runs over the positions, not the inputs, so those a longer recipe used before
        // are hidden again.
        for (int i = 0; i < positions; ++i) {
            engine::SceneObject* position = ChildObject(list->gameObject(), i);
            const bool used = i < static_cast<int>(ids.size());
            position->SetActive(used);
            if (!used) continue;
            if (engine::SceneObject* ico = ChildObject(*position, 0))
                if (auto* image = ico->GetComponent<engine::Image>())
                    image->sprite = Sprite(hud, Cell("MaterialFacade", ids[i], "icon_normal"));
            // When the count list is shorter than the inputs, the text is a bare "×".
            if (engine::SceneObject* count = ChildObject(*position, 1))
                if (auto* text = count->GetComponent<engine::Text>())
                    text->text = "×" + (i < static_cast<int>(counts.size()) ? counts[i] : std::string());
        }
        // Switching positions on and off changes what the list has to arrange, so its layout is
        // rebuilt at once.
        if (list) engine::Layout::RebuildNow(*list);
    }
    SetText(repertoryValText, hud ? hud->GetMaterialSum(curItemId) : std::string("0"));
    // The recipe's area is an id into SceneArea, whose area_id cell is the region name. That name
    // finds the placed items below and is the target of the go-to button.
    const std::string areaId = tables.GetValue(recipe, "area");
    areaName = Cell("SceneArea", areaId, "area_id");
    const int needPower = ExtensionString::ToInt(tables.GetValue(recipe, "need_power"));
    const int power = EstimateFacilityIsUnlock(ExtensionString::ToInt(tables.GetValue(recipe, "area_item")),
                                               ExtensionString::ToInt(areaId), areaName);
    if (power == 0) engine::Log::Info("MaterialInformationDetails: the facility of " + curItemId + " produces nothing");
    // The division drops the remainder: a need of 100 at power 30 shows "3s". A power of 0 would
    // divide by zero, so it shows "0s" instead.
    SetText(speedValText, std::to_string(power == 0 ? 0 : needPower / power) + "s");
}

// Walks the region's placed items in order and returns the power of the first whose record carries
// the facility id. The result can be 0 when the record says so, which the caller has to handle
// before dividing.
int MaterialInformationDetails::EstimateFacilityIsUnlock(int itemId, int areaId, const std::string& regionName) {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    std::shared_ptr<::MapDetails> layout = DataManager::Instance().MapDetails;
    const ItemDetailsList* items = layout ? layout->MapItemDetails.get(regionName) : nullptr;
    if (!items) {
        engine::Log::Info("MaterialInformationDetails: the region " + regionName + " has no placed items");
        // With a power of 1 the popup shows the recipe's need_power unchanged as its seconds; the
        // other fallbacks here do the same.
        return 1;
    }
    if (!hud) return 1;
    for (size_t a = 0; a < items->size(); ++a) {
        const auto& item = (*items)[a];
        // Empty entries are skipped but still counted, because the index is the slot number that
        // the record is looked up by.
        if (!item) continue;
        const int slot = static_cast<int>(a);
        // The record is asked for by region and slot and by a combined number: slot 7 of area 3
        // gives a key ending in "|7" and the number 307.
        std::shared_ptr<GoodsUpAttribute> record = hud->CompareGoodsUpAttribute(
            regionName + "|" + std::to_string(slot), item->ModelType, item->ItemID, areaId * 100 + slot);
        if (record && record->facilitiesId == itemId) return record->productPower;
    }
    return 1;
}

// Only visibility changes; the stored material stays, and the next SetData shows the panel and a
// page again.
void MaterialInformationDetails::ShadeHidle() {
    SetShown(itemDetailsRt, false);
    SetPage(-1);
}

void MaterialInformationDetails::GoToOnClick() {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) {
        engine::Log::Error("MaterialInformationDetails: no HUD to go to " + curItemId);
        return;
    }
    hud->AudioButtonPlay();
    // The holder is the page around the popup, so destroying it closes both. Without a parent
    // nothing is destroyed, but the navigation still happens.
    engine::SceneObject* holder = gameObject().ParentObject();
    if (curType == 1) {
        hud->CanvasRecover();
        hud->PositionAreaGoto(areaName, -1);
        if (holder) engine::SceneObject::Destroy(holder);
        if (isOrderInterface) {
            // The jump is written through a reference into the HUD's own record, so it outlasts
            // the page being closed. It is set just for popups opened from the order board.
            OrderJumpToManufacture& jump = hud->CurOrderJumpToManufacture();
            jump.isJumpTo = true;
            jump.productId = curItemId;
        }
    } else {
        hud->OrderInterfaceInit(curItemId);
        if (holder) engine::SceneObject::Destroy(holder);
    }
    // Both branches end here, so during the tutorial the event fires whichever way the player was
    // sent.
    if (Tutorial::TutorialManager::IsTutorial) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialCloseUI);
}
