#pragma once
// What the main screen view reads from and asks of the HUD controller: the totals as the HUD
// shows them (they lag behind the player state while a reward flies in), the buff countdown,
// the star thresholds, the texts and sprites, and the effects and sounds it starts.
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

class UiMainInterfaceSource {
public:
    virtual ~UiMainInterfaceSource() = default;

    // Cash of the current map, diamonds and gold, as shown.
    virtual double CurGreenBackSum() const = 0;
    virtual double CurDiamondSum() const = 0;
    virtual double CurGlodSum() const = 0;
    // Whether the doubled-income buff counts down, and its whole seconds left.
    virtual bool IsTimeRun() const = 0;
    virtual int BuffSecondTime() const = 0;
    // Prosperity of the current map, the ascending prosperity of each further star, and the last
    // of those.
    virtual double UrbanProsperity() const = 0;
    virtual std::vector<double> ProsperityUp() const = 0;
    virtual double UrbanProsperityMax() const = 0;

    // The UI text of that name in the language in force.
    virtual std::string GetLanguageContent(const std::string& uiName) const = 0;
    // The sprite of that name from the main UI atlas; none when it has none.
    virtual std::optional<engine::Sprite> GetCurSprite(const std::string& uiName) const = 0;

    virtual void AudioPlay(const std::string& soundName) = 0;
    // The star-gain effect under a star of the prosperity bar.
    virtual void AddStarSumEffect(engine::RectTransform& star) = 0;
    // The flourish at a point of the prosperity bar, in the bar's own coordinates.
    virtual void UiFlourishEffectAnimInit(engine::RectTransform& bar, float x, float y) = 0;
    // Starts (isPlay) or stops a looping HUD sound by its key.
    virtual void PlayLoopAudio(const std::string& audioName, bool isLoop, bool isPlay) = 0;
};
