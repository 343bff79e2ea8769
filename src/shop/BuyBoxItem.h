#pragma once
// A card box tile of the shop: its figures from the tables, the buy button against the
// player's balance, the free box after its advertisement, and the details button.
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
#include "engine/ui/Text.h"

class BuyBoxItem : public engine::Component, public IMsgReceiver {
public:
    // The tile's position in the section: 0 the free box, 1 paid with card props, 2 with
    // diamonds.
    int m_index = 0;
    std::optional<RowData> box_data;
    std::optional<RowData> Carbox_data;
    // The price: card props for position 1, diamonds for position 2, 0 for the free box.
    int needNum = 0;

    engine::Ref<engine::Image> Icon;
    engine::Ref<engine::Text> Name, GoldText;
    engine::Ref<engine::Button> BuyBtn, ParticularButton;

    // Fills the tile for its position and binds its two buttons.
    void Init(int index);
    // The buy button.
    void OpenParticularsView();
    // The details button: the box popup of that box under the page area.
    void ShowBoxParticular(int index);
    // The free box after its advertisement (placement 8, position 0).
    void OnAdDoneCallback(const std::vector<std::any>& args);
    // Never consumes the message.
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void UpdateBtnState();
    // The box id sent with the open request: the CardBoxFront "id", position + 1 without one.
    std::string BoxId() const;
    void SendFreeBox();

    int buyListener_ = -1, particularListener_ = -1;
};
