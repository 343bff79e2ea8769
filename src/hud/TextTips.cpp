/*
 * Turns a tip message into a short on-screen animation. Start claims the shared instance and
 * subscribes to the bus; a message with a usable text then goes through OnMsgHandler, which makes
 * the text object when the reference is empty and hands it to Play. Play works on that one object
 * by tweens, so a new tip replaces the one on show instead of queueing behind it.
 */
#include "hud/TextTips.h"

#include "core/GameEvents.h"
#include "core/MsgDispatcher.h"
#include "engine/anim/Tweens.h"
#include "engine/assets/BuiltinResources.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DocumentAsset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

ENGINE_COMPONENT(TextTips);

engine::Ref<TextTips> TextTips::instance;

void TextTips::Start() {
    // A duplicate leaves before it subscribes, so one message is not shown by two components.
    if (instance && instance.Get() != this) {
        engine::SceneObject::Destroy(this);
        return;
    }
    instance = this;
    if (!gameObject().ParentObject()) engine::SceneObject::KeepAcrossLoads(&gameObject());
    MsgDispatcher::GetInstance().Subscribe(GameEvents::Msg_Tips, this);
}

void TextTips::OnDestroy() {
    MsgDispatcher::GetInstance().UnSubscribe(GameEvents::Msg_Tips, this);
    // Only the owner clears the reference; a duplicate being destroyed leaves the live instance in
    // place.
    if (instance.Get() == this) instance.Reset();
}

bool TextTips::OnMsgHandler(const std::string& msgName, const std::vector<std::any>& args) {
    if (msgName != GameEvents::Msg_Tips || args.empty()) return false;
    const std::string* tip = std::any_cast<std::string>(&args[0]);
    std::string fromChars;
    // any_cast matches the stored type exactly, so a tip sent as a string literal needs this
    // second try. Its copy lives in fromChars, which has to outlast the use of tip below.
    if (const auto* c = std::any_cast<const char*>(&args[0])) tip = &(fromChars = *c);
    if (!tip || tip->empty()) return false;
    engine::Text* text = m_debugText.Get();
    if (!text) text = MakeText();
    if (text) Play(*text, *tip);
    return false;
}

engine::Text* TextTips::MakeText() {
    auto tmpl = engine::BuiltinResources::Load<engine::DocumentAsset>("Text_tips");
    engine::SceneObject* canvasObject = engine::SceneObject::Find("Canvas");
    if (!tmpl || !canvasObject) {
        engine::Log::Error(std::string("TextTips: no tip shown, there is no ") + (tmpl ? "Canvas" : "template Text_tips"));
        return nullptr;
    }
    engine::SceneObject* tipObject = tmpl->Instantiate(&canvasObject->transform());
    engine::Text* text = tipObject ? tipObject->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        engine::Log::Error("TextTips: the template Text_tips has no text");
        // Without this the textless object would stay behind in the canvas, one more for each tip.
        if (tipObject) engine::SceneObject::Destroy(tipObject);
        return nullptr;
    }
    // Its own canvas keeps the tip over every page.
    auto* own = tipObject->GetComponent<engine::Canvas>();
    if (!own) own = &tipObject->AddComponent<engine::Canvas>();
    own->overrideSorting = true;
    own->sortingOrder = 200;
    // Set only on success, so after a failure the next tip tries again.
    m_debugText = text;
    return text;
}

void TextTips::Play(engine::Text& text, const std::string& tip) {
    engine::SceneObject& tipObject = text.gameObject();
    // The stopped fades' handlers do not run: the restarted ones bring the tip back down.
    engine::Tweens::Kill(tipObject);
    text.text = tip;
    tipObject.SetActive(true);
    engine::Transform& tf = tipObject.transform();
    engine::Vector3 up = tf.LocalPosition();
    // The target is an absolute height, not a step. A tip interrupted at y 40 still rises to 100,
    // and the 100 taken off at the end brings it back to 0.
    up.y = kRise;
    // The tweens can outlive the text when its scene ends, so they hold a reference they can test.
    engine::Ref<engine::Text> ref(&text);
    auto getAlpha = [ref] { return ref ? ref->color.a : 0.f; };
    auto setAlpha = [ref](float a) {
        if (engine::Text* t = ref.Get()) t->SetAlpha(a);
    };
    // Rise and fade-in share the first 0.5 s; after a 1 s wait the fade-out takes another 0.5 s, 2
    // s in all. Each tween carries the tip object as its target, which is how Kill finds it.
    engine::Tweens::LocalMove(tf, up, 0.5f).SetUnscaledTime().SetTarget(&tipObject);
    engine::Tweens::Fade(getAlpha, setAlpha, 1, 0.5f)
        .SetUnscaledTime()
        .SetTarget(&tipObject)
        .OnComplete([ref, getAlpha, setAlpha] {
            engine::Text* t = ref.Get();
            if (!t) return;
            engine::Tweens::Fade(getAlpha, setAlpha, 0, 0.5f)
                .SetDelay(1)
                .SetUnscaledTime()
                .SetTarget(&t->gameObject())
                .OnComplete([ref] {
                    engine::Text* done = ref.Get();
                    if (!done) return;
                    engine::Transform& tf = done->gameObject().transform();
                    engine::Vector3 p = tf.LocalPosition();
                    p.y -= kRise;
                    tf.SetLocalPosition(p);
                    done->gameObject().SetActive(false);
                });
        });
}
