#pragma once
// The card box popup of the shop: one box's figures from the tables, the price against the
// player's balance, and the open request. What the box holds comes back with the server's
// answer, which the result page shows.
#include <any>
#include <optional>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class BoxParticulars : public engine::Component, public IMsgReceiver {
public:
    static constexpr const char* OpenRequest = "7036";
    static constexpr const char* AdReportRequest = "7052";
    // The placement of the free box's advertisement.
    static constexpr int AdPlacement = 8;
    // The advertising manager.
    static constexpr int AdManagerId = 2;

    std::optional<RowData> box_data;
    int m_index = 0;
    std::string m_gold_num;
    engine::Ref<engine::Outline> outline;

    engine::Ref<engine::Button> BackBtn, Btn, BuyBtn;
    engine::Ref<engine::Image> BoxIcon, cardIco;
    engine::Ref<engine::Text> nameTex, CardTypeName_1, CardTypeName_2, CardTypeNum_1, CardTypeNum_2, MoneyNum;
    engine::Ref<engine::RectTransform> card_1Rt, card_2Rt;

    void SetViewInfo(int index);
    void PurchaseBox();
    void BackOnClick();
    // Never consumes the message.
    bool OnMsgHandler(const std::string& name, const std::vector<std::any>& args) override;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Send(const std::vector<std::string>& request);
    void Grey();

    int buyListener_ = -1;
    // Set once the open request has left: the popup is on its way out and buys nothing more.
    bool sent_ = false;
    // Greyed once; it stays so even without an outline to tell.
    bool greyed_ = false;
};
