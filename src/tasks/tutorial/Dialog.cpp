/*
 * Runs the tutorial's dialog box and its pointing finger. Init finds the parts by path and has to
 * come before the rest; Show slides the box in and types the text, and a finished text opens the
 * box to a tap, which Update hands to the TutorialManager. Hide slides the box out and reports
 * back through its callback. Tweens and typing run on real time, because the tutorial stops game
 * time while dialogs are up. The finger's endless loops are kept in one list, so that a new
 * animation or HideFinger can kill the old ones.
 */
#include "tasks/tutorial/Dialog.h"

#include <cmath>
#include <memory>

#include "engine/anim/Tweens.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "startup/net/SocketManager.h"
#include "tasks/tutorial/TutorialManager.h"

namespace Tutorial {

ENGINE_COMPONENT(Dialog);

const std::string Dialog::no_breaking_space = "\xC2\xA0";

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector2;

// Gives null for a missing root or child. The helpers below accept null, so a template that lacks
// a part loses just that part's effect.
SceneObject* Child(SceneObject* root, const char* path) {
    if (!root) return nullptr;
    engine::Transform* t = root->transform().Find(path);
    return t ? &t->gameObject() : nullptr;
}

engine::RectTransform* Rect(SceneObject* o) { return o ? o->GetComponent<engine::RectTransform>() : nullptr; }

engine::Graphic* GraphicOf(SceneObject* o) { return o ? o->GetComponent<engine::Graphic>() : nullptr; }

void SetActive(SceneObject* o, bool active) {
    if (o) o->SetActive(active);
}

void SetAlpha(SceneObject* o, float alpha) {
    if (engine::Graphic* g = GraphicOf(o)) g->SetAlpha(alpha);
}

// Fades a graphic on real time; the tween ends with the graphic's object.
engine::Tween FadeOn(SceneObject* o, float to, float seconds) {
    // The tween's callbacks hold this Ref and test it on each call, since the graphic can go while
    // the tween runs. Without a graphic an empty tween is returned, which Hide tells apart with
    // IsActive.
    Ref<engine::Graphic> g(GraphicOf(o));
    if (!g) return {};
    return engine::Tweens::Fade([g] { return g ? g->color.a : 0.0f; },
                                [g](float a) {
                                    if (engine::Graphic* live = g.Get()) live->SetAlpha(a);
                                },
                                to, seconds)
        .SetTarget(Ref<engine::Object>(&o->transform().gameObject()))
        .SetUnscaledTime();
}

engine::Tween MoveOn(SceneObject* o, Vector2 to, float seconds) {
    engine::RectTransform* r = Rect(o);
    if (!r) return {};
    return engine::Tweens::AnchorPos(*r, to, seconds).SetUnscaledTime();
}

engine::Tween ScaleOn(SceneObject* o, float to, float seconds) {
    if (!o) return {};
    return engine::Tweens::Scale(o->transform(), to, seconds).SetUnscaledTime();
}

void Place(SceneObject* o, Vector2 at) {
    if (engine::RectTransform* r = Rect(o)) r->anchoredPosition = at;
}

// Byte offsets of the characters of a UTF-8 text, with the text's length last.
std::vector<size_t> CharacterStarts(const std::string& s) {
    std::vector<size_t> starts;
    // Bytes of the form 10xxxxxx continue a character and are skipped: "aé" is the bytes 61 C3 A9
    // and gives the offsets 0, 1 and 3, the last being the length.
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    // This closing offset lets a count equal to the number of characters be looked up too; an
    // empty text gives just {0}.
    starts.push_back(s.size());
    return starts;
}

}  // namespace

void Dialog::Init() {
    SceneObject* self = &gameObject();
    m_selfTf = Ref<SceneObject>(self);
    m_dialogTf = Ref<SceneObject>(Child(self, "Dialog"));
    m_iconImage = Ref<SceneObject>(Child(self, "Dialog/Icon"));
    SceneObject* text = Child(self, "Dialog/Text");
    SceneObject* name = Child(self, "Dialog/Text_name");
    m_text = Ref<engine::Text>(text ? text->GetComponent<engine::Text>() : nullptr);
    m_nameText = Ref<engine::Text>(name ? name->GetComponent<engine::Text>() : nullptr);
    // The loop count of -1 repeats without end, back and forth between the image's starting y and
    // 10.
    if (engine::RectTransform* bob = Rect(Child(self, "Dialog/Image")))
        engine::Tweens::AnchorPos(*bob, {bob->anchoredPosition.x, 10}, 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetUnscaledTime();
    m_fingerTf = Ref<SceneObject>(Child(self, "Panel_mask/Image_touch"));
    self->SetActive(false);
}

// A hidden box slides in for half a second and types once the background's fade ends; a box that
// is already up types at once. Taps stay off until the text is complete.
void Dialog::Show(const std::string& name, const std::string& textStr, const std::string& /*iconName*/) {
    SetClick(false);
    // Example: the first Show gets 1 and starts the slide, a second Show during it gets 2 and
    // types its own text at once. When the fade ends, 1 no longer matches 2, so the first text is
    // not typed over the second.
    const int generation = ++m_showGeneration;
    StopTyping();
    gameObject().SetActive(true);
    SetActive(m_dialogTf.Get(), true);
    if (m_text) m_text->text.clear();
    if (m_showing) {
        StartTyping(textStr);
        return;
    }
    // Set when the slide begins, not when it ends, so a Show during the slide takes the short path
    // above.
    m_showing = true;
    MoveOn(m_dialogTf.Get(), {0, 0}, 0.5f);
    FadeOn(m_iconImage.Get(), 1, 0.5f);
    Ref<Dialog> self(this);
    const std::string name_ = name;
    // The lambda keeps its own copies of the strings, because it runs half a second after Show has
    // returned and the caller's strings may be gone.
    FadeOn(Child(m_dialogTf.Get(), "Bg"), 1, 0.5f).OnComplete([self, name_, textStr, generation] {
        Dialog* d = self.Get();
        // A Hide during the slide clears m_showing, so neither name nor icon comes back on a box
        // that is leaving.
        if (!d || !d->m_showing) return;
        if (d->m_nameText) d->m_nameText->text = name_;
        SetActive(d->m_iconImage.Get(), true);
        // A text asked for during the slide is being typed already.
        if (d->m_showGeneration == generation) d->StartTyping(textStr);
    });
}

void Dialog::Hide(std::function<void()> callback) {
    // Makes the fade callback of a Show still in progress stale, even if another Show sets
    // m_showing again before it runs.
    ++m_showGeneration;
    m_showing = false;
    SetClick(false);
    // Typing has to stop before the text is cleared: a running ShowWords would write the text
    // again on its next frame and turn taps back on at its end.
    StopTyping();
    if (m_text) m_text->text.clear();
    if (m_nameText) m_nameText->text.clear();
    SetActive(m_iconImage.Get(), false);
    MoveOn(m_dialogTf.Get(), {0, -300}, 0.5f);
    FadeOn(m_iconImage.Get(), 0, 0.5f);
    // This fade carries the callback, as it lasts the same half second as the slide.
    engine::Tween bgFade = FadeOn(Child(m_dialogTf.Get(), "Bg"), 0, 0.5f);
    if (!callback) return;
    if (bgFade.IsActive()) {
        bgFade.OnComplete(std::move(callback));
        return;
    }
    // A box without a background still reports the end of its slide.
    engine::Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 0.5f)
        .SetTarget(Ref<engine::Object>(&gameObject()))
        .SetUnscaledTime()
        .OnComplete(std::move(callback));
}

// Stops the earlier routine first, so two texts are never typed into the box in turns.
void Dialog::StartTyping(const std::string& textStr) {
    StopTyping();
    m_typing = StartRoutine(ShowWords(m_text, textStr));
}

void Dialog::StopTyping() {
    if (m_typing) StopRoutine(m_typing);
    m_typing = {};
}

// Types at 50 characters a second. The count comes from the elapsed time, not from the number of
// frames, so a slow frame of 0.1 seconds adds five characters at once. Text and string are taken
// by value because the routine lives on after the call that started it.
engine::Routine Dialog::ShowWords(engine::Ref<engine::Text> text, std::string textStr) {
    const std::vector<size_t> starts = CharacterStarts(textStr);
    const int length = static_cast<int>(starts.size()) - 1;
    // Cutting the string at these offsets keeps a character of several bytes whole.
    auto bytesOf = [&](int count) { return starts[static_cast<size_t>(count)]; };
    double elapsed = 0;
    int previous = 0;
    for (;;) {
        // The first pass has an elapsed time of 0 and shows nothing, unless the text is empty; the
        // minimum keeps the count inside the offsets.
        int count = std::min(length, static_cast<int>(std::floor(elapsed * ShowWordsPersecond)));
        // Entered when a '<' is among the characters about to appear. In "Hi
        // <color=red>ok</color>!" it is character 3 and the closing tag starts at byte 16, so end
        // is 24 and the count jumps to 24.
        if (count > previous &&
            textStr.find('<', bytesOf(previous)) < bytesOf(count)) {
            // A colour tag shows whole, up to the end of its closing tag.
            const size_t close = textStr.find("</color>", bytesOf(previous));
            if (close != std::string::npos) {
                const size_t end = close + 8;
                count = 0;
                while (count < length && bytesOf(count) < end) ++count;
                // Moves the clock to match the jump, here 24 / 50 = 0.48 seconds, so the "!"
                // follows at the usual pace. A '<' with no closing tag after it is typed like any
                // other character.
                elapsed = count / ShowWordsPersecond;
            }
        }
        if (engine::Text* t = text.Get()) t->text = textStr.substr(0, bytesOf(count));
        // An empty text has length 0 and gets here on the first pass, so it can be tapped away at
        // once.
        if (count >= length) {
            SetClick(true);
            co_return;
        }
        previous = count;
        co_yield engine::NextFrame{};
        // Scaled time would stand still while the tutorial pauses the game, and the text would
        // never finish.
        elapsed += engine::Time::UnscaledDeltaTime();
    }
}

void Dialog::SetDialogActive(bool active) { SetActive(m_dialogTf.Get(), active); }

void Dialog::StopFingerTweens() {
    for (auto& tween : m_fingerTweens) tween.Kill();
    m_fingerTweens.clear();
}

// Grows and fades the light while the finger moves up and down. Both light loops last one second,
// 0.3 + 0.5 + 0.2 for the scale and 0.5 + 0.5 for the fade, so they stay in step; steps of length
// 0 jump back to the start values.
void Dialog::ShowFingerClick() {
    SceneObject* touch = m_fingerTf.Get();
    if (!touch) return;
    StopFingerTweens();
    touch->SetActive(true);
    SetActive(Child(touch, "Image_arrow"), false);

    if (SceneObject* light = Child(touch, "Image_light")) {
        light->SetActive(true);
        light->transform().SetLocalScale({0, 0, 0});
        m_fingerTweens.push_back(engine::Tweens::Sequence()
                                     .AppendInterval(0.3f)
                                     .Append(ScaleOn(light, 1.5f, 0.5f))
                                     .AppendInterval(0.2f)
                                     .Append(ScaleOn(light, 0, 0))
                                     .SetLoops(-1)
                                     .SetUnscaledTime());
        // A killed loop may have left the light half faded, so its colour is set afresh before the
        // new one starts.
        if (engine::Graphic* g = GraphicOf(light)) g->color = engine::Color::White();
        m_fingerTweens.push_back(engine::Tweens::Sequence()
                                     .AppendInterval(0.5f)
                                     .Append(FadeOn(light, 0, 0.5f))
                                     .Append(FadeOn(light, 1, 0))
                                     .SetLoops(-1)
                                     .SetUnscaledTime());
    }
    if (SceneObject* finger = Child(touch, "Image_finger")) {
        // ShowFingerMove leaves the finger moved, turned by 30 degrees and possibly transparent;
        // all three are undone here.
        SetAlpha(finger, 1);
        Place(finger, {0, -30});
        finger->transform().SetLocalRotation({});
        m_fingerTweens.push_back(engine::Tweens::Sequence()
                                     .Append(MoveOn(finger, {0, 0}, 0.5f))
                                     .Append(MoveOn(finger, {0, -30}, 0.5f))
                                     .SetLoops(-1)
                                     .SetUnscaledTime());
    }
}

// Shows a drag from (0, 0) to the target, given in the finger's anchored coordinates. The two
// light loops and the finger's loop each last 1.6 seconds, so a changed duration in one needs the
// same change in the others to keep them together.
void Dialog::ShowFingerMove(engine::Vector3 target) {
    SceneObject* touch = m_fingerTf.Get();
    if (!touch) return;
    StopFingerTweens();
    touch->SetActive(true);
    if (SceneObject* arrow = Child(touch, "Image_arrow")) {
        arrow->SetActive(true);
        Place(arrow, {0, 0});
        // The unsigned angle between (1, 1) and the drag's direction.
        const float len = std::sqrt(target.x * target.x + target.y * target.y);
        float degrees = 0;
        // A target at the origin has no direction and would divide by zero; the arrow then stays
        // at 0 degrees.
        if (len > 1e-5f) {
            // For the target (0, 100) this is 100 / 141.4 = 0.707, which gives 45 degrees; (100,
            // 100) gives 0. The clamp matters because rounding can push the value just past 1,
            // where acos returns NaN.
            const float cosine = std::clamp((target.x + target.y) / (len * std::sqrt(2.0f)), -1.0f, 1.0f);
            degrees = std::acos(cosine) * engine::kRad2Deg;
        }
        arrow->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, degrees));
    }
    if (SceneObject* light = Child(touch, "Image_light")) {
        light->SetActive(true);
        light->transform().SetLocalScale({0, 0, 0});
        m_fingerTweens.push_back(engine::Tweens::Sequence()
                                     .Append(ScaleOn(light, 1.5f, 0.5f))
                                     .AppendInterval(0.1f)
                                     .Append(ScaleOn(light, 0, 1))
                                     .SetLoops(-1)
                                     .SetUnscaledTime());
        if (engine::Graphic* g = GraphicOf(light)) g->color = engine::Color::White();
        m_fingerTweens.push_back(engine::Tweens::Sequence()
                                     .Append(FadeOn(light, 0, 0.6f))
                                     .AppendInterval(1)
                                     .Append(FadeOn(light, 1, 0))
                                     .SetLoops(-1)
                                     .SetUnscaledTime());
    }
    if (SceneObject* finger = Child(touch, "Image_finger")) {
        Place(finger, {0, 0});
        finger->transform().SetLocalRotation(engine::Quaternion::Euler(0, 0, 30));
        SetAlpha(finger, 0);
        // The finger fades in, drags to the target, fades out and travels back unseen before the
        // next round.
        m_fingerTweens.push_back(engine::Tweens::Sequence()
                                     .Append(FadeOn(finger, 1, 0.2f))
                                     .Append(MoveOn(finger, {target.x, target.y}, 1))
                                     .Append(FadeOn(finger, 0, 0.2f))
                                     .Append(MoveOn(finger, {0, 0}, 0.2f))
                                     .SetLoops(-1)
                                     .SetUnscaledTime());
    }
}

void Dialog::HideFinger() {
    SetActive(m_fingerTf.Get(), false);
    SetActive(Child(&gameObject(), "Panel_mask/Image_highLightUI"), false);
    StopFingerTweens();
}

void Dialog::Destroy() { SceneObject::Destroy(&gameObject()); }

// Returns what has been typed so far, not the whole text that Show was given.
std::string Dialog::GetText() const { return m_text ? m_text->text : std::string(); }

void Dialog::Update() {
    if (!m_enableClick) return;
    // The primary pointer: the first mouse button or the first finger.
    const bool released = engine::Input::GetMouseButtonUp(0) ||
                          (engine::Input::TouchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended);
    if (!released) return;
    SocketManager* socket = SocketManager::instance.Get();
    // Without a connection the tap is ignored but m_enableClick stays on, so the player can tap
    // again once the socket is back.
    if (!socket || !socket->Connected()) return;
    // Turned off before the manager is called, so one tap advances one step; the next text turns
    // it on again when it is complete.
    SetClick(false);
    if (TutorialManager* manager = TutorialManager::Instance.Get()) {
        manager->ClickDialog();
        return;
    }
    // The tutorial went away under its overlay: nothing can take the tap, so the overlay goes too.
    engine::Log::Error("tutorial obj destroyed!!!");
    Destroy();
}

}  // namespace Tutorial
