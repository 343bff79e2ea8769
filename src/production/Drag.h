#pragma once
// A recipe tile of the manufacture window, on the tile's picture. It shows whether the recipe
// is locked (facility not built, star level short) or grey (not affordable now), shows the
// recipe's information page while held, and starts production when the picture is dragged
// onto a line slot or the waiting queue. The server's answer hands back to the window.
#include <memory>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "engine/anim/Tween.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/GoodsUpAttribute.h"
#include "production/ProductInformationPage.h"

class ProductionInterface;
class ServiceUpManage;

class Drag : public engine::Component,
             public engine::PointerDownHandler,
             public engine::PointerUpHandler,
             public engine::BeginDragHandler,
             public engine::DragHandler,
             public engine::EndDragHandler {
public:
    // Where the tile finds its window.
    static constexpr const char* kWindowPath = "/Canvas/ServiceUpManage/FunctionInterface/GoodsProperty(Clone)/ProductionInterface";
    // The names of the objects a picture may be dropped on.
    static bool IsDropTarget(const std::string& objectName);

    int itemId = 1;
    int formulaId = 0;
    engine::Ref<engine::Text> conditionText;
    engine::Ref<engine::RectTransform> curRt;
    engine::Ref<engine::RectTransform> parentRt;
    engine::Vector3 originalPoint;
    engine::Vector2 originalSize;
    engine::Ref<ProductionInterface> productionInterface;
    engine::Ref<engine::Image> icoBg;
    engine::Ref<engine::Image> curIco;
    RowData curRowData;
    std::string icoName;
    int unlockStarLevel = 0;
    int productivityPerSecond = 0;
    int index = 0;
    double parturitionTime = 0;
    engine::Ref<ServiceUpManage> serviceUpManage;
    ProductInformationPage page;
    // The facility's upgrade record; none when the window found no facility for the recipe.
    std::shared_ptr<GoodsUpAttribute> curGoodsUpAttribute;
    bool isHold = false;
    bool isReadInformationData = false;
    bool curisUnLock = false;
    float timeCount = 0;
    // The bobbing an order jump started; the window sets it.
    engine::Tween tWeen;
    std::vector<std::string> materials;
    std::vector<std::string> sum;
    std::vector<bool> isManufacture;
    bool isGrey = false;
    int greyType = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Called by the window once, right after creating the tile.
    void DataInit(const RowData& rowData, int iItemId, std::shared_ptr<GoodsUpAttribute> goodsUpAttribute,
                  int productivityPerS, int iIndex);
    // Unlocks a tile whose facility was not built when the window opened, once it is.
    void UnLockUpdate();
    // The answer of "7045".
    void StartMakingRecipesReturn();
    double GetParturitionTime() const { return parturitionTime; }

    // The tile takes touches and runs its per-frame checks (unlocked).
    bool IsInteractive() const { return interactive_; }

    void OnPointerDown(const engine::PointerEventData& data) override;
    void OnPointerUp(const engine::PointerEventData& data) override;
    void OnBeginDrag(const engine::PointerEventData& data) override;
    void OnDrag(const engine::PointerEventData& data) override;
    void OnEndDrag(const engine::PointerEventData& data) override;

private:
    void ReadInformationData();
    void GetInformationData();
    void ConsumableMaterialCount();
    void SetGrey(bool grey);
    void SetInteractive(bool on);
    void StopBobbing();
    void HideInformation();
    void PutBack();
    void SplitMaterials();
    ProductionInterface* Window();

    bool interactive_ = false;
    bool splitDone_ = false;
    bool started_ = false;
};
