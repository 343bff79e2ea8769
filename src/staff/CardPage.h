#pragma once
// The special-staff card page: the ordinary and rare cards as tiles with their fragment
// progress, and a detail panel in which a card is activated or its level raised. The reply hub
// redraws the panel through Instance when the server answers.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ExcelDataHelper.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "staff/CardData.h"
#include "staff/CardInfo.h"

class CardPage : public engine::Component {
public:
    static inline engine::Ref<CardPage> Instance;

    engine::Ref<engine::SceneObject> _cardItem, _cardContent;
    engine::Ref<engine::SceneObject> _color4BG, _color3BG, _color2BG, _color1BG;
    engine::Ref<engine::SceneObject> _cardDetailsUI;
    std::shared_ptr<engine::SpriteAtlas> dispatchAtlas;
    CardInfo nowCardInfo;

    void Awake() override;
    void Start() override;
    void Update() override;

    void InitMainUI();
    // Places the tiles of one rarity; the vertical position of the last tile (startY when none).
    int GetCardInfoByColor(const TableData& tableData, int startY, const std::string& color);
    static CardInfo GetCardInfo(const RowData& rowData);
    void InitCardDetailsUI(const CardInfo& cardInfo);
    // After the server's answer: the record's level, the effects restarted, the panel redrawn.
    void InitCardDetailsUI(const ::CardData& cardData);
    void UpgradeCard();
    void ActivationCard();
    void CloseCardPage(const std::vector<std::string>& args);
    void GetCardButton(const std::vector<std::string>& args);
    void CloseCardDetailsUI(const std::vector<std::string>& args);
    void AddClickEvent(engine::Transform* tran, std::function<void(const std::vector<std::string>&)> callback,
                       std::vector<std::string> callbackData);
    static void ClearContent(engine::SceneObject* content);

private:
    // The rarity styling of a tile or of the panel's card, under root.
    void Style(engine::SceneObject* root, const std::string& color, bool panel);
    void SetDispatchSprite(engine::SceneObject* root, const std::string& path, const std::string& name);
};
