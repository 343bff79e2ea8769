/*
 * Supplies the main screen with figures, texts, sprites, sounds and effects, using the HUD
 * controller while it lives. Each method that needs the controller asks hud_ afresh, because it
 * may go away between two calls. Without it, sums and prosperity come from player_, the buff timer
 * reads as stopped, and sounds and effects are dropped. Texts and sprites go through player_ in
 * both cases.
 */
#include "hud/UiMainInterfaceHudSource.h"

#include "hud/ServiceUpManage.h"

double UiMainInterfaceHudSource::CurGreenBackSum() const {
    const ServiceUpManage* hud = hud_.Get();
    if (!hud) return player_.CurGreenBackSum();
    // With a cached total of 500 and a counter standing at 420, this gives 420 while the roll flag
    // is set and 500 once it clears.
    return hud->isGreenBackRoll ? hud->greenBackRollShown : hud->curGreenBackSum;
}

// Diamonds have their own roll flag, so one sum can roll while the other stands still.
double UiMainInterfaceHudSource::CurDiamondSum() const {
    const ServiceUpManage* hud = hud_.Get();
    if (!hud) return player_.CurDiamondSum();
    return hud->isDiamondRoll ? hud->diamondRollShown : hud->curDiamondSum;
}

double UiMainInterfaceHudSource::CurGlodSum() const {
    const ServiceUpManage* hud = hud_.Get();
    return hud ? hud->curGlodSum : player_.CurGlodSum();
}

bool UiMainInterfaceHudSource::IsTimeRun() const {
    const ServiceUpManage* hud = hud_.Get();
    return hud && hud->isTimeRun;
}

// The player source is not asked for the countdown; zero goes with the false that IsTimeRun gives
// in the same case.
int UiMainInterfaceHudSource::BuffSecondTime() const {
    const ServiceUpManage* hud = hud_.Get();
    return hud ? hud->buffSecondTime : 0;
}

double UiMainInterfaceHudSource::UrbanProsperity() const {
    const ServiceUpManage* hud = hud_.Get();
    return hud ? hud->urbanProsperity : player_.UrbanProsperity();
}

std::vector<double> UiMainInterfaceHudSource::ProsperityUp() const {
    const ServiceUpManage* hud = hud_.Get();
    return hud ? hud->prosperityUp : player_.ProsperityUp();
}

double UiMainInterfaceHudSource::UrbanProsperityMax() const {
    const ServiceUpManage* hud = hud_.Get();
    return hud ? hud->urbanProsperityMax : player_.UrbanProsperityMax();
}

// player_ itself turns to ServiceUpManage::instance first, so the controller's texts are still
// used while it exists.
std::string UiMainInterfaceHudSource::GetLanguageContent(const std::string& uiName) const {
    return player_.GetLanguageContent(uiName);
}

std::optional<engine::Sprite> UiMainInterfaceHudSource::GetCurSprite(const std::string& uiName) const {
    return player_.GetCurSprite(uiName);
}

void UiMainInterfaceHudSource::AudioPlay(const std::string& soundName) {
    if (ServiceUpManage* hud = hud_.Get()) hud->AudioPlay(soundName);
}

void UiMainInterfaceHudSource::AddStarSumEffect(engine::RectTransform& star) {
    if (ServiceUpManage* hud = hud_.Get()) hud->AddStarSumEffect(star.transform());
}

void UiMainInterfaceHudSource::UiFlourishEffectAnimInit(engine::RectTransform& bar, float x, float y) {
    if (ServiceUpManage* hud = hud_.Get()) hud->UiFlourishEffectAnimInit(bar.transform(), x, y);
}

void UiMainInterfaceHudSource::PlayLoopAudio(const std::string& audioName, bool isLoop, bool isPlay) {
    if (ServiceUpManage* hud = hud_.Get()) hud->PlayLoopAudio(audioName, isLoop, isPlay);
}
