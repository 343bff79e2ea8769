#pragma once
// The main screen's figures from the HUD controller's cached totals: cash and diamonds lag
// behind the player state while a reward flies in and then show the rolling counter; the buff
// countdown and the star thresholds are the controller's. Once the controller is gone the
// figures come from the player state.
#include <memory>

#include "engine/core/Object.h"
#include "hud/UiMainInterfacePlayerSource.h"

class ServiceUpManage;

class UiMainInterfaceHudSource : public UiMainInterfaceSource {
public:
    explicit UiMainInterfaceHudSource(engine::Ref<ServiceUpManage> hud) : hud_(std::move(hud)) {}

    // While a roll runs, the value the counter shows this frame.
    double CurGreenBackSum() const override;
    double CurDiamondSum() const override;
    double CurGlodSum() const override;
    bool IsTimeRun() const override;
    int BuffSecondTime() const override;
    double UrbanProsperity() const override;
    std::vector<double> ProsperityUp() const override;
    double UrbanProsperityMax() const override;

    std::string GetLanguageContent(const std::string& uiName) const override;
    std::optional<engine::Sprite> GetCurSprite(const std::string& uiName) const override;

    void AudioPlay(const std::string& soundName) override;
    void AddStarSumEffect(engine::RectTransform& star) override;
    void UiFlourishEffectAnimInit(engine::RectTransform& bar, float x, float y) override;
    void PlayLoopAudio(const std::string& audioName, bool isLoop, bool isPlay) override;

private:
    engine::Ref<ServiceUpManage> hud_;
    UiMainInterfacePlayerSource player_;
};
