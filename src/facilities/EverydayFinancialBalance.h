#pragma once
// An income or pay toast of the main screen: it slides to its slot's height, stays, fades and
// goes. A toast not of a facility (a roulette result) is drawn in yellow.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class EverydayFinancialBalance : public engine::Component {
public:
    static constexpr float MoveSeconds = 0.3f, ShowSeconds = 2.5f, FadeSeconds = 0.5f, FadedAlpha = 0.3f;
    static constexpr char GoldTextKey[] = "goldText";  // the unit after a roulette amount

    engine::Ref<engine::RectTransform> rectImg;
    engine::Ref<engine::Text> contentText;
    bool isRevenue = true;
    bool isLocalFacilities = true;
    double intradaySum = 0;
    std::string areaName;
    int index = -1;
    bool isDel = false;  // the display time is running
    float stopTime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // Slides to moveEndY in 0.3 s; the display time starts when it arrives.
    void Init(bool _isRevenue, double _intradaySum, float moveEndY, const std::string& sName, int iIndex);
    // Half the toast's own height.
    float GetHeightRadius() const;
    engine::Vector2 Pos() const;
    void Del();
    void StartCount();

private:
    void WriteText();
    bool fading_ = false;
};
