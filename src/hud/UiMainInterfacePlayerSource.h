#pragma once
// The main screen's figures straight from the player state, for as long as the HUD controller
// keeps no cached totals of its own: cash, diamonds and gold as the player state holds them,
// the star thresholds of the current map from the tables, texts and sprites through the HUD
// controller when there is one. It runs no buff countdown and starts no effects or sounds.
#include "hud/UiMainInterfaceSource.h"

class UiMainInterfacePlayerSource : public UiMainInterfaceSource {
public:
    double CurGreenBackSum() const override;
    double CurDiamondSum() const override;
    double CurGlodSum() const override;
    bool IsTimeRun() const override { return false; }
    int BuffSecondTime() const override { return 0; }
    // The whole part of the current map's prosperity.
    double UrbanProsperity() const override;
    // "SceneNumber" row of the current map, column "star_id", names the star group; the
    // group's "SceneStar" rows after its first give "need_prosperity" in table order.
    std::vector<double> ProsperityUp() const override;
    double UrbanProsperityMax() const override;

    std::string GetLanguageContent(const std::string& uiName) const override;
    std::optional<engine::Sprite> GetCurSprite(const std::string& uiName) const override;

    void AudioPlay(const std::string&) override {}
    void AddStarSumEffect(engine::RectTransform&) override {}
    void UiFlourishEffectAnimInit(engine::RectTransform&, float, float) override {}
    void PlayLoopAudio(const std::string&, bool, bool) override {}
};
