/*
 * Builds the stock rows from the current map and carries the player from a row to a sale or to the
 * material's source. Start makes the rows once; a tap then reaches GoodsItemOnClick, which fills
 * the one sell dialog shared by all rows. After a sale, SellFinishReturn reads the new count from
 * the map and hands it to both the row and the dialog. GoToObtain ends the window: its routine
 * waits briefly, destroys the window and has the HUD open the destination. The HUD is looked up
 * anew on each use and may be absent.
 */
#include "production/WarehouseInterface.h"

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GlobalDataManater.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "hud/PageParts.h"
#include "hud/ServiceUpManage.h"
#include "hud/UiMainInterface.h"
#include "production/WarehouseGoodsItem.h"
#include "production/WarehouseSalesInterface.h"
#include "startup/assets/AssetManager.h"
#include "world/CameraController.h"
#include "world/MapData.h"

ENGINE_COMPONENT(WarehouseInterface, FIELD(exitButton), FIELD(manufacturedBut), FIELD(buildingBut), FIELD(pageItem),
                 FIELD(contentRt), FIELD(pageItemIco), FIELD(nameTex), FIELD(icoRt));

namespace {

using pageparts::At;

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

// A template made under parent with the component its root must hold; nothing (and a log
// line) when the template or the component is missing.
template <class T>
T* Make(const std::string& templateName, engine::Transform* parent) {
    engine::SceneObject* made = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath(templateName));
    T* component = made ? made->GetComponent<T>() : nullptr;
    if (!component) {
        // An object without the expected component is destroyed here, since the caller gets only
        // null and could not clean it up.
        if (made) engine::SceneObject::Destroy(made);
        engine::Log::Error("WarehouseInterface: no template " + templateName + " with its component");
        return nullptr;
    }
    if (parent) made->transform().SetParent(parent, false);
    return component;
}

// Hides the content while the owner's own object stays active, so the window can still run its
// go-to routine after it has disappeared from view.
void HideFirstChild(engine::Component* owner) {
    if (!owner || owner->transform().ChildCount() == 0) return;
    owner->transform().GetChild(0)->gameObject().SetActive(false);
}

// The window hid the lower menus when it opened; the HUD shows them again only when it closes
// the window itself, and the pages a go-to opens leave them as they find them.
void ShowLowerMenus(ServiceUpManage& hud) {
    if (UiMainInterface* view = hud.GetUiMainInterface()) view->SetLowerUiState(true);
}

constexpr engine::Color kTabNameOff{104 / 255.f, 141 / 255.f, 206 / 255.f, 1};

}  // namespace

void WarehouseInterface::Start() {
    engine::Ref<WarehouseInterface> self(this);
    // The position in this array is the tab index given to SelectOnClick, so it must follow the
    // order of the per-tab vectors: 0 for products, 1 for the rest.
    const engine::Ref<engine::Button>* tabs[] = {&manufacturedBut, &buildingBut};
    for (int i = 0; i < 2; ++i)
        if (engine::Button* b = tabs[i]->Get())
            tabListeners_.emplace_back(*tabs[i], b->onClick.AddListener([self, i] {
                if (WarehouseInterface* window = self.Get()) window->SelectOnClick(i);
            }));
    CreateGoodsItems();
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (UiMainInterface* view = hud ? hud->GetUiMainInterface() : nullptr) view->SetLowerUiState(false);
}

void WarehouseInterface::OnDestroy() {
    for (auto& [ref, id] : tabListeners_)
        if (engine::Button* b = ref.Get()) b->onClick.RemoveListener(id);
    tabListeners_.clear();
    // CreateNextOnClick keeps no listener id, so the exit button's listeners can only be removed
    // all together.
    if (engine::Button* b = exitButton.Get()) b->onClick.RemoveAllListeners();
}

// Listeners add up: a second call makes the button run both callbacks.
void WarehouseInterface::CreateNextOnClick(std::function<void()> callback) {
    if (engine::Button* b = exitButton.Get()) b->onClick.AddListener(std::move(callback));
}

std::string WarehouseInterface::GetLanguageMaterialsText(const std::string& titleName, const std::string& fields) const {
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    return hud ? hud->GetLanguageMaterialsText(titleName, fields) : std::string();
}

void WarehouseInterface::CreateGoodsItems() {
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    if (!map) {
        engine::Log::Error("WarehouseInterface: no current map to list the stock of");
        return;
    }
    auto& tables = Tables();
    for (const auto& [id, entry] : map->MaterialDic) {
        // The owned count is the second field of the entry: "3|12" splits into "3" and "12" and
        // gives a sum of 12. An entry with fewer than two fields is logged and gets no row.
        const std::vector<std::string> parts = ExtensionString::ToStrArray2(entry, '|');
        if (parts.size() < 2) {
            engine::Log::Error("WarehouseInterface: the stock entry of " + id + " has no owned count: " + entry);
            continue;
        }
        const int sum = ExtensionString::ToInt(parts[1]);
        if (sum <= 0) continue;
        // Missing table rows are only logged; the material is still listed, with whatever the
        // lookups below return.
        if (!tables.GetRow("Material", id)) engine::Log::Error("WarehouseInterface: no \"Material\" row for " + id);
        if (!tables.GetRow("MaterialFacade", id))
            engine::Log::Error("WarehouseInterface: no \"MaterialFacade\" row for " + id);
        const int type = ExtensionString::ToInt(tables.GetValue("Material", id, "type"));
        const int price = ExtensionString::ToInt(tables.GetValue("Material", id, "price"));
        // Type 1 goes under the first tab's content and every other type under the second.
        engine::RectTransform* parent = At(contentRt, type == 1 ? 0 : 1);
        auto* row = Make<WarehouseGoodsItem>("warehouseGoodsItem", parent ? &parent->transform() : nullptr);
        // All rows use the same template, so when one can't be made the loop stops instead of
        // logging the same failure for each material.
        if (!row) return;
        row->SetData(*this, id, type, price, sum, tables.GetValue("MaterialFacade", id, "string"),
                     tables.GetValue("MaterialFacade", id, "icon_normal"));
        goodsItems.emplace_back(row);
    }
}

void WarehouseInterface::SelectOnClick(int i) {
    // Tab 0 counts as selected from the beginning and Start does not call this method, so the
    // template itself must show tab 0 as open. The range check also protects curTween, which has
    // two entries.
    if (i == curOnClickId || i < 0 || i > 1) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (hud) hud->AudioButtonPlay();
    const int old = curOnClickId;
    if (engine::Image* image = At(pageItemIco, old)) {
        image->sprite = hud ? hud->GetCurSprite("qw2_common_btn_007_anniu08") : std::nullopt;
        image->SetNativeSize();
    }
    if (engine::Text* name = At(nameTex, old)) {
        name->color = kTabNameOff;
        name->fontSize = 32;
        name->gameObject().SetActive(false);
    }
    if (engine::RectTransform* icon = At(icoRt, old)) icon->gameObject().SetActive(true);
    // The old page's tween has to stop before the page is flattened, or a tween still running
    // would stretch it again.
    curTween[static_cast<size_t>(old)].Pause();
    // The UI layer neither draws nor hits by scale: a flattened page is also put away.
    if (engine::RectTransform* page = At(pageItem, old)) {
        page->transform().SetLocalScale({1, 0, 1});
        page->gameObject().SetActive(false);
    }

    curOnClickId = i;
    if (engine::RectTransform* page = At(pageItem, i)) {
        page->gameObject().SetActive(true);
        const engine::Vector3 s = page->transform().LocalScale();
        // Only the height is animated, from the 0 left by an earlier deselection up to 1 in 0.3
        // seconds; x and z keep their values. The page is activated first so that the growth can
        // be seen.
        curTween[static_cast<size_t>(i)] = engine::Tweens::Scale(page->transform(), engine::Vector3{s.x, 1, s.z}, 0.3f);
    }
    if (engine::Image* image = At(pageItemIco, i)) {
        image->sprite = hud ? hud->GetCurSprite("qw2_common_btn_007_anniu09") : std::nullopt;
        image->SetNativeSize();
    }
    if (engine::Text* name = At(nameTex, i)) {
        name->color = engine::Color::White();
        name->fontSize = 36;
        name->gameObject().SetActive(true);
    }
    // Name and small icon swap places: the selected tab shows its name without the icon, the other
    // tab its icon without the name.
    if (engine::RectTransform* icon = At(icoRt, i)) icon->gameObject().SetActive(false);
}

void WarehouseInterface::GoodsItemOnClick(WarehouseGoodsItem& row) {
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) hud->AudioButtonPlay();
    WarehouseSalesInterface* dialog = warehouseSalesInterface.Get();
    if (!dialog) {
        // The dialog is made at the first tap and kept for later ones. As a child of the window's
        // root it goes away together with the window.
        dialog = Make<WarehouseSalesInterface>("warehouseSalesInterface", &transform());
        if (!dialog) return;
        warehouseSalesInterface = dialog;
    }
    // A dialog kept from an earlier tap may be inactive, so it is activated before it gets the new
    // row.
    dialog->gameObject().SetActive(true);
    dialog->SetData(row);
}

void WarehouseInterface::SellFinishReturn() {
    WarehouseSalesInterface* dialog = warehouseSalesInterface.Get();
    if (!dialog) {
        engine::Log::Warning("WarehouseInterface: a sale answer without a sell dialog");
        return;
    }
    std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData();
    const std::string* entry = map ? map->MaterialDic.get(dialog->materialsId) : nullptr;
    if (!entry) {
        engine::Log::Info("WarehouseInterface: the sold material " + dialog->materialsId + " is no longer held");
        return;
    }
    const std::vector<std::string> parts = ExtensionString::ToStrArray2(*entry, '|');
    // The count comes from the map, not from subtracting the sold amount: "3|7" gives 7. A
    // malformed entry counts as 0, which makes SetSum hide the row.
    const int sum = parts.size() >= 2 ? ExtensionString::ToInt(parts[1]) : 0;
    if (parts.size() < 2)
        engine::Log::Error("WarehouseInterface: the stock entry of " + dialog->materialsId + " has no owned count: " + *entry);
    if (WarehouseGoodsItem* row = dialog->SaleGoodsItem()) row->SetSum(sum);
    dialog->SetStock(sum);
}

void WarehouseInterface::GoToObtain(const std::string& materialId, int type) {
    // Blocks a second go-to while the routine waits. The flag is set only after the checks below
    // have passed, so a failed lookup leaves the window usable; it is not reset, because the
    // routine destroys the window.
    if (going_) return;
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) {
        engine::Log::Error("WarehouseInterface: no HUD to go to the source of " + materialId);
        return;
    }
    if (type == 1) {
        auto& tables = Tables();
        // The area is found in two steps: the recipe whose "product" is this material names an
        // "area", and that key leads to the "area_id" in SceneArea. An empty result ends the go-to
        // before anything is hidden.
        const RowData* recipe = tables.GetRow("SceneProductRecipe", "product", materialId);
        const std::string areaName = Tables().GetValue("SceneArea", tables.GetValue(recipe, "area"), "area_id");
        if (areaName.empty()) {
            engine::Log::Error("WarehouseInterface: no producing area for the product " + materialId);
            return;
        }
        going_ = true;
        hud->CanvasRecover();
        HideFirstChild(this);
        // The dialog hangs beside the window's first child, not under it, so its content has to be
        // hidden separately.
        HideFirstChild(warehouseSalesInterface.Get());
        StartRoutine(GoToArea(areaName));
    } else {
        going_ = true;
        if (CameraController* cam = CameraController::Instance.Get()) cam->ResetPos();
        hud->CanvasRecover();
        StartRoutine(GoToOrders(materialId));
    }
}

// The name is taken by value because the routine resumes after GoToObtain has returned and its
// local string is gone.
engine::Routine WarehouseInterface::GoToArea(std::string areaName) {
    co_yield engine::WaitRealSeconds{0.3f};
    engine::SceneObject::Destroy(&gameObject());
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) co_return;
    // The menus hidden in Start are brought back before the HUD moves on to the area.
    ShowLowerMenus(*hud);
    hud->PositionAreaGoto(areaName, -1);
}

// The id is copied for the same reason as in GoToArea: the caller's string may not outlast the
// wait or the window.
engine::Routine WarehouseInterface::GoToOrders(std::string materialId) {
    co_yield engine::WaitRealSeconds{0.1f};
    engine::SceneObject::Destroy(&gameObject());
    ServiceUpManage* hud = ServiceUpManage::instance.Get();
    if (!hud) co_return;
    ShowLowerMenus(*hud);
    hud->OrderInterfaceInit(materialId);
}
