#pragma once
// What both settings pages share: the player's name, avatar and progress line, the music and
// sound switches, and the buttons whose names go to the HUD's settings router. The variants
// differ in the sign-in line, the progress line, the share line and what the mail button does.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ServiceUpManage;

class SettingPlanePage : public engine::Component {
public:
    // The button router, given by the HUD controller.
    std::function<void(const std::string&)> createAction;

    // Set on the template.
    engine::Ref<engine::Text> playerNameTxt;
    engine::Ref<engine::Image> PlayerHeadImg;
    engine::Ref<engine::Text> curUnlockSceneNameTxt;
    engine::Ref<engine::Button> changeHeadBtn, platformLoginBtn;
    // The signed-in tick.
    engine::Ref<engine::Image> gouImg;
    engine::Ref<engine::Button> shareBtn, mailBtn;
    engine::Ref<engine::Button> musicButton, soundButton, closeButton;
    // The switch tracks: filled 1 when on, 0 when off.
    engine::Ref<engine::Image> musicImg, soundImg;
    engine::Ref<engine::Text> ShareLabel;
    // The diamonds of the first share of a day; its parent is the reward tag.
    engine::Ref<engine::Text> FirstShareDiamonNum;

    // The knobs: the music and sound buttons' own rectangles.
    engine::Ref<engine::RectTransform> musicRtTf, soundRtTf;
    bool isMusicOn = true;
    bool isSoundOn = true;
    // A knob is moving: taps on both switches are dropped meanwhile.
    bool isKeyDown = false;
    // The progress line as the template has it, a format with one "{0}".
    std::string curUnlockSceneStr;
    engine::Ref<ServiceUpManage> serviceUpManage;
    static constexpr float moveTime = 0.2f;
    static constexpr float knobX = 65;
    // The switch moving: 0 music, 1 sound.
    int iIndex = 0;
    std::string UnlockSceneId;

    void Start() override;
    void OnDestroy() override;

    void InitLabel();
    void RefreshPlayerHeadImg();
    virtual void IsShowLoginBtn() = 0;
    virtual void SetCurUnlockSceneName() = 0;
    void SetPlayerName();
    virtual void SetShareLabel() = 0;
    void SetShareTagActive();
    void SetFirstShareDiamonNum();
    void RefreshShare();
    // Hands a page button's name to the router.
    virtual void OpenSettingSecondInferface(const std::string& buttonName);
    // "musicOnOff" or "soundOnOff".
    void OnToOffOnClick(const std::string& sName);
    void MoveEnd();
    void OnClickClosed();

protected:
    // The variant's own buttons that go to the router, besides the four both have.
    virtual std::vector<engine::Ref<engine::Button>> ExtraRouterButtons() { return {}; }
    // The variant's own step before the lines are filled.
    virtual void BeforeLines() {}
    // The map id of the progress line, or empty after logging why there is none.
    std::string ProgressMapId();
    // The "Cost" 1001 figure as shown.
    static std::string FirstShareDiamonds();

private:
    void Listen(const engine::Ref<engine::Button>& button, std::function<void()> action);
    void SaveFlags();

    std::vector<std::pair<engine::Ref<engine::Button>, int>> listeners_;
    // A switch state the preference store has not taken yet.
    bool unsaved_ = false;
    bool closed_ = false;
};
