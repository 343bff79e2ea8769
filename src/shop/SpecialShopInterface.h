#pragma once
// The special material market of the current map: the server's offers in pages of four, each
// bought once for cash or diamonds, a countdown to the free refresh and paid refreshes up to a
// daily limit. Requests: "703d" (refresh) and "703e" (buy); the HUD routes their answers here.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class AlpsMallData;
class CostConfirmationPage;
class MaterialInformationDetails;
class ServiceUpManage;
class SpecialShopItem;

class SpecialShopInterface : public engine::Component {
public:
    // ---- Set in the template ----
    engine::Ref<engine::Button> shadeBtn, closeBtn, leftBtn, rightBtn, refreshBtn;
    engine::Ref<engine::Text> refreshPriceText, countDownText;
    engine::Ref<engine::SceneObject> refreshPriceBox;
    // The row of offer tiles and the view that drags it.
    engine::Ref<engine::RectTransform> contentRt;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::SceneObject> pageMarkerBar;
    std::vector<engine::Ref<engine::SceneObject>> pageMarkers, markerSlots;
    // The panel hidden while the material details show, the details and their shade.
    engine::Ref<engine::SceneObject> marketPanel;
    engine::Ref<MaterialInformationDetails> materialInformationDetails;
    engine::Ref<engine::Button> detailsShadeBtn;

    // ---- State ----
    static constexpr const char* formDataId[3] = {"2103", "2104", "2105"};
    // Base price of a paid refresh, price step per paid refresh, daily limit.
    int formDataVal[3] = {0, 0, 0};
    // The material of each offer, in offer order.
    std::vector<std::string> id;
    static constexpr int pageSum = 4;
    int maxPageSum = 0;
    int curIndex = 0;
    float widthSize = 210;
    bool isMove = true;
    bool isRectMove = true;
    float curMovef = 0;
    float timeCount = 1;
    engine::Ref<SpecialShopItem> curItemScr;
    int curRefreshState = -1;
    bool isSameDay = false;
    engine::Ref<CostConfirmationPage> costConfirmationPage;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The answers of "703d" and "703e".
    void RefreshReturn();
    void BuyReturn();
    // The world position of the icon of the offer tapped last.
    engine::Vector3 GetCurItemLocalPos() const;

    void MovePage(int move);
    void ItemOnClick(SpecialShopItem& item);
    void RefreshOnClick();
    void ConfirmOnClick();
    void CloseOnClick();
    void DetailsShadeOnClick();

    // The record of the current map, or none.
    static AlpsMallData* CurMallData();
    // "HH:MM:SS" of whole hours (which may pass 23), minutes and seconds.
    static std::string CountDownText(float seconds);

private:
    void BuildOffers();
    void LayOutPages();
    void EvaluatePaidRefresh();
    void DrawCountDown();
    int RefreshPrice() const;
    void SendRefresh(const std::string& mode);
    void SendBuy(const SpecialShopItem& item);
    void SetArrow(const engine::Ref<engine::Button>& arrow, bool enabled);
    bool ArrowDisabled(const engine::Ref<engine::Button>& arrow) const;
    std::vector<int> listeners_;
    std::vector<engine::Ref<engine::Button>> bound_;
};
