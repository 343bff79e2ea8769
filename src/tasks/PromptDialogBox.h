#pragma once
// The offer dialog of one random event (0 sponsor, 1 VIP, 2 bus, 3 cleaning, 4 night): free,
// for an advertisement or for diamonds. The event manager creates it from "promptDialogBox",
// sets it up and hears every answer through adOnClickBack.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

class PromptDialogBox : public engine::Component {
public:
    // Set on the template.
    std::vector<engine::Ref<engine::RectTransform>> titleRtTf;
    std::vector<engine::Ref<engine::RectTransform>> summarizeRtTf;
    std::vector<engine::Ref<engine::RectTransform>> effectBox;
    engine::Ref<engine::RectTransform> promptParent;
    engine::Ref<engine::Image> adImg;
    engine::Ref<engine::Image> roleIco;
    // The sponsor's offered amount, written by the HUD.
    engine::Ref<engine::Text> investmentText;
    engine::Ref<engine::Text> exchangeTiemText;
    engine::Ref<engine::Text> busGetOffSumText;
    engine::Ref<engine::Text> enterKeyText;
    engine::Ref<engine::Text> rightText;
    engine::Ref<engine::Text> adPriceText;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Button> consumeButton;
    engine::Ref<engine::RectTransform> dialogBoxTf;

    std::shared_ptr<engine::SpriteAtlas> curSpriteAtlas;
    // Found at creation under the right button.
    engine::Ref<engine::RectTransform> rightRtTf;
    engine::Ref<engine::RectTransform> adImgTf;
    engine::Ref<engine::RectTransform> residueDegreeDataTf;
    engine::Ref<engine::Image> rightButtonBg;

    float endX = 0;
    float speedUpEffect = 1;
    float exchangeTime = 10;
    int curType = 0;
    int busGetOffSum = 0;
    // The manager's answer: (kind, "Left" or "Right").
    std::function<void(int, const std::string&)> adOnClickBack;
    bool isFreeToReceive = false;
    bool isFingersOpen = false;
    // The "Cost" row pricing each kind; the night is priced by the cleaning row.
    std::array<std::string, 5> eventId{"303", "304", "305", "306", "306"};

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Fills the dialog for a kind; sName is not used.
    void SetDataInit(int iType, const std::string& sName, std::shared_ptr<engine::SpriteAtlas> spriteAtlas,
                     float exchangeTiemLength, float speedUpEffect, float exchangeTime, int busGetOffSum);
    // "LeftButton", "RightButton" or "consumeButton".
    void SelectOnClick(const std::string& buttonName);
    // The offer is taken: 0 free or after an advertisement, 1 paid with diamonds.
    void WatchingTheGainEarnings(int sendType);
    // Slides out and is then removed.
    void SendSucceedLevel();
    void SendClickEven();
    void DesSceneNode();
    void ChangeRightButtonState(bool isRefresh);
    void SetResidueFreeSum();
    void FirstAppearance();
    void SetButtonClose();
    void SetIcoSprite(const std::string& sName);

private:
    std::vector<std::pair<engine::Ref<engine::Button>, int>> listeners_;
    bool destroyed_ = false;
    // A diamond request is out: the button takes no more taps until the answer.
    bool diamondSent_ = false;
};
