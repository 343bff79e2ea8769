#pragma once
// The offer dialog of a random event. It comes with the event screens; until then no dialog
// is ever open and callers skip it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class PromptDialogBox : public engine::Component {
public:
    // The sponsor's investment as shown.
    engine::Ref<engine::Text> investmentText;

    // Slides the dialog out and removes it.
    void SendSucceedLevel() {}
    // After the prompt's advertisement: reports it (0), takes the offer and has it held.
    void WatchingTheGainEarnings(int sendType) { (void)sendType; }
};
