#pragma once
// The first-map tutorial. Only its process-wide flags and its finger's state exist so far; the
// tutorial itself (its steps, mask, finger and dialog) is built with the tasks subsystem.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Tutorial {

class TutorialManager : public engine::Component {
public:
    // The tutorial switch, set by the launcher from its setting and never cleared.
    static inline bool EnableTutorial = false;
    // True while the first-map tutorial runs.
    static inline bool IsTutorial = false;
    // The scene's tutorial; empty until the tutorial is built, and then no finger shows.
    static inline engine::Ref<TutorialManager> Instance;

    // A finger was asked for and not hidden since.
    bool IsShowingFinger = false;
    void HideFinger() { IsShowingFinger = false; }

    // A finger shows on the scene's tutorial.
    static bool FingerShowing() {
        TutorialManager* t = Instance.Get();
        return t && t->IsShowingFinger;
    }
};

}  // namespace Tutorial
