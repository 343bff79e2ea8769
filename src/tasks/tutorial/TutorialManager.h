#pragma once
// The first-map tutorial. Only its two process-wide flags exist so far; the tutorial itself
// (its steps, mask, finger and dialog) is built with the tasks subsystem.
#include "engine/core/Component.h"

namespace Tutorial {

class TutorialManager : public engine::Component {
public:
    // The tutorial switch, set by the launcher from its setting and never cleared.
    static inline bool EnableTutorial = false;
    // True while the first-map tutorial runs.
    static inline bool IsTutorial = false;
};

}  // namespace Tutorial
