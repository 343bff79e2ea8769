/*
 * Runs the settings page from its first frame to its removal. Start ties the buttons to the page,
 * copies the two sound flags and fills the lines, leaving some of them to the variant. A tap on a
 * switch flips the page's own flag and starts a short move; MoveEnd then sets the volume and the
 * player's flag, and SaveFlags stores it on closing or destruction. isKeyDown, iIndex, unsaved_
 * and closed_ carry the state between these steps.
 */
#include "shop/SettingPlanePage.h"

#include <optional>

#include "core/AudioMannager.h"
#include "core/ExcelDataHelper.h"
#include "core/ExtensionString.h"
#include "core/GlobalDataManater.h"
#include "core/UiDataManager.h"
#include "engine/anim/Tweens.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteAtlas.h"
#include "hud/ServiceType.h"
#include "hud/ServiceUpManage.h"

namespace {

// These must equal the object names of the two switch buttons on the template, because
// OnToOffOnClick tells the switches apart by name.
constexpr char kMusicSwitch[] = "musicOnOff";
constexpr char kSoundSwitch[] = "soundOnOff";

// Sets a switch at once, without a move: off gives fill 0 and the knob at x = -65, on gives fill 1
// and x = 65.
void ShowSwitch(engine::Image* track, engine::RectTransform* knob, bool on) {
    if (track) track->SetFillAmount(on ? 1.f : 0.f);
    if (knob) knob->anchoredPosition.x = on ? SettingPlanePage::knobX : -SettingPlanePage::knobX;
}

}  // namespace

void SettingPlanePage::Listen(const engine::Ref<engine::Button>& button, std::function<void()> action) {
    engine::Button* b = button.Get();
    if (!b) return;
    // The button is kept beside its listener's id, since OnDestroy needs both to take the listener
    // off again.
    listeners_.emplace_back(button, b->onClick.AddListener(std::move(action)));
}

void SettingPlanePage::Start() {
    serviceUpManage = ServiceUpManage::instance;
    // The callbacks hold this Ref and test it on each call, so one that fires after the page is
    // gone does nothing.
    engine::Ref<SettingPlanePage> self(this);
    std::vector<engine::Ref<engine::Button>> routed{changeHeadBtn, platformLoginBtn, shareBtn, mailBtn};
    for (auto& extra : ExtraRouterButtons()) routed.push_back(extra);
    for (const auto& button : routed) {
        if (!button) continue;
        // The name is read once here; renaming the object later does not change what the router
        // receives.
        const std::string name = button->gameObject().Name();
        Listen(button, [self, name] {
            if (SettingPlanePage* page = self.Get()) page->OpenSettingSecondInferface(name);
        });
    }
    for (const auto* button : {&musicButton, &soundButton}) {
        if (!*button) continue;
        const std::string name = (*button)->gameObject().Name();
        Listen(*button, [self, name] {
            if (SettingPlanePage* page = self.Get()) page->OnToOffOnClick(name);
        });
    }
    Listen(closeButton, [self] {
        if (SettingPlanePage* page = self.Get()) page->OnClickClosed();
    });

    musicRtTf = engine::Ref<engine::RectTransform>(musicButton ? musicButton->GetComponent<engine::RectTransform>() : nullptr);
    soundRtTf = engine::Ref<engine::RectTransform>(soundButton ? soundButton->GetComponent<engine::RectTransform>() : nullptr);
    // The page works on copies; the player's flags change in MoveEnd.
    const PlayerSaveData& flags = UiDataManager::GetInstance().playerSaveData;
    isMusicOn = flags.isMusicOn;
    isSoundOn = flags.isSoundOn;
    // An on switch keeps the template's look, which is the on position.
    if (!isMusicOn) ShowSwitch(musicImg.Get(), musicRtTf.Get(), false);
    if (!isSoundOn) ShowSwitch(soundImg.Get(), soundRtTf.Get(), false);

    // The order matters: BeforeLines makes what the variant needs, and InitLabel must save the
    // format before SetCurUnlockSceneName writes the finished line over it.
    BeforeLines();
    InitLabel();
    RefreshPlayerHeadImg();
    IsShowLoginBtn();
    SetCurUnlockSceneName();
    SetPlayerName();
    SetShareLabel();
    SetShareTagActive();
    SetFirstShareDiamonNum();
}

// Listeners go first, so no tap reaches a page being taken down. MoveEnd has to come before the
// test of unsaved_, because it is what sets that flag. After OnClickClosed nothing is stored a
// second time.
void SettingPlanePage::OnDestroy() {
    for (auto& [button, id] : listeners_)
        if (engine::Button* b = button.Get()) b->onClick.RemoveListener(id);
    listeners_.clear();
    createAction = nullptr;
    // The HUD's fade destroys the page without its close button: a switch turned meanwhile,
    // even one still moving, is kept all the same.
    if (isKeyDown) MoveEnd();
    if (!closed_ && unsaved_) SaveFlags();
}

void SettingPlanePage::InitLabel() {
    // Must run while the text is still the template's; a later call would save the finished line,
    // which has no place left for a name.
    if (engine::Text* t = curUnlockSceneNameTxt.Get()) curUnlockSceneStr = t->text;
}

void SettingPlanePage::RefreshPlayerHeadImg() {
    engine::Image* head = PlayerHeadImg.Get();
    ServiceUpManage* hud = serviceUpManage.Get();
    if (!head || !hud) return;
    const std::string id = GlobalDataManater::Instance().PlayrHeadId();
    const std::string icon = Manager::ExcelDataHelper::Instance().GetValue("Head", id, "icon");
    if (icon.empty()) {
        engine::Log::Warning("SettingPlanePage: no Head icon for the avatar " + id);
        return;
    }
    // The first atlas that has the icon wins. If neither has it, the picture stays as it was.
    for (const auto* atlas : {&hud->CurSpAtlas, &hud->activityAtlas}) {
        if (!*atlas) continue;
        if (std::optional<engine::Sprite> sprite = (*atlas)->GetSprite(icon)) {
            head->sprite = sprite;
            return;
        }
    }
}

// Gives the "name" value of the map's "Scene" row, which the variant uses as a text key; the id
// itself stays in UnlockSceneId.
std::string SettingPlanePage::ProgressMapId() {
    UnlockSceneId = GlobalDataManater::Instance().LastestMapId();
    if (UnlockSceneId.empty()) {
        engine::Log::Error("Error! UnlockSceneId is null");
        return "";
    }
    const std::string name = Manager::ExcelDataHelper::Instance().GetValue("Scene", UnlockSceneId, "name");
    if (name.empty()) {
        engine::Log::Error("Error! name is null");
        return "";
    }
    return name;
}

void SettingPlanePage::SetPlayerName() {
    if (engine::Text* t = playerNameTxt.Get()) t->text = GlobalDataManater::Instance().UserName();
}

void SettingPlanePage::SetShareTagActive() {
    engine::Text* figure = FirstShareDiamonNum.Get();
    // The tag is reached through the figure's parent, so moving the figure in the template changes
    // what is hidden.
    engine::Transform* tag = figure ? figure->transform().Parent() : nullptr;
    if (tag) tag->gameObject().SetActive(GlobalDataManater::Instance().ShareTimes == 0);
}

std::string SettingPlanePage::FirstShareDiamonds() {
    return Manager::ExcelDataHelper::Instance().GetValue("Cost", "1001", "numValue");
}

void SettingPlanePage::SetFirstShareDiamonNum() {
    // A table value of "50" is shown as "+50".
    if (engine::Text* t = FirstShareDiamonNum.Get()) t->text = "+" + FirstShareDiamonds();
}

void SettingPlanePage::RefreshShare() {
    SetShareLabel();
    SetShareTagActive();
}

void SettingPlanePage::OpenSettingSecondInferface(const std::string& buttonName) {
    if (createAction) createAction(buttonName);
}

// One guard serves both switches, because iIndex and isKeyDown describe a single move. Turning
// music off flips isMusicOn now, runs the fill to 0 and the knob from 65 to -65 in 0.2 seconds,
// and leaves the volume to MoveEnd.
void SettingPlanePage::OnToOffOnClick(const std::string& sName) {
    if (isKeyDown) return;
    const bool music = sName == kMusicSwitch;
    if (!music && sName != kSoundSwitch) {
        engine::Log::Warning("SettingPlanePage: no switch named " + sName);
        return;
    }
    if (ServiceUpManage* hud = serviceUpManage.Get()) hud->AudioButtonPlay();
    isKeyDown = true;
    iIndex = music ? 0 : 1;
    // A reference, so the flip below changes the page's member; wasOn keeps the old value for
    // choosing the targets of both moves.
    bool& on = music ? isMusicOn : isSoundOn;
    engine::Ref<engine::Image> track = music ? musicImg : soundImg;
    engine::Ref<engine::RectTransform> knob = music ? musicRtTf : soundRtTf;
    const bool wasOn = on;
    on = !on;
    if (engine::Image* image = track.Get())
        engine::Tweens::To(
            [track] { return track ? track->fillAmount : 0.f; },
            [track](float v) {
                if (engine::Image* i = track.Get()) i->SetFillAmount(v);
            },
            wasOn ? 0.f : 1.f, moveTime)
            .SetTarget(engine::Ref<engine::Object>(image));
    engine::Ref<SettingPlanePage> self(this);
    auto end = [self] {
        if (SettingPlanePage* page = self.Get()) page->MoveEnd();
    };
    if (engine::RectTransform* rt = knob.Get()) {
        engine::Tweens::AnchorPos(*rt, {wasOn ? -knobX : knobX, rt->anchoredPosition.y}, moveTime).OnComplete(end);
    } else {
        // Without a knob nothing moves; the switch still takes effect after the move's time.
        Invoke(end, moveTime);
    }
}

void SettingPlanePage::MoveEnd() {
    // The move's end, closing and destruction all come here. The first to arrive does the work and
    // clears isKeyDown, so a late end of the move changes nothing.
    if (!isKeyDown) return;
    isKeyDown = false;
    PlayerSaveData& flags = UiDataManager::GetInstance().playerSaveData;
    if (iIndex == 1) {
        AudioMannager::SetSFXVolume(isSoundOn ? 1.f : 0.f);
        flags.isSoundOn = isSoundOn;
    } else {
        AudioMannager::SetMusicVolume(isMusicOn ? 1.f : 0.f);
        flags.isMusicOn = isMusicOn;
    }
    unsaved_ = true;
}

void SettingPlanePage::SaveFlags() {
    UiDataManager::GetInstance().SaveDataToPlayerPrefs();
    unsaved_ = false;
}

void SettingPlanePage::OnClickClosed() {
    // A second tap before the object is gone would play the sound and store again.
    if (closed_) return;
    closed_ = true;
    if (ServiceUpManage* hud = serviceUpManage.Get()) {
        hud->AudioPlay(false);
        hud->serviceType = ServiceType::nullPage;
    }
    // A switch still moving takes effect before the flags are stored.
    if (isKeyDown) MoveEnd();
    // Stores even if no switch was touched, and clears unsaved_ for OnDestroy.
    SaveFlags();
    engine::SceneObject::Destroy(&gameObject());
}
