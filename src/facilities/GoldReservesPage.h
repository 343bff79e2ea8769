#pragma once
// The gold vault page: the map's vault gold, taken into the account after an advertisement (or
// at once with the advertising manager), and the map's cash exchanged into vault gold from 5
// stars on. The server performs both and sends the new figures; the page only asks and redraws.
#include <memory>
#include <string>

#include "core/LoadGameLanguage.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class GoldReservesPage : public engine::Component {
public:
    // Set on the template.
    engine::Ref<LoadGameLanguage> extractGoldText, helpText;
    engine::Ref<engine::Button> extractButton, exchangeButton, helpButton, closeButton;
    engine::Ref<engine::Text> haveReserverGoldText, greenBackText, goldText;
    engine::Ref<engine::SceneObject> starHint, vaultView, helpView;
    // Where the gold of an exchange flies to.
    engine::Ref<engine::RectTransform> reserveGoldIco;

    std::string hintExtractGold;
    int subscriptionRatio = 1;
    int starVal = 0;
    int goldVal = 0;
    int haveReserverGoldVal = 0;
    float curGreenBackVal = 0;
    bool isUiGray = false;
    bool isHelpItem = false;
    bool isConversion = true;
    bool isFreeToReceive = false;
    engine::Ref<engine::Image> exchangeImg;
    std::shared_ptr<engine::Material> uiGray;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnClickButton(const std::string& name);
    // After the extraction advertisement (or at once with the manager): sends the extraction,
    // has it held for a reconnection and reports the advertisement.
    void AdOrExtractCallBack();
    // Redraws the vault after a map value update when its gold changed.
    void HaveReservesGoldValUpdate();

private:
    void ReadData();
    void ShowCash();
    void SetExchangeGray();
    void Send(std::vector<std::string> request);

    bool starRuleApplied_ = false;
    bool exchangeLocked_ = false;
    int listeners_[4] = {-1, -1, -1, -1};
};
