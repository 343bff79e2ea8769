#pragma once
// The offer dialog of a random event. It comes with the event screens; until then no dialog
// is ever open and callers skip it.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"

class PromptDialogBox : public engine::Component {
public:
    // The sponsor's investment as shown.
    engine::Ref<engine::Text> investmentText;
    // The manager's answer: (kind, "Left" or "Right").
    std::function<void(int, const std::string&)> adOnClickBack;

    // Fills the dialog for a kind.
    void SetDataInit(int iType, const std::string& sName, std::shared_ptr<engine::SpriteAtlas> spriteAtlas,
                     float exchangeTiemLength, float speedUpEffect, float exchangeTime, int busGetOffSum) {
        (void)iType, (void)sName, (void)spriteAtlas, (void)exchangeTiemLength, (void)speedUpEffect, (void)exchangeTime,
            (void)busGetOffSum;
    }

    // Slides the dialog out and removes it.
    void SendSucceedLevel() {}
    // After the prompt's advertisement: reports it (0), takes the offer and has it held.
    void WatchingTheGainEarnings(int sendType) { (void)sendType; }
};
