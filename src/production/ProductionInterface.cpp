/*
 * Runs the manufacture window of one area: recipe tiles on two tabs, a queue of line slots, a tray
 * for finished products and the countdown of the first line. Awake reads the map's numbers, which
 * Init needs to build tiles and slots. QueueDataRefresh draws the queue from the region's lists,
 * and Update then counts down and moves products along by itself. Buying a line, finishing now and
 * collecting go out as requests, and the methods that handle the answers update the slots. Line
 * slot 0 drives the clock, the price and the production effects.
 */
#include "production/ProductionInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "hud/CostConfirmationPage.h"
#include "hud/HudPage.h"
#include "hud/PageParts.h"
#include "hud/ServiceUpManage.h"
#include "production/Drag.h"
#include "production/ItemsBox.h"
#include "production/OrderJumpToInformationPage.h"
#include "startup/net/SocketManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/CameraController.h"
#include "world/MapData.h"
#include "world/RegionData.h"

ENGINE_COMPONENT(ProductionInterface, FIELD(boxRt), FIELD(productionAreaRt), FIELD(completeAreaRt), FIELD(completeRt),
                 FIELD(selectItemBut), FIELD(selectItemTex), FIELD(selectItemRt), FIELD(contentRt), FIELD(curScrollRect),
                 FIELD(arrowsRt), FIELD(atOnceCompleteBut), FIELD(timeText), FIELD(buyText), FIELD(informationPageRt),
                 FIELD(productName), FIELD(tradingValue), FIELD(needMoney), FIELD(productionVal), FIELD(productivityVal),
                 FIELD(consumptionMoneyItemRt), FIELD(materialItemsRt), FIELD(queueFullRt), FIELD(effShanDianTf),
                 FIELD(productionAnimation), FIELD(orderJumpToInformationPage));

namespace {

using pageparts::At;

// Once this many tray slots hold a product, the countdown stands still until something is
// collected.
constexpr int kTrayFull = 7;
constexpr float kQueueFullSeconds = 1.5f;

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

const RowData* RecipeRow(const std::string& recipeId) {
    const RowData* row = Tables().GetRow("SceneProductRecipe", recipeId);
    if (!row) engine::Log::Warning("ProductionInterface: no SceneProductRecipe row " + recipeId);
    return row;
}

std::string Cell(const RowData* row, const std::string& column) { return Tables().GetValue(row, column); }

void SetShown(const engine::Ref<engine::RectTransform>& rect, bool shown) {
    if (engine::RectTransform* r = rect.Get()) r->gameObject().SetActive(shown);
}

// A slot made at one of the template's positions, at scale 1.
void PlaceAt(ItemsBox& box, engine::RectTransform& position) {
    // The pivot is matched in world space, so the slot lands on the template position even when
    // the two have different parents.
    if (engine::RectTransform* rect = box.GetComponent<engine::RectTransform>())
        rect->SetPivotWorldPosition(position.PivotWorldPosition());
    box.transform().SetLocalScale({1, 1, 1});
}

// The request must hold at least its code, because the error text reads request[0]. Without a
// socket the request is logged and dropped; it is not kept for later.
void Send(std::vector<std::string> request) {
    if (SocketManager* socket = SocketManager::instance.Get())
        socket->SendMsg(std::move(request));
    else
        engine::Log::Error("ProductionInterface: no connection for request " + request[0]);
}

}  // namespace

ServiceUpManage* ProductionInterface::Hud() const { return ServiceUpManage::instance.Get(); }

void ProductionInterface::Awake() {
    // The listeners hold this Ref and ask it on each call, so a call after the window is gone
    // stops at the null check.
    engine::Ref<ProductionInterface> self(this);
    for (int tab = 0; tab < 2; ++tab) {
        engine::Button* button = At(selectItemBut, tab);
        if (!button) {
            engine::Log::Warning("ProductionInterface: tab button " + std::to_string(tab) + " is missing");
            continue;
        }
        tabListeners_.push_back(button->onClick.AddListener([self, tab] {
            if (ProductionInterface* window = self.Get()) window->SetCurSelectItem(tab);
        }));
        curSelIco[static_cast<size_t>(tab)] = button->GetComponent<engine::Image>();
    }
    // The window opens on tab 0, so the mark and the list of tab 1 are switched off here.
    if (engine::RectTransform* mark = At(selectItemRt, 1)) mark->gameObject().SetActive(false);
    ShowTabList(1, false);
    // No document can bind a method, so the window itself follows its lists as they scroll.
    for (int tab = 0; tab < static_cast<int>(curScrollRect.size()); ++tab)
        if (engine::ScrollRect* scroll = At(curScrollRect, tab))
            scrollListeners_.push_back(scroll->onValueChanged.AddListener([self, tab](engine::Vector2) {
                ProductionInterface* window = self.Get();
                // The arrows belong to the list on show, so scrolling of the other list is
                // ignored.
                if (window && window->curSel == tab) window->ArrowsRenderUpdate();
            }));
    if (engine::Button* button = atOnceCompleteBut.Get())
        atOnceListener_ = button->onClick.AddListener([self] {
            if (ProductionInterface* window = self.Get()) window->AtOnceCompleteOnClick();
        });
    curRt_ = GetComponent<engine::RectTransform>();

    const std::string mapId = GlobalDataManater::Instance().CurMapId();
    const RowData* numbers = Tables().GetRow("SceneNumber", mapId);
    if (!numbers) engine::Log::Warning("ProductionInterface: no SceneNumber row for map " + mapId);
    // The first produceLine slots are open from the start, and the price list adds one slot per
    // price. With produce_line 2 and prices "50#100", slots 2 and 3 are for sale and Init hides
    // the template positions from 4 on.
    produceLine = ExtensionString::ToInt(Cell(numbers, "produce_line"));
    procTimePrice = ExtensionString::ToInt(Cell(numbers, "proc_time_price"));
    const std::string prices = Cell(numbers, "proc_line_price");
    // An empty cell skips the split, so it counts as no price and canActivateSum is 0.
    activateBoxPrice = prices.empty() ? std::vector<std::string>{} : ExtensionString::ToStrArray2(prices, '#');
    canActivateSum = static_cast<int>(activateBoxPrice.size());
    const RowData* cost = Tables().GetRow("Cost", ratesId);
    if (!cost) engine::Log::Warning("ProductionInterface: no Cost row " + ratesId);
    rates = ExtensionString::ToInt(Cell(cost, "numValue"));
    if (engine::RectTransform* effect = effShanDianTf.Get()) {
        tffAnimator_ = effect->gameObject().GetComponentInChildren<engine::Animator>(true);
        particleSystem_ = effect->gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
    }
}

// Builds the tiles, the line slots and the tray, then draws the queue. The order matters: the
// tiles look up their facilities by areaName and set productivityPerSecond, and the queue needs
// both the slots and that power for its time estimates. A missing region is accepted and gives no
// bought lines and an empty queue.
void ProductionInterface::Init(int areaId, const std::string& _areaName) {
    curRegionData_ = GlobalDataManater::Instance().GetRegion(_areaName);
    curAreaId = areaId;
    if (!curRegionData_)
        engine::Log::Warning("ProductionInterface: the current map has no region " + _areaName + "; nothing is produced");
    const int bought = curRegionData_ ? curRegionData_->BuyedProduceNum : 0;
    engine::Log::Info("ProductionInterface: area " + std::to_string(areaId) + " region " +
                      (curRegionData_ ? curRegionData_->RegionId : std::string()) + " lines bought " +
                      std::to_string(bought));
    itemsBoxList.clear();
    engine::Ref<ProductionInterface> self(this);
    dragAction = [self](engine::Ref<engine::Image> image, engine::Ref<Drag> tile) {
        if (ProductionInterface* window = self.Get()) window->DragAction(image, tile);
    };
    areaName = _areaName;
    LocalProductsInit(areaId);

    engine::Transform* lineParent = productionAreaRt ? &productionAreaRt->transform() : &transform();
    for (int a = 0; a < static_cast<int>(boxRt.size()); ++a) {
        engine::RectTransform* position = boxRt[static_cast<size_t>(a)].Get();
        if (!position) continue;
        if (a >= produceLine + canActivateSum) {
            position->gameObject().SetActive(false);
            continue;
        }
        ItemsBox* box = hudpage::Make<ItemsBox>("ItemsBox", "ProductionInterface", lineParent);
        if (!box) break;
        // The recipe tiles know a line slot as a drop target by this name.
        box->gameObject().SetName("ItemsBox0");
        PlaceAt(*box, *position);
        box->iIndex = a;
        box->productionCasingOnClick = [self](int index) {
            if (ProductionInterface* window = self.Get()) window->ProductionCasingOnClick(index);
        };
        itemsBoxList.emplace_back(box);
        // With produceLine 2 and 1 line bought, slots 0 to 2 are open and productionCasingIndex
        // becomes 3, the next line for sale.
        if (a < produceLine + bought) {
            box->isOpen = true;
            productionCasingIndex = produceLine + bought;
            continue;
        }
        // Prices start at the first locked line: with produceLine 2, slot 3 takes price 1, the
        // second in the list.
        const int priceIndex = a - produceLine;
        if (engine::Text* price = box->priceText.Get())
            price->text = priceIndex >= 0 && priceIndex < canActivateSum ? activateBoxPrice[static_cast<size_t>(priceIndex)]
                                                                         : std::string();
        if (auto* frame = position->GetComponent<engine::Image>())
            if (ServiceUpManage* hud = Hud()) frame->sprite = hud->GetCurSprite("qw2_zz_frame_016_weijieshuozhizaowei");
        // Of the locked lines the first one found stays visible as the offer to buy. The later
        // ones are hidden with their frames until ProductionCasingReturn brings out the next.
        if (!isOneInit) {
            isOneInit = true;
        } else {
            box->gameObject().SetActive(false);
            position->gameObject().SetActive(false);
        }
    }

    engine::Transform* trayParent = completeRt ? &completeRt->transform() : &transform();
    for (const auto& place : completeAreaRt) {
        engine::RectTransform* position = place.Get();
        if (!position) continue;
        ItemsBox* box = hudpage::Make<ItemsBox>("ItemsBox", "ProductionInterface", trayParent);
        if (!box) break;
        PlaceAt(*box, *position);
        box->isOpen = true;
        completeAreaList.emplace_back(box);
    }

    QueueDataRefresh();
    ProductionCasingIndexUpdate();
    // ProductionCasingState judges the line at onClickIndex, so it has to point at the next line
    // for sale before the call, although nothing was tapped yet.
    onClickIndex = productionCasingIndex;
    ProductionCasingState();
    // The tray can already be full when the window opens. isFull then holds the countdown in
    // Update, and the effects that QueueDataRefresh may have started are switched off again.
    if (CountCompleteProductionSum() >= kTrayFull) {
        isFull = true;
        StopProductionLook();
    }
}

void ProductionInterface::Start() {
    engine::Transform* parent = transform().Parent();
    // The dialog is made under the window's parent, beside the window, and under the window itself
    // if there is no parent.
    if (CostConfirmationPage* dialog = hudpage::Make<CostConfirmationPage>("costConfirmationPage", "ProductionInterface",
                                                                         parent ? parent : &transform())) {
        costConfirmationPage = dialog;
        engine::Ref<ProductionInterface> self(this);
        dialog->confirmOnClick = [self] {
            if (ProductionInterface* window = self.Get()) window->ConfirmOnClick();
        };
        dialog->SetAction(false, 0);
    }
    if (engine::SkeletonAnimation* animation = productionAnimation.Get())
        if (animation->transform().ChildCount() > 0) animation->transform().GetChild(0)->gameObject().SetActive(false);
    // This searches curDrag for the product's tile, so Init must have made the tiles by now.
    OrderProductIdInit();
}

void ProductionInterface::OnDestroy() {
    for (int tab = 0; tab < static_cast<int>(tabListeners_.size()); ++tab)
        if (engine::Button* button = At(selectItemBut, tab)) button->onClick.RemoveListener(tabListeners_[static_cast<size_t>(tab)]);
    tabListeners_.clear();
    for (int i = 0; i < static_cast<int>(scrollListeners_.size()); ++i)
        if (engine::ScrollRect* scroll = At(curScrollRect, i)) scroll->onValueChanged.RemoveListener(scrollListeners_[static_cast<size_t>(i)]);
    scrollListeners_.clear();
    if (engine::Button* button = atOnceCompleteBut.Get(); button && atOnceListener_ >= 0)
        button->onClick.RemoveListener(atOnceListener_);
    atOnceListener_ = -1;
    dragAction = nullptr;
    if (ServiceUpManage* hud = Hud()) hud->CurOrderJumpToManufacture().Initialize();
}

// ---- Tiles ----

void ProductionInterface::LocalProductsInit(int areaId) {
    const std::vector<const RowData*> recipes = Tables().GetRowList("SceneProductRecipe", "area", std::to_string(areaId));
    // There is one flag per recipe row, and a tile gets the number of its row. A recipe whose tile
    // could not be made is skipped without shifting the numbers of the tiles after it.
    refreshIsGrey.assign(recipes.size(), false);
    for (size_t index = 0; index < recipes.size(); ++index) {
        const RowData* recipe = recipes[index];
        const bool primary = ExtensionString::ToInt(Cell(recipe, "level")) == 1;
        // Level 1 goes to the first tab and every other level, also an unreadable one, to the
        // second.
        engine::RectTransform* container = At(contentRt, primary ? 0 : 1);
        engine::SceneObject* tileObject = Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("localProducts"));
        if (!tileObject) {
            engine::Log::Warning("ProductionInterface: no template localProducts for recipe " + recipe->id);
            continue;
        }
        if (container) tileObject->transform().SetParent(&container->transform(), false);
        // This has to come before DataInit: a match also sets productivityPerSecond, which is
        // handed to the tile below.
        std::shared_ptr<GoodsUpAttribute> facility =
            EstimateFacilityIsUnlock(ExtensionString::ToInt(Cell(recipe, "area_item")), areaId);
        engine::Transform* third = tileObject->transform().ChildCount() > 2 ? tileObject->transform().GetChild(2) : nullptr;
        Drag* tile = third ? third->gameObject().GetComponent<Drag>() : nullptr;
        if (!tile) {
            engine::Log::Warning("ProductionInterface: the tile of recipe " + recipe->id + " has no picture to drag");
            continue;
        }
        tile->DataInit(*recipe, ExtensionString::ToInt(Cell(recipe, "product")), facility, productivityPerSecond,
                       static_cast<int>(index));
        curDrag.emplace_back(tile);
    }
}

// Finds the facility a recipe belongs to by walking the area's items and comparing the
// facilitiesId of each one's record with areaItem. A match also stores the facility's power in
// productivityPerSecond, which later turns work into seconds for the waiting entries. Without a
// HUD or an item list the result is null.
std::shared_ptr<GoodsUpAttribute> ProductionInterface::EstimateFacilityIsUnlock(int areaItem, int areaId) {
    ServiceUpManage* hud = Hud();
    const ItemDetailsList* items = hud ? hud->GetItemInfo(areaName) : nullptr;
    std::shared_ptr<GoodsUpAttribute> record;
    if (!items) return record;
    for (size_t i = 0; i < items->size(); ++i) {
        const auto& item = (*items)[i];
        if (!item) continue;
        // Both keys are made from the item's position: in area 3, item 4 is looked up as the area
        // name plus "|4" and the number 304.
        record = hud->CompareGoodsUpAttribute(areaName + "|" + std::to_string(i), item->ModelType, item->ItemID,
                                              areaId * 100 + static_cast<int>(i));
        if (record && record->facilitiesId == areaItem) {
            engine::Log::Info("ProductionInterface: recipe facility item " + std::to_string(record->itemId) + " id " +
                              std::to_string(record->facilitiesId) + " level " + std::to_string(record->level) +
                              " power " + std::to_string(record->productPower));
            productivityPerSecond = record->productPower;
            return record;
        }
    }
    return record;
}

void ProductionInterface::UnLockStateUpdate() {
    for (const auto& ref : curDrag)
        if (Drag* tile = ref.Get()) tile->UnLockUpdate();
}

void ProductionInterface::RefreshIsGreyStateUpdate() { std::fill(refreshIsGrey.begin(), refreshIsGrey.end(), true); }

void ProductionInterface::DragAction(engine::Ref<engine::Image> image, engine::Ref<Drag> tile) {
    (void)image;
    (void)tile;
    // Nothing is taken from the dragged tile. A new product shows up only if the region's lists
    // already hold it when this redraw runs.
    RefreshQueue();
    RefreshIsGreyStateUpdate();
}

// ---- Drawing the queue ----

namespace {

// The product of a recipe with its picture and name.
struct Product {
    int id = 0;
    std::optional<engine::Sprite> sprite;
    std::string name;
    int count = 0;
    int needPower = 0;
};

// Follows a recipe id to its product and from there to the picture and the translated name.
// Without a HUD the last two stay empty. The warning about the MaterialFacade row is held back
// when the recipe itself is missing, since RecipeRow has already reported that.
Product ProductOf(const std::string& recipeId) {
    Product p;
    const RowData* recipe = RecipeRow(recipeId);
    p.id = ExtensionString::ToInt(Cell(recipe, "product"));
    p.count = ExtensionString::ToInt(Cell(recipe, "count"));
    p.needPower = ExtensionString::ToInt(Cell(recipe, "need_power"));
    const RowData* facade = Tables().GetRow("MaterialFacade", std::to_string(p.id));
    if (!facade && recipe) engine::Log::Warning("ProductionInterface: no MaterialFacade row " + std::to_string(p.id));
    if (ServiceUpManage* hud = ServiceUpManage::instance.Get()) {
        p.sprite = hud->GetCurSprite(Cell(facade, "icon_normal"));
        p.name = hud->GetLanguageMaterialsText(Cell(facade, "string"), "");
    }
    return p;
}

// Sets just the picture and the product id; time, entry number and count are left to the caller,
// because lines and tray use different ones.
void Show(ItemsBox& box, std::optional<engine::Sprite> sprite, int itemId) {
    if (engine::Image* ico = box.itemIco.Get()) {
        ico->sprite = std::move(sprite);
        ico->SetEnabled(true);
    }
    box.itemId = itemId;
}

}  // namespace

// Searching from slot 0 keeps the queue packed to the front. Locked lines are passed over even
// though they are empty.
ItemsBox* ProductionInterface::FirstFreeLine() const {
    for (const auto& ref : itemsBoxList)
        if (ItemsBox* box = ref.Get(); box && box->isOpen && !box->HasProduct()) return box;
    return nullptr;
}

ItemsBox* ProductionInterface::FirstFreeTray() const {
    for (const auto& ref : completeAreaList)
        if (ItemsBox* box = ref.Get(); box && !box->HasProduct()) return box;
    return nullptr;
}

void ProductionInterface::QueueDataRefresh() {
    const std::vector<ProduceData> none;
    const std::vector<ProduceData>& lines = curRegionData_ ? curRegionData_->ProduceDatas : none;
    engine::Log::Info("ProductionInterface: line entries " + std::to_string(lines.size()));
    if (productionLook_) StopProductionLook(false);
    ItemsBox* first = At(itemsBoxList, 0);

    for (size_t j = 0; j < lines.size(); ++j) {
        if (lines[j].SurplusTime <= 0) continue;
        ItemsBox* box = FirstFreeLine();
        if (!box) break;
        const Product product = ProductOf(lines[j].RecipeId);
        Show(*box, product.sprite, product.id);
        box->timeCount = lines[j].SurplusTime;
        // Keeps the position in ProduceDatas, so that ProduceNextOne can find the entry's time
        // again; -1 below marks a waiting recipe, which has no such entry.
        box->produceDatasId = static_cast<int>(j);
        if (box == first) {
            // A value of 1 makes the next Update write the texts at once instead of a second
            // later.
            changeTime = 1;
            timeCount = lines[j].SurplusTime;
            if (engine::Text* text = timeText.Get()) text->text = FormatCountdown(timeCount);
            isTimeUpdate = true;
            if (!productionLook_) StartProductionLook();
            acceleratorName = product.name;
        }
    }

    if (curRegionData_)
        for (const std::string& recipeId : curRegionData_->ProduceWaitDatas) {
            ItemsBox* box = FirstFreeLine();
            if (!box) break;
            const Product product = ProductOf(recipeId);
            Show(*box, product.sprite, product.id);
            // A waiting recipe has no remaining time of its own yet, so its run time is estimated
            // from its work and the facility's power.
            box->timeCount = EstimatedSeconds(product.needPower);
            box->produceDatasId = -1;
            if (box == first) {
                changeTime = 1;
                timeCount = box->timeCount;
                WriteCountdown();
            }
        }

    for (size_t j = 0; j < lines.size(); ++j) {
        if (lines[j].SurplusTime > 0) continue;
        ItemsBox* box = FirstFreeTray();
        // When the tray has no free slot, the finished entries that remain are not drawn in this
        // pass.
        if (!box) break;
        const Product product = ProductOf(lines[j].RecipeId);
        BindTraySlot(*box);
        Show(*box, product.sprite, product.id);
        box->sum = product.count;
    }
}

double ProductionInterface::EstimatedSeconds(int needPower) {
    if (productivityPerSecond <= 0) {
        if (!loggedZeroPower_)
            engine::Log::Warning("ProductionInterface: the facility of " + areaName +
                                 " has no production power; waiting entries show 0 and do not produce");
        loggedZeroPower_ = true;
        return 0;
    }
    return static_cast<float>(needPower) / static_cast<float>(productivityPerSecond);
}

// Makes a tray slot tappable. The click listener is added only while isOpenBgRayCast is false;
// without that check a slot bound twice would send its collect request twice per tap. The index
// given to the listener is the slot's position in completeAreaList.
void ProductionInterface::BindTraySlot(ItemsBox& box) {
    if (!box.isOpenBgRayCast) {
        int index = 0;
        for (size_t i = 0; i < completeAreaList.size(); ++i)
            if (completeAreaList[i].Get() == &box) index = static_cast<int>(i);
        engine::Ref<ProductionInterface> self(this);
        box.gameObject().GetOrAddComponent<engine::Button>().onClick.AddListener([self, index] {
            if (ProductionInterface* window = self.Get()) window->FinishedProductOnClick(index);
        });
    }
    box.isOpenBgRayCast = true;
    if (engine::Image* ico = box.itemIco.Get()) ico->raycastTarget = true;
}

// Both lists are emptied before drawing, because QueueDataRefresh puts products into free slots
// and would otherwise add them behind the old ones.
void ProductionInterface::RefreshQueue() {
    for (const auto& list : {&itemsBoxList, &completeAreaList})
        for (const auto& ref : *list)
            if (ItemsBox* box = ref.Get()) box->InitializeInit();
    QueueDataRefresh();
}

int ProductionInterface::CountCompleteProductionSum() const {
    int sum = 0;
    for (const auto& ref : completeAreaList)
        if (ItemsBox* box = ref.Get(); box && box->HasProduct()) ++sum;
    return sum;
}

// ---- The countdown ----

void ProductionInterface::Update() {
    const float dt = engine::Time::DeltaTime();
    if (!isFull && isTimeUpdate) {
        timeCount -= dt;
        changeTime += dt;
        // changeTime collects frame times, so the texts are rewritten about once a second and not
        // in each frame.
        if (changeTime >= 1) {
            WriteCountdown();
            changeTime = 0;
            if (engine::Text* text = timeText.Get()) engine::Log::Info("ProductionInterface: countdown " + text->text);
            // Comes after WriteCountdown, whose fresh price it copies into an open finish-now
            // dialog.
            SetDiamondSum();
        }
        if (timeCount <= 0) {
            WriteCountdown();
            // The clock is stopped before ProduceNextOne, which may start it again for the product
            // that moves up.
            isTimeUpdate = false;
            changeTime = 1;
            isFull = IsCompleteProductionFull();
            ProduceNextOne();
        }
    }
    if (isQueueFullTs_) {
        fQueueFullCount += dt;
        if (fQueueFullCount >= kQueueFullSeconds) {
            SetShown(queueFullRt, false);
            fQueueFullCount = 0;
            isQueueFullTs_ = false;
        }
    }
}

bool ProductionInterface::IsCompleteProductionFull() {
    ItemsBox* first = At(itemsBoxList, 0);
    // A countdown that runs on after a collection may find the first slot empty.
    if (first && first->HasProduct())
        if (ItemsBox* tray = FirstFreeTray()) {
            BindTraySlot(*tray);
            Show(*tray, first->itemIco ? first->itemIco->sprite : std::nullopt, first->itemId);
        }
    if (CountCompleteProductionSum() >= kTrayFull) {
        StopProductionLook();
        return true;
    }
    return false;
}

void ProductionInterface::ProduceNextOne() {
    ItemsBox* first = At(itemsBoxList, 0);
    ItemsBox* second = At(itemsBoxList, 1);
    if (!first) return;
    if (!second || !second->HasProduct()) {
        engine::Log::Info("ProductionInterface: no next product; the first line empties");
        first->InitializeInit();
        StopProductionLook();
        return;
    }
    const size_t lineCount = curRegionData_ ? curRegionData_->ProduceDatas.size() : 0;
    for (size_t i = 0; i + 1 < itemsBoxList.size(); ++i) {
        ItemsBox* to = itemsBoxList[i].Get();
        ItemsBox* from = itemsBoxList[i + 1].Get();
        if (!to || !from || !from->HasProduct()) continue;
        // Anything but -1 is used below as an index into ProduceDatas, so it is checked against
        // the current size first: with 3 entries, 0 to 2 are valid.
        const int entry = from->produceDatasId;
        if (entry != -1 && (entry < 0 || static_cast<size_t>(entry) >= lineCount)) {
            // The line list changed since the last redraw: draw it again as it is now.
            engine::Log::Warning("ProductionInterface: line entry " + std::to_string(entry) + " is gone (" +
                                 std::to_string(lineCount) + " entries); the queue is drawn again");
            RefreshQueue();
            // The redraw has filled all lines from the region's data, so moving on with this loop
            // would shift them a second time.
            return;
        }
        Show(*to, from->itemIco ? from->itemIco->sprite : std::nullopt, from->itemId);
        to->produceDatasId = entry;
        // A running entry takes its time from the region's record as it is now; a waiting one
        // brings its estimate along.
        to->timeCount = entry == -1 ? from->timeCount : curRegionData_->ProduceDatas[static_cast<size_t>(entry)].SurplusTime;
        engine::Log::Info("ProductionInterface: product " + std::to_string(to->itemId) + " moves to line " +
                          std::to_string(i));
        if (i == 0) {
            timeCount = to->timeCount;
            changeTime = 1;
            // A waiting entry without production power has no time to count down.
            isTimeUpdate = !(entry == -1 && productivityPerSecond <= 0);
            WriteCountdown();
            const RowData* facade = Tables().GetRow("MaterialFacade", std::to_string(to->itemId));
            if (ServiceUpManage* hud = Hud()) acceleratorName = hud->GetLanguageMaterialsText(Cell(facade, "string"), "");
            if (!isTimeUpdate) StopProductionLook();
        }
        // Emptied after the copy, so the slot is ready to take the product behind it in the next
        // step, and the last one moved leaves a free line.
        from->InitializeInit();
    }
}

void ProductionInterface::StartProductionLook() {
    productionLook_ = true;
    if (engine::SkeletonAnimation* animation = productionAnimation.Get()) animation->Play();
    if (engine::Button* button = atOnceCompleteBut.Get()) button->gameObject().SetActive(true);
    SetShown(effShanDianTf, true);
    if (engine::Animator* animator = tffAnimator_.Get()) animator->SetEnabled(true);
    if (engine::ParticleSystem* particles = particleSystem_.Get()) particles->Play();
}

// Also hides the finish-now button, so finishing now is not offered while nothing is running.
// productionLook_ tells QueueDataRefresh whether the effects have to be started again.
void ProductionInterface::StopProductionLook(bool pauseParticles) {
    productionLook_ = false;
    if (engine::SkeletonAnimation* animation = productionAnimation.Get()) animation->Stop();
    if (engine::Button* button = atOnceCompleteBut.Get()) button->gameObject().SetActive(false);
    SetShown(effShanDianTf, false);
    if (engine::Animator* animator = tffAnimator_.Get()) animator->SetEnabled(false);
    if (pauseParticles)
        if (engine::ParticleSystem* particles = particleSystem_.Get()) particles->Pause();
}

// The time and the price come from the same timeCount, so the two texts agree whenever they are
// written.
void ProductionInterface::WriteCountdown() {
    if (engine::Text* text = timeText.Get()) text->text = FormatCountdown(timeCount);
    if (engine::Text* price = buyText.Get()) price->text = std::to_string(FinishNowPrice(timeCount));
}

// Cuts fractions off and treats a negative time as 0: 3725.9 becomes 3725 and gives 01:02:05.
// Hours do not wrap at 24 and may grow past two digits.
std::string ProductionInterface::FormatCountdown(double seconds) {
    const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    char out[32];
    std::snprintf(out, sizeof out, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return out;
}

// Each started unit of rates seconds costs procTimePrice. With 60 seconds per unit and a price of
// 2, 61 seconds make 2 units and cost 4. A rate of 0 or less cannot be divided by and gives price
// 0, with one warning per window.
int ProductionInterface::FinishNowPrice(double seconds) const {
    if (rates <= 0) {
        if (!loggedZeroRate_)
            engine::Log::Warning("ProductionInterface: Cost " + ratesId + " gives no seconds per unit; finishing now shows 0");
        loggedZeroRate_ = true;
        return 0;
    }
    const float units = std::ceil(static_cast<float>(std::max(seconds, 0.0)) / static_cast<float>(rates));
    return static_cast<int>(units) * procTimePrice;
}

// ---- Buying a line and finishing now ----

void ProductionInterface::ShowGoTo() {
    // Turns the dialog that is already open into an offer to go and get diamonds: it names no
    // price, and the confirm button gets the go-to caption. Both purchases use it when the player
    // has too few.
    CostConfirmationPage* dialog = costConfirmationPage.Get();
    ServiceUpManage* hud = Hud();
    if (!dialog || !hud) return;
    dialog->SetTitleText(hud->GetLanguageContent("tipsTex"), true);
    dialog->SetDiamondSumText("", hud->GetLanguageContent("buyingDiamond"), "", "");
    dialog->SetConfirmTex(hud->GetLanguageContent("gotoTex"));
}

void ProductionInterface::ProductionCasingOnClick(int iIndex) {
    engine::Log::Info("ProductionInterface: buy line " + std::to_string(iIndex));
    ItemsBox* box = At(itemsBoxList, iIndex);
    CostConfirmationPage* dialog = costConfirmationPage.Get();
    ServiceUpManage* hud = Hud();
    if (!box || !dialog || !hud) {
        engine::Log::Warning("ProductionInterface: line " + std::to_string(iIndex) + " cannot be bought now");
        return;
    }
    // The answer to the purchase comes without a line number, so ProductionCasingReturn relies on
    // this index to know which slot to open.
    onClickIndex = iIndex;
    const std::string price = box->priceText ? box->priceText->text : std::string();
    // The kind 1 stands for buying a line and 0 for finishing now; ConfirmOnClick chooses the
    // request by the dialog's type.
    dialog->SetAction(true, 1);
    if (GlobalDataManater::Instance().DiamondNum() < ExtensionString::ToInt(price)) {
        ShowGoTo();
        return;
    }
    dialog->SetTitleText(hud->GetLanguageContent("tipsTex"), false);
    dialog->SetDiamondSumText(price, hud->GetLanguageContent("sureToSpend"), hud->GetLanguageContent("addQueue"), "");
}

// Carries out what the dialog offered. In the go-to form it restores the view, opens the shop and
// closes the whole panel; otherwise it sends the request for the dialog's type. Nothing changes in
// the queue here, that waits for the methods handling the answer.
void ProductionInterface::ConfirmOnClick() {
    CostConfirmationPage* dialog = costConfirmationPage.Get();
    if (!dialog) return;
    if (dialog->isGoTo) {
        if (ServiceUpManage* hud = Hud()) {
            hud->CanvasRecover();
            if (CameraController* camera = CameraController::Instance.Get()) camera->ResetPos();
            hud->ShopToBx();
        }
        // The parent panel is destroyed and this window goes with it, so nothing may follow but
        // the return.
        if (engine::Transform* panel = transform().Parent()) engine::SceneObject::Destroy(&panel->gameObject());
        return;
    }
    // For these two requests addId is raised when the answer is handled, while collecting raises
    // it right after sending.
    GlobalDataManater& player = GlobalDataManater::Instance();
    if (dialog->type == 1)
        Send({"7044", std::to_string(player.addId), std::to_string(curAreaId)});
    else if (dialog->type == 0)
        Send({"7047", std::to_string(player.addId), std::to_string(curAreaId)});
}

void ProductionInterface::ProductionCasingReturn(bool isAdd) {
    (void)isAdd;
    ServiceUpManage* hud = Hud();
    const int diamonds = GlobalDataManater::Instance().DiamondNum();
    if (ItemsBox* bought = At(itemsBoxList, onClickIndex)) {
        if (engine::RectTransform* position = At(boxRt, onClickIndex))
            if (auto* frame = position->GetComponent<engine::Image>(); frame && hud)
                frame->sprite = hud->GetCurSprite("qw2_zz_frame_016_daishengchan");
        bought->SuccessfulPurchase();
        engine::Log::Info("ProductionInterface: line " + std::to_string(onClickIndex) + " bought");
        productionCasingIndex = onClickIndex + 1;
        if (ItemsBox* next = At(itemsBoxList, productionCasingIndex)) {
            next->gameObject().SetActive(true);
            if (engine::RectTransform* position = At(boxRt, productionCasingIndex)) position->gameObject().SetActive(true);
            const int price = ExtensionString::ToInt(next->priceText ? next->priceText->text : std::string());
            SetAddButtonGrey(*next, diamonds < price);
            engine::Log::Info("ProductionInterface: line " + std::to_string(productionCasingIndex) + " is next to buy");
        }
        ProductionCasingIndexUpdate();
    } else {
        engine::Log::Warning("ProductionInterface: the answer of a line purchase names no line slot (" +
                             std::to_string(onClickIndex) + ")");
    }
    GlobalDataManater::Instance().addId += 1;
    // The dialog is hidden but keeps its type.
    if (CostConfirmationPage* dialog = costConfirmationPage.Get()) dialog->SetAction(false, dialog->type);
}

// Grey is a matter of looks here: the button is not disabled, so a tap can still reach
// ProductionCasingOnClick, which compares the diamonds with the price itself.
void ProductionInterface::SetAddButtonGrey(ItemsBox& box, bool grey) {
    ServiceUpManage* hud = Hud();
    if (engine::Image* add = box.addIco.Get()) add->material = grey && hud ? hud->curUiGray : nullptr;
    if (!grey)
        if (engine::Button* button = box.addIcoButton.Get()) button->interactable = true;
}

// Lines behind the next one for sale cannot be bought yet, so they are greyed: with
// productionCasingIndex 3 and 6 slots, these are 4 and 5.
void ProductionInterface::ProductionCasingIndexUpdate() {
    for (int i = productionCasingIndex + 1; i < static_cast<int>(itemsBoxList.size()); ++i)
        if (ItemsBox* box = At(itemsBoxList, i)) SetAddButtonGrey(*box, true);
}

// Sets the look of the add button at onClickIndex by whether the diamonds reach its price. When
// every line is already open, the index lies past the last slot and nothing is done.
void ProductionInterface::ProductionCasingState() {
    ItemsBox* box = At(itemsBoxList, onClickIndex);
    if (!box) return;
    const int price = ExtensionString::ToInt(box->priceText ? box->priceText->text : std::string());
    if (GlobalDataManater::Instance().DiamondNum() < price) {
        SetAddButtonGrey(*box, true);
        return;
    }
    SetAddButtonGrey(*box, false);
    productionCasingIndex = onClickIndex;
    ProductionCasingIndexUpdate();
}

void ProductionInterface::AtOnceCompleteOnClick() {
    ItemsBox* first = At(itemsBoxList, 0);
    CostConfirmationPage* dialog = costConfirmationPage.Get();
    if (isFull || !first || !first->HasProduct() || !dialog) return;
    dialog->SetAction(true, 0);
    const int price = ExtensionString::ToInt(buyText ? buyText->text : std::string());
    if (GlobalDataManater::Instance().DiamondNum() < price) {
        ShowGoTo();
        return;
    }
    // This goes before SetDiamondSum, which writes nothing while the dialog is in its go-to form.
    if (ServiceUpManage* hud = Hud()) dialog->SetTitleText(hud->GetLanguageContent("tipsTex"), false);
    SetDiamondSum();
}

// Brings the price in the dialog up to date. Update calls it about once a second, so a price that
// falls with the remaining time is followed while the dialog is open. The go-to form is left
// alone, as it shows no price.
void ProductionInterface::SetDiamondSum() {
    CostConfirmationPage* dialog = costConfirmationPage.Get();
    ServiceUpManage* hud = Hud();
    if (!dialog || !hud || !dialog->IsContinuousRefresh() || dialog->isGoTo) return;
    dialog->SetTitleText(hud->GetLanguageContent("tipsTex"), false);
    dialog->SetDiamondSumText(buyText ? buyText->text : std::string(), hud->GetLanguageContent("sureToSpend"),
                              hud->GetLanguageContent("stepUpProduction"), acceleratorName);
}

void ProductionInterface::AtOnceFinishReturn() {
    if (CostConfirmationPage* dialog = costConfirmationPage.Get()) dialog->SetAction(false, 0);
    isTimeUpdate = false;
    if (engine::Text* text = timeText.Get()) text->text = "00:00:00";
    GlobalDataManater::Instance().addId += 1;
    RefreshQueue();
}

// ---- Collecting ----

void ProductionInterface::FinishedProductOnClick(int index) {
    engine::Log::Info("ProductionInterface: collect from tray slot " + std::to_string(index));
    if (Tutorial::TutorialManager::IsTutorial) MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialGainProduce);
    GlobalDataManater& player = GlobalDataManater::Instance();
    // The tapped index is just logged; the request is the same for each tray slot.
    Send({"7046", std::to_string(player.addId), std::to_string(curAreaId), "-1"});
    player.addId += 1;
}

void ProductionInterface::FinishedProductRuturn() {
    // Notes what was collected. The part of an entry before '|' is the gain, so "5|20" stores 5 in
    // finishedSum. The search ends at the first entry with a gain above 0.
    if (std::shared_ptr<MapData> map = GlobalDataManater::Instance().GetCurMapData())
        for (const auto& [id, entry] : map->MaterialDic) {
            const std::vector<std::string> parts = ExtensionString::ToStrArray2(entry, '|');
            const int gained = parts.empty() ? 0 : ExtensionString::ToInt(parts[0]);
            if (gained <= 0) continue;
            iItemId[0] = ExtensionString::ToInt(id);
            finishedSum[0] = gained;
            engine::Log::Info("ProductionInterface: collected " + id + " x" + std::to_string(gained) + " of " +
                              (parts.size() > 1 ? parts[1] : std::string("0")));
            break;
        }
    // The full tray had stopped the clock. With isFull cleared Update counts again, and changeTime
    // 1 makes it write the texts in the next frame.
    if (isFull) {
        isFull = false;
        isTimeUpdate = true;
        changeTime = 1;
    }
    RefreshQueue();
    RefreshIsGreyStateUpdate();
}

// ---- Used by the tiles ----

bool ProductionInterface::IsFreeProductionQueue() const { return FirstFreeLine() != nullptr; }

// Judges by the number of entries in ProduceDatas, finished ones included, so 7 entries give true
// and 6 give false. The tray and waiting counts go to the log and do not affect the result.
bool ProductionInterface::IsQueueWait() const {
    const size_t lines = curRegionData_ ? curRegionData_->ProduceDatas.size() : 0;
    const size_t waiting = curRegionData_ ? curRegionData_->ProduceWaitDatas.size() : 0;
    engine::Log::Info("ProductionInterface: tray " + std::to_string(CountCompleteProductionSum()) + " lines " +
                      std::to_string(lines) + " waiting " + std::to_string(waiting));
    return lines > 6;
}

void ProductionInterface::IsQueueFullTs(bool value) {
    isQueueFullTs_ = value;
    if (value) fQueueFullCount = 0;
}

void ProductionInterface::SetInformationPageState(bool isActive, engine::Vector3 position) {
    engine::RectTransform* page = informationPageRt.Get();
    if (!page) return;
    page->gameObject().SetActive(isActive);
    page->SetPivotWorldPosition(position);
    // The pivot position is set anew on each call just above, so the shift of 60 does not add up
    // over several calls.
    page->anchoredPosition.y += 60;
}

// ---- Tabs and arrows ----

void ProductionInterface::SetCurSelectItem(int curSelect) {
    // The check protects the two-element arrays below, which are indexed by the tab number.
    if (curSelect != 0 && curSelect != 1) {
        engine::Log::Warning("ProductionInterface: no recipe tab " + std::to_string(curSelect));
        return;
    }
    // These flags describe a list at position 0, where ArrowsRenderUpdate would leave arrow 0 on
    // and arrow 1 off.
    isArrowsRender = {true, false};
    if (engine::ScrollRect* scroll = At(curScrollRect, curSelect)) scroll->SetHorizontalNormalizedPosition(0);
    // curSel still names the old tab here. Each part is switched off for the old tab before it is
    // switched on for the new one, so choosing the tab that is already open leaves it on.
    if (engine::RectTransform* mark = At(selectItemRt, curSel)) mark->gameObject().SetActive(false);
    if (engine::RectTransform* mark = At(selectItemRt, curSelect)) mark->gameObject().SetActive(true);
    ShowTabList(curSel, false);
    ShowTabList(curSelect, true);
    if (engine::Text* caption = At(selectItemTex, curSel)) caption->color = {111 / 255.f, 133 / 255.f, 176 / 255.f, 1};
    if (engine::Text* caption = At(selectItemTex, curSelect)) caption->color = {62 / 255.f, 120 / 255.f, 249 / 255.f, 1};
    ServiceUpManage* hud = Hud();
    static const char* const kOff[2] = {"qw2_zz_icon_016_chujitubiao02", "qw2_zz_icon_016_gaojitubiao02"};
    static const char* const kOn[2] = {"qw2_zz_icon_016_chujitubiao01", "qw2_zz_icon_016_gaojitubiao01"};
    if (engine::Image* icon = curSelIco[static_cast<size_t>(curSel)].Get(); icon && hud) icon->sprite = hud->GetCurSprite(kOff[curSel]);
    curSel = curSelect;
    if (engine::Image* icon = curSelIco[static_cast<size_t>(curSel)].Get(); icon && hud) icon->sprite = hud->GetCurSprite(kOn[curSel]);
}

// Both tabs' lists lie on the same spot, so only the chosen one may show or it would catch the other's presses.
void ProductionInterface::ShowTabList(int tab, bool shown) {
    if (engine::ScrollRect* scroll = At(curScrollRect, tab)) scroll->gameObject().SetActive(shown);
}

// Shows arrow 0 while the list is short of its far end and arrow 1 once it has left its start.
// Scrolling to 0.5 has both on; at 0.95 arrow 0 goes and arrow 1 stays. The flags remember the
// state, so the objects are touched only when it changes and not on each scroll event.
void ProductionInterface::ArrowsRenderUpdate() {
    engine::ScrollRect* scroll = At(curScrollRect, curSel);
    if (!scroll) return;
    const float p = scroll->HorizontalNormalizedPosition();
    auto set = [this](int arrow, bool shown) {
        isArrowsRender[static_cast<size_t>(arrow)] = shown;
        if (engine::RectTransform* rect = At(arrowsRt, arrow)) rect->gameObject().SetActive(shown);
    };
    if (isArrowsRender[0] && p >= 0.9f)
        set(0, false);
    else if (!isArrowsRender[0] && p > 0 && p < 0.9f)
        set(0, true);
    if (isArrowsRender[1] && p <= 0.1f)
        set(1, false);
    else if (!isArrowsRender[1] && p > 0.1f && p < 1)
        set(1, true);
}

// ---- The order jump ----

void ProductionInterface::OrderProductIdInit() {
    // Points at the product an order asked for. Tiles that make it start to bob, and for a product
    // of the second tab the information page is filled and that tab is opened. Without a pending
    // jump the window opens as usual.
    ServiceUpManage* hud = Hud();
    if (!hud) return;
    const OrderJumpToManufacture& jump = hud->CurOrderJumpToManufacture();
    if (!jump.isJumpTo) return;
    for (const auto& ref : curDrag) {
        Drag* tile = ref.Get();
        if (!tile || std::to_string(tile->itemId) != jump.productId) continue;
        engine::RectTransform* picture = tile->curRt ? tile->curRt.Get() : tile->GetComponent<engine::RectTransform>();
        // The target height is 10 above where the picture rests now: from y 20 it moves to 30.
        if (picture)
            tile->tWeen = hud->MyPingPong(*picture, picture->transform().LocalPosition().y + 10);
    }
    const RowData* recipe = Tables().GetRow("SceneProductRecipe", "product", jump.productId);
    if (!recipe) {
        engine::Log::Warning("ProductionInterface: no recipe makes the order's product " + jump.productId);
        return;
    }
    // Level 1 recipes are on tab 0, with which the window opens, so the bobbing tile is enough.
    if (ExtensionString::ToInt(Cell(recipe, "level")) == 1) return;
    if (OrderJumpToInformationPage* page = orderJumpToInformationPage.Get()) {
        page->SetActive(true);
        page->Init(jump.productId);
    }
    // LocalProductsInit put the tiles of the other levels on tab 1, so that tab has to be open for
    // the bobbing tile to be seen.
    SetCurSelectItem(1);
}
