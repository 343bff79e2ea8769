/*
 * Decides whether a recipe can be made, shows its details during a press and turns a drop into a
 * start request. Awake takes the references, DataInit fixes the locked or open state and reads the
 * table row, and Update then follows the hold timer and the grey state. The pointer handlers move
 * the picture from its tile to the window and back through PutBack. An accepted drop only sends a
 * message; StartMakingRecipesReturn finishes the job once it is called with the answer. The flags
 * interactive_, isGrey and isHold link these steps.
 */
#include "production/Drag.h"

#include <cstdio>
#include <optional>

#include "core/ExtensionString.h"
#include "core/GameConfigs.h"
#include "core/GameEvents.h"
#include "core/GlobalDataManater.h"
#include "core/MsgDispatcher.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "hud/ServiceUpManage.h"
#include "production/MaterialItem.h"
#include "production/OrderJumpToInformationPage.h"
#include "production/ProductionInterface.h"
#include "startup/assets/AssetManager.h"
#include "startup/net/SocketManager.h"
#include "tasks/tutorial/TutorialManager.h"
#include "world/MapData.h"

// Only conditionText is listed as a field here; the picture and tile references are looked up in
// Awake.
ENGINE_COMPONENT(Drag, FIELD(conditionText));

namespace {

// A press has to last this long before the information page opens; a shorter one leaves it closed.
constexpr float kHoldSeconds = 0.3f;

Manager::ExcelDataHelper& Tables() { return Manager::ExcelDataHelper::Instance(); }

// A missing column reads like an empty cell, so for the input list HasInputs takes both as a
// recipe without inputs.
std::string Cell(const RowData& row, const std::string& column) {
    const std::string* v = row.GetValue(column);
    return v ? *v : std::string();
}

std::shared_ptr<MapData> CurMap() { return GlobalDataManater::Instance().GetCurMapData(); }


// The general form of a double: up to 15 significant digits, as many as needed.
std::string General(double value) {
    // The buffer holds the longest result: 15 digits with sign, point and exponent stay well below
    // 40 characters. 2.5 gives "2.5" and 3 gives "3", without trailing zeros.
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    return buf;
}

// An empty cell and "0" both mean a recipe without inputs.
bool HasInputs(const std::string& list) { return !list.empty() && list != "0"; }

// The first argument tells the step: 0 when a drag begins, 1 with a bool when it ends (true for a
// drop on a target), 3 when the start has been answered. Callers check IsTutorial first.
void Fire(std::vector<std::any> args) {
    MsgDispatcher::GetInstance().Fire(GameEvents::Msg_TutorialDragItem, args);
}

}  // namespace

// Compares the whole name, so "ItemsBox0" is accepted and "ItemsBox1" is not. Renaming one of
// these objects in the scene would make it refuse drops.
bool Drag::IsDropTarget(const std::string& n) { return n == "ItemsBox0" || n == "WaitProduction" || n == "addIco"; }

// Takes the parent as the tile while the picture still sits in it; during a drag the parent is the
// window, so parentRt is the way back. DataInit relies on these references, so this has to run
// before it.
void Drag::Awake() {
    curRt = GetComponent<engine::RectTransform>();
    curIco = GetComponent<engine::Image>();
    if (engine::RectTransform* rt = curRt.Get()) originalPoint = rt->PivotWorldPosition();
    if (engine::SceneObject* tile = gameObject().ParentObject()) {
        parentRt = tile->GetComponent<engine::RectTransform>();
        icoBg = tile->GetComponent<engine::Image>();
    }
    // This is the tile's size, not the picture's; UnLockUpdate later gives it to the picture.
    if (engine::RectTransform* tile = parentRt.Get()) originalSize = tile->RectSize();
    serviceUpManage = ServiceUpManage::instance;
}

// A window not found here is only logged, because Window() searches again on every call while the
// stored reference is empty.
void Drag::Start() {
    started_ = true;
    productionInterface = Window();
    if (!productionInterface) engine::Log::Error("Drag: the recipe tile of " + std::to_string(itemId) + " finds no manufacture window");
}

// Tries the stored reference, then the fixed path, then the ancestors of the tile. Returns null
// when all three fail, so callers have to check the result.
ProductionInterface* Drag::Window() {
    if (ProductionInterface* w = productionInterface.Get()) return w;
    if (engine::SceneObject* o = engine::SceneObject::Find(kWindowPath))
        if (auto* w = o->GetComponent<ProductionInterface>()) return w;
    // The area panel's instance is named after its template ("goodsproperty(Clone)"), so the
    // window is also found as the nearest one above the tile.
    engine::SceneObject* tile = parentRt ? &parentRt->gameObject() : gameObject().ParentObject();
    return tile ? tile->GetComponentInParent<ProductionInterface>() : nullptr;
}

// Keeps the flag, the picture's touch target and the component's enabled state in step. Changing
// one alone would let a locked tile be dragged or leave an open one without its checks in Update.
void Drag::SetInteractive(bool on) {
    interactive_ = on;
    if (engine::Image* ico = curIco.Get()) ico->raycastTarget = on;
    SetEnabled(on);
}

// Opens the tile only if the facility is above level 0 and the map has enough stars; otherwise it
// gets the locked look and a reason. With level 1, 2 stars and a recipe that needs 3, the tile
// stays locked and the text names 3.
void Drag::DataInit(const RowData& rowData, int iItemId, std::shared_ptr<GoodsUpAttribute> goodsUpAttribute,
                    int productivityPerS, int iIndex) {
    ServiceUpManage* hud = serviceUpManage.Get();
    itemId = iItemId;
    productivityPerSecond = productivityPerS;
    index = iIndex;
    curRowData = rowData;
    curGoodsUpAttribute = std::move(goodsUpAttribute);
    icoName = Tables().GetValue("MaterialFacade", std::to_string(itemId), "icon_normal");
    formulaId = ExtensionString::ToInt(Cell(rowData, "id"));
    unlockStarLevel = ExtensionString::ToInt(Cell(rowData, "scene_star"));

    if (!curGoodsUpAttribute)
        engine::Log::Info("Drag: the recipe " + std::to_string(formulaId) + " has no facility record; the tile stays locked");
    // Says only that the facility is built. A tile short of stars can have this set and still be
    // locked, which is why the test below checks both.
    curisUnLock = curGoodsUpAttribute && curGoodsUpAttribute->level > 0;
    std::shared_ptr<MapData> map = CurMap();
    // Without a map the star count is 0, so any recipe that asks for a star stays locked.
    const int stars = map ? map->StarNum : 0;
    engine::Log::Info("当前地图星级：" + std::to_string(stars) + "   配方需要星级：" + std::to_string(unlockStarLevel));

    auto sprite = [hud](const std::string& name) {
        return hud && !name.empty() ? hud->GetCurSprite(name) : std::optional<engine::Sprite>();
    };
    if (curisUnLock && stars >= unlockStarLevel) {
        if (engine::Image* ico = curIco.Get()) ico->sprite = sprite(icoName);
        // Has to come before ConsumableMaterialCount, which returns at once for a tile that is not
        // interactive. ReadInformationData also goes first, since it sets the greyType and costs
        // the count works with.
        SetInteractive(true);
        if (engine::Text* t = conditionText.Get()) t->gameObject().SetActive(false);
        ReadInformationData();
        ConsumableMaterialCount();
        return;
    }
    if (engine::Image* ico = curIco.Get()) {
        ico->sprite = sprite("qw2_zz_icon_016_shuo");
        // The lock sprite is shown at its own size, which is why UnLockUpdate has to set the
        // picture's size again.
        ico->SetNativeSize();
    }
    if (engine::Image* frame = icoBg.Get()) frame->sprite = sprite("qw2_zz_dt_frame_008_wupin02");
    SetInteractive(false);
    if (engine::RectTransform* tile = parentRt.Get()) {
        // The tile's children are addressed by position: the first is hidden and the second gets
        // another sprite. Reordering them in the template would change the wrong objects.
        engine::Transform& t = tile->transform();
        if (t.ChildCount() > 0) t.GetChild(0)->gameObject().SetActive(false);
        if (t.ChildCount() > 1)
            if (auto* mark = t.GetChild(1)->gameObject().GetComponent<engine::Image>())
                mark->sprite = sprite("qw2_zz_icon_016_zhizaopindzuo02");
    }
    if (engine::Text* t = conditionText.Get()) {
        t->gameObject().SetActive(true);
        // The missing stars are named first; the hint about the unbuilt facility appears only when
        // the stars suffice.
        if (stars < unlockStarLevel)
            t->text = ExtensionString::FormatOne(hud ? hud->GetLanguageContent("starTsTex") : std::string(), std::to_string(unlockStarLevel));
        else if (!curisUnLock)
            t->text = hud ? hud->GetLanguageContent("noBuildTex") : std::string();
    }
    // The row is read for a locked tile too, so its costs are ready when UnLockUpdate opens it.
    // The count after it returns at once, as the tile is not interactive.
    ReadInformationData();
    ConsumableMaterialCount();
}

// Looks at the facility record again. The record is shared, so its level can have risen since
// DataInit without the tile being told.
void Drag::UnLockUpdate() {
    if (curisUnLock) return;
    const int level = curGoodsUpAttribute ? curGoodsUpAttribute->level : 0;
    engine::Log::Info("Drag: the facility " + std::to_string(curGoodsUpAttribute ? curGoodsUpAttribute->facilitiesId : 0) +
                      " of the recipe " + std::to_string(formulaId) + " is at level " + std::to_string(level));
    if (level <= 0) return;
    ServiceUpManage* hud = serviceUpManage.Get();
    std::shared_ptr<MapData> map = CurMap();
    const int stars = map ? map->StarNum : 0;
    // Built but still short of stars: only the hint changes, and curisUnLock stays false so that a
    // later call tries again.
    if (stars < unlockStarLevel) {
        if (engine::Text* t = conditionText.Get())
            t->text = ExtensionString::FormatOne(hud ? hud->GetLanguageContent("starTsTex") : std::string(), std::to_string(unlockStarLevel));
        return;
    }
    if (engine::Image* ico = curIco.Get()) ico->sprite = hud && !icoName.empty() ? hud->GetCurSprite(icoName) : std::nullopt;
    SetInteractive(true);
    // Undoes the native size of the lock sprite that DataInit set.
    if (engine::RectTransform* rt = curRt.Get()) rt->sizeDelta = originalSize;
    if (engine::Text* t = conditionText.Get()) t->gameObject().SetActive(false);
    curisUnLock = true;
}

// Fills page from the recipe row and the material tables, once per tile. Later calls return at
// once, so both DataInit and GetInformationData can ask for it.
void Drag::ReadInformationData() {
    if (isReadInformationData) return;
    isReadInformationData = true;
    page.consumableMaterial = Cell(curRowData, "need_material_list");
    page.needCountList = Cell(curRowData, "need_count_list");
    page.productionVal = ExtensionString::ToInt(Cell(curRowData, "count"));
    page.productivityVal = ExtensionString::ToInt(Cell(curRowData, "need_power"));
    page.needMoney = Cell(curRowData, "need_money");
    // Chooses what limits the recipe: 1 means its materials, 0 means cash. The text itself is
    // compared, so "0" gives 1, while "500" or even "0.0" gives 0.
    greyType = page.needMoney == "0" ? 1 : 0;
    engine::Log::Info("Drag: the recipe " + std::to_string(formulaId) + " needs the materials " + page.consumableMaterial);
    const std::string id = std::to_string(itemId);
    if (!Tables().GetRow("Material", id) || !Tables().GetRow("MaterialFacade", id))
        engine::Log::Error("Drag: the product " + id + " of the recipe " + std::to_string(formulaId) +
                           " lacks its Material or MaterialFacade row");
    page.tradingValue = ExtensionString::ToInt(Tables().GetValue("Material", id, "price"));
    ServiceUpManage* hud = serviceUpManage.Get();
    page.name = hud ? hud->GetLanguageMaterialsText(Tables().GetValue("MaterialFacade", id, "string"), "") : std::string();
}

// Cuts the two '#' lists into parallel arrays, once: "101#102" with "2#5" means 2 of 101 and 5 of
// 102. It reads page, so ReadInformationData has to have run before; otherwise the empty result
// would be kept.
void Drag::SplitMaterials() {
    if (splitDone_) return;
    splitDone_ = true;
    if (HasInputs(page.consumableMaterial)) {
        materials = ExtensionString::ToStrArray2(page.consumableMaterial, '#');
        sum = ExtensionString::ToStrArray2(page.needCountList, '#');
    }
    // ConsumableMaterialCount writes by index into this list, so it must be as long as materials.
    // Without inputs it is empty.
    isManufacture.assign(materials.size(), false);
}

// isGrey is what OnEndDrag checks before a start, so it is set even when there is no HUD to supply
// the grey material.
void Drag::SetGrey(bool grey) {
    isGrey = grey;
    ServiceUpManage* hud = serviceUpManage.Get();
    if (engine::Image* ico = curIco.Get()) ico->material = grey && hud ? hud->curUiGray : nullptr;
}

// Judges by cash or by materials, as greyType says, and passes the result to SetGrey. Cash equal
// to the price is enough: 500 against 500 is not grey. Without a map a cash recipe is grey.
void Drag::ConsumableMaterialCount() {
    if (!interactive_ || !isReadInformationData) return;
    std::shared_ptr<MapData> map = CurMap();
    if (greyType == 0) {
        SetGrey(!map || map->CashNum < ExtensionString::ToDouble(page.needMoney));
        return;
    }
    SplitMaterials();
    // Starts true, so a recipe that costs neither cash nor materials is not grey.
    bool all = true;
    for (size_t i = 0; i < materials.size(); ++i) {
        const std::string* entry = map ? map->MaterialDic.get(materials[i]) : nullptr;
        int total = 0;
        if (entry) {
            // The owned amount is the part after the first '|': an entry ending in "|12" counts as
            // 12, and one without a bar as 0.
            const size_t bar = entry->find('|');
            total = bar == std::string::npos ? 0 : ExtensionString::ToInt(entry->substr(bar + 1));
        }
        const int need = i < sum.size() ? ExtensionString::ToInt(sum[i]) : 0;
        // A material with no entry fails even when 0 are needed. With 12 owned, a need of 12
        // passes and 13 fails.
        isManufacture[i] = entry && total >= need;
        engine::Log::Info("材料ID：" + materials[i] + "   拥有：" + std::to_string(total) + "   需要：" + std::to_string(need));
        all = all && isManufacture[i];
    }
    engine::Log::Info(all ? "可以生产！！！" : "无法生产！！！");
    SetGrey(!all);
}

// Runs the hold timer first, then the grey check. Cash is compared every frame, while materials
// are counted again only when the window has raised this tile's flag.
void Drag::Update() {
    if (!interactive_) return;
    ProductionInterface* window = Window();
    if (isHold) {
        timeCount += engine::Time::DeltaTime();
        if (timeCount >= kHoldSeconds) {
            if (window && curRt) window->SetInformationPageState(true, curRt->PivotWorldPosition());
            // Ends the hold, so one press opens the page and creates its rows once, not on every
            // following frame.
            isHold = false;
            GetInformationData();
        }
    }
    if (greyType == 0) {
        std::shared_ptr<MapData> map = CurMap();
        const bool grey = !map || map->CashNum < ExtensionString::ToDouble(page.needMoney);
        // The picture's material is touched only when the state changes.
        if (grey != isGrey) SetGrey(grey);
    } else if (window && index >= 0 && static_cast<size_t>(index) < window->refreshIsGrey.size() &&
               window->refreshIsGrey[index]) {
        ConsumableMaterialCount();
        // Cleared after the count, so one raised flag leads to one count.
        window->refreshIsGrey[index] = false;
    }
}

// Writes the recipe into the window's shared page. Rows are added without removing earlier ones,
// so HideInformation has to run between two openings or the inputs would show twice.
void Drag::GetInformationData() {
    ReadInformationData();
    ProductionInterface* window = Window();
    if (!window) return;
    ServiceUpManage* hud = serviceUpManage.Get();
    auto text = [](const engine::Ref<engine::Text>& ref, const std::string& value) {
        if (engine::Text* t = ref.Get()) t->text = value;
    };
    text(window->productName, page.name);
    text(window->tradingValue, "$" + std::to_string(page.tradingValue));
    text(window->needMoney, page.needMoney);
    text(window->productionVal, std::to_string(page.productionVal));
    // Guards the division below; a facility without power shows 0 seconds.
    if (productivityPerSecond == 0) {
        engine::Log::Info("Drag: the facility of the recipe " + std::to_string(formulaId) + " has no production power");
        parturitionTime = 0;
    } else {
        // Work divided by power per second: 10 at 4 per second gives 2.5. The float casts keep the
        // fraction that integer division would drop.
        parturitionTime = static_cast<float>(page.productivityVal) / static_cast<float>(productivityPerSecond);
    }
    text(window->productivityVal, General(parturitionTime) + (hud ? hud->GetLanguageContent("secondTex") : std::string()));
    engine::RectTransform* rows = window->materialItemsRt.Get();
    engine::RectTransform* money = window->consumptionMoneyItemRt.Get();
    if (HasInputs(page.consumableMaterial)) {
        if (money) money->gameObject().SetActive(false);
        if (rows) rows->gameObject().SetActive(true);
        SplitMaterials();
        for (size_t i = 0; i < materials.size(); ++i) {
            engine::SceneObject* made =
                Brindle::Asset::AssetManager::Instance().CreateObj(GameConfigs::GetUIPath("materialItem"));
            MaterialItem* row = made ? made->GetComponent<MaterialItem>() : nullptr;
            if (!row) {
                // The object has been created but lacks its component, so it is destroyed here
                // rather than left behind.
                if (made) engine::SceneObject::Destroy(made);
                engine::Log::Error("Drag: no template materialItem for the inputs of the recipe " + std::to_string(formulaId));
                break;
            }
            if (rows) made->transform().SetParent(&rows->transform(), false);
            const std::string icon = Tables().GetValue("MaterialFacade", materials[i], "icon_normal");
            row->SetData(hud && !icon.empty() ? hud->GetCurSprite(icon) : std::nullopt,
                         i < sum.size() ? ExtensionString::ToInt(sum[i]) : 0);
        }
    } else {
        if (rows) rows->gameObject().SetActive(false);
        if (money) money->gameObject().SetActive(true);
    }
    // Comes last, so the layout is computed with the new texts and rows in place.
    if (engine::RectTransform* info = window->informationPageRt.Get()) engine::Layout::RebuildNow(*info);
}

// Does nothing unless the bobbing runs, so a picture already placed elsewhere is not pulled to
// zero.
void Drag::StopBobbing() {
    if (!tWeen.IsActive()) return;
    tWeen.Kill(false);
    // The bobbing moves the object's local position; both placements go back to rest.
    transform().SetLocalPosition({0, 0, 0});
    if (engine::RectTransform* rt = curRt.Get()) rt->anchoredPosition = {0, 0};
}

// Resets the timer before looking for the window, so the next press counts from 0 even when no
// window is found.
void Drag::HideInformation() {
    isHold = false;
    timeCount = 0;
    ProductionInterface* window = Window();
    if (!window) return;
    window->SetInformationPageState(false, curRt ? curRt->PivotWorldPosition() : engine::Vector3{});
    if (engine::RectTransform* rows = window->materialItemsRt.Get()) {
        engine::Transform& t = rows->transform();
        // Goes from the last child to the first, so removing one cannot shift the indices still to
        // come.
        for (int i = t.ChildCount() - 1; i >= 0; --i) engine::SceneObject::Destroy(&t.GetChild(i)->gameObject());
    }
}

// Reverses OnBeginDrag: touches on again, back under the tile, at rest in its middle position.
// Both the refused drop and the answered start end here.
void Drag::PutBack() {
    if (engine::Image* ico = curIco.Get()) ico->raycastTarget = true;
    engine::RectTransform* tile = parentRt.Get();
    if (!tile) {
        // The tile went while its picture was away: the picture has nowhere to return to.
        engine::Log::Info("Drag: the tile of the recipe " + std::to_string(formulaId) + " is gone; its picture goes too");
        engine::SceneObject::Destroy(&gameObject());
        return;
    }
    transform().SetParent(&tile->transform(), false);
    transform().SetLocalPosition({0, 0, 0});
    if (engine::RectTransform* rt = curRt.Get()) rt->anchoredPosition = {0, 0};
}

void Drag::OnPointerDown(const engine::PointerEventData&) {
    isHold = true;
    // Stops the bobbing at once, so a hold opens the page at the resting place.
    StopBobbing();
    if (ProductionInterface* window = Window())
        if (OrderJumpToInformationPage* jump = window->orderJumpToInformationPage.Get()) jump->SetActive(false);
}

void Drag::OnPointerUp(const engine::PointerEventData&) {
    isHold = false;
    HideInformation();
}

void Drag::OnBeginDrag(const engine::PointerEventData&) {
    engine::Log::Info("开始点击了！！！");
    StopBobbing();
    // Otherwise the picture under the pointer would itself be hit, and OnEndDrag would not see the
    // slot below it.
    if (engine::Image* ico = curIco.Get()) ico->raycastTarget = false;
    if (ProductionInterface* window = Window()) {
        // Read before the change of parent and set again after it, because the same local position
        // under the window would be another place on screen.
        const engine::Vector3 at = curRt ? curRt->PivotWorldPosition() : engine::Vector3{};
        transform().SetParent(&window->transform(), false);
        if (engine::RectTransform* rt = curRt.Get()) rt->SetPivotWorldPosition(at);
    }
    // Also clears isHold, so the page does not open in the middle of a drag.
    HideInformation();
    if (Tutorial::TutorialManager::IsTutorial) Fire({0});
}

void Drag::OnDrag(const engine::PointerEventData& data) {
    engine::RectTransform* rt = curRt.Get();
    if (!rt) return;
    // The pages are on screen-space canvases, which draw without a camera.
    engine::Vector3 world;
    // When the screen point cannot be converted, the picture stays where it was.
    if (engine::RectTransform::ScreenPointToWorldPointInRectangle(*rt, data.position, nullptr, world))
        rt->SetPivotWorldPosition(world);
}

// Checks in order: the object under the pointer, then the tile and window, then the grey state and
// free queue. Only a drop that passes them all sends a request.
void Drag::OnEndDrag(const engine::PointerEventData& data) {
    engine::SceneObject* target = data.current.Get();
    const bool tutorial = Tutorial::TutorialManager::IsTutorial;
    if (!target || !IsDropTarget(target->Name())) {
        PutBack();
        if (tutorial) Fire({1, false});
        engine::Log::Info("拖拽结束了！！！");
        return;
    }
    engine::Log::Info("拖拽结束了！！！" + target->Name() + "    " + gameObject().Name());
    ProductionInterface* window = Window();
    if (!parentRt || !window) {
        // The tile or its window went during the drag: nothing is started.
        PutBack();
        return;
    }
    if (isGrey || !window->IsFreeProductionQueue()) {
        PutBack();
        if (engine::RectTransform* hint = window->queueFullRt.Get()) hint->gameObject().SetActive(true);
        window->IsQueueFullTs(true);
        engine::Log::Info("生成队列已经满了！！！");
    } else {
        // The mode sent is "3" in the tutorial, "2" when the window says the recipe has to wait,
        // and "1" when it goes straight into production.
        std::string mode = "3";
        if (!tutorial) {
            const bool wait = window->IsQueueWait();
            mode = wait ? "2" : "1";
            engine::Log::Info(wait ? "加入等待队列-1" : "加入生产队列1");
        }
        if (SocketManager* socket = SocketManager::instance.Get())
            socket->SendMsg({"7045", std::to_string(GlobalDataManater::Instance().addId), std::to_string(formulaId), mode});
        else
            engine::Log::Error("Drag: no server connection to start the recipe " + std::to_string(formulaId));
        // The picture is not put back here; it stays where it was dropped, with its touches off,
        // until StartMakingRecipesReturn calls PutBack.
        window->CurDrag = this;
    }
    if (tutorial) Fire({1, true});
}

void Drag::StartMakingRecipesReturn() {
    // OnEndDrag sent the old value as the id of the new entry; raising it here gives the next
    // request another one.
    GlobalDataManater::Instance().addId += 1;
    PutBack();
    ProductionInterface* window = Window();
    if (window && window->dragAction) {
        // Computed again because the information page may not have been opened, and
        // parturitionTime would then still be 0. The same float division gives the same time as on
        // the page.
        parturitionTime = productivityPerSecond == 0
                              ? 0.0
                              : static_cast<double>(static_cast<float>(page.productivityVal) /
                                                    static_cast<float>(productivityPerSecond));
        window->dragAction(curIco, engine::Ref<Drag>(this));
    }
    if (Tutorial::TutorialManager::IsTutorial) Fire({3});
}
