/*
 * Maps linear progress to eased progress by running tweeny's curves from 0 to 1, so that the value
 * returned is itself the progress.
 */
#include "engine/anim/Ease.h"

#include <tweeny/easing.h>

namespace engine {

float EaseValue(Ease ease, float t) {
    if (!(t > 0)) return 0;  // also catches NaN
    if (t >= 1) return 1;
    using E = tweeny::easing;
    // Only t strictly between 0 and 1 gets here: 0.5 gives 0.25 with InQuad and 0.75 with OutQuad.
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return E::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine: return E::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine: return E::sinusoidalInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuad: return E::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return E::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return E::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::OutBack: return E::backOut.run(t, 0.0f, 1.0f);
    }
    return t;
}

}  // namespace engine
