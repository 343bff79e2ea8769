#pragma once
// The floating tip: every "Msg_Tips" on the bus shows its text in one line that rises and
// fades. The component keeps itself across scene loads; its text is made in the current
// scene's "Canvas" from the built-in template "Text_tips", again after a scene change.
#include <any>
#include <string>
#include <vector>

#include "core/IMsgReceiver.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

class TextTips : public engine::Component, public IMsgReceiver {
public:
    // How high the tip rises above its start, in canvas units.
    static constexpr float kRise = 100;

    // The one tip component of the process; a second one (the start scene loaded again)
    // removes itself.
    static engine::Ref<TextTips> instance;

    // The tip's text; empty until the first tip, and again once its scene has ended.
    engine::Ref<engine::Text> m_debugText;

    void Start() override;
    void OnDestroy() override;
    // Never consumes the message.
    bool OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) override;

private:
    engine::Text* MakeText();
    void Play(engine::Text& text, const std::string& tip);
};
