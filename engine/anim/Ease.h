#pragma once
// Easing curves: map a tween's linear progress to the progress it shows.
namespace engine {

enum class Ease { Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, OutBack };

// What a tween uses unless told otherwise: a gentle slow-down toward the end.
constexpr Ease kDefaultEase = Ease::OutQuad;

// The eased progress of t in [0, 1]: exactly 0 at or below 0 and exactly 1 at or above 1, so
// tweens end on their exact values; OutBack overshoots 1 on its way.
float EaseValue(Ease ease, float t);

}  // namespace engine
