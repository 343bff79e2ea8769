/*
 * Collects injected events and turns them into one stable input state per frame. Queue() appends
 * to pending_; Sync(), called by the frame-start hook and by readers, runs Promote() once per
 * frame, which clears the last frame's edges and applies the events in order. Mouse, touch and key
 * data are then read until the next promotion. Both Queue() and Sync() call the hook's Ensure()
 * first, which wipes everything when a new engine has taken over.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Time.h"

namespace engine {

InputState& InputState::Get() {
    static InputState state;
    return state;
}

InputState::InputState()
    : hook_(FramePhase::FrameStart, [this] { Sync(); }, [this] {
          // A new engine starts with nothing pressed.
          pending_.clear();
          ClearAll();
      }) {}

// Held input is released by the next Promote(), so it still reads as held until then. Events
// queued after this call survive and apply after the release.
void InputState::Reset() {
    pending_.clear();
    releaseAll_ = true;
}

void InputState::ClearAll() {
    frame_ = -1;
    releaseAll_ = false;
    mouseHeld_ = {};
    mouseDown_ = {};
    mouseUp_ = {};
    mousePosition_ = {};
    scroll_ = {};
    fingers_.clear();
    keysHeld_.clear();
    keysDown_.clear();
    keysUp_.clear();
    typed_.clear();
}

bool InputState::Queue(Event e) {
    // Ensure() must come before the push, because installing the hook on a new engine clears
    // pending_.
    if (!hook_.Ensure()) {
        Log::Warning("input injected while no engine runs: ignored");
        return false;
    }
    pending_.push_back(e);
    return true;
}

void InputState::Sync() {
    if (!hook_.Ensure()) return;
    Engine* e = Engine::Current();
    // Outside a frame the last state stays readable. Within one, only the first call promotes, so
    // events injected later in the frame wait for the next.
    if (!e->InFrame() || frame_ == Time::FrameCount()) return;
    frame_ = Time::FrameCount();
    Promote();
}

void InputState::Promote() {
    mouseDown_ = {};
    mouseUp_ = {};
    scroll_ = {};
    keysDown_.clear();
    keysUp_.clear();
    typed_.clear();
    if (releaseAll_) {
        releaseAll_ = false;
        // This release sets no up edges: mouseUp_ and keysUp_ were just cleared and stay empty
        // unless later events fill them.
        mouseHeld_ = {};
        fingers_.clear();
        keysHeld_.clear();
    }
    // An ended finger is kept through the frame it ended in, so that its last phase can be read,
    // and goes here.
    std::erase_if(fingers_, [](const Finger& f) { return f.ended; });
    for (auto& f : fingers_) {
        f.began = f.moved = false;
        f.touch.deltaPosition = {};
    }
    auto events = std::move(pending_);
    pending_.clear();
    for (const auto& ev : events) Apply(ev);
    for (auto& f : fingers_) {
        Touch& t = f.touch;
        // A finger that began and ended before the same frame therefore reports Ended or Canceled,
        // not Began.
        if (f.ended) continue;  // phase set by the end or cancel
        t.phase = f.began ? TouchPhase::Began : f.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    // The first finger drives the primary pointer, and the pointer stays where it left.
    if (!fingers_.empty()) mousePosition_ = fingers_.front().touch.position;
}

InputState::Finger* InputState::LiveFinger(int id) {
    // An id can appear twice in one frame, once ended and once begun anew, so ended entries are
    // passed over.
    for (auto& f : fingers_)
        if (f.touch.fingerId == id && !f.ended) return &f;
    return nullptr;
}

void InputState::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::MouseDown:
            mousePosition_ = e.position;
            // A repeated press gives no second edge. A press and release in one frame leave both
            // edges set and the button not held.
            if (!mouseHeld_[e.code]) mouseHeld_[e.code] = mouseDown_[e.code] = true;
            break;
        case Kind::MouseUp:
            mousePosition_ = e.position;
            if (mouseHeld_[e.code]) {
                mouseHeld_[e.code] = false;
                mouseUp_[e.code] = true;
            }
            break;
        case Kind::MouseMove: mousePosition_ = e.position; break;
        case Kind::Scroll: scroll_ = scroll_ + e.position; break;
        case Kind::TouchBegin:
            if (Finger* f = LiveFinger(e.code)) {
                Log::Warning("touch " + std::to_string(e.code) + " began while down: taken as a move");
                f->touch.deltaPosition = f->touch.deltaPosition + (e.position - f->touch.position);
                f->touch.position = e.position;
                f->moved = true;
            } else {
                Finger nf;
                nf.touch.fingerId = e.code;
                nf.touch.position = e.position;
                nf.began = true;
                // New fingers go to the back, so the front one is the oldest still in the list and
                // acts as the primary pointer.
                fingers_.push_back(nf);
            }
            break;
        case Kind::TouchMove:
        case Kind::TouchEnd:
        case Kind::TouchCancel: {
            Finger* f = LiveFinger(e.code);
            if (!f) {
                Log::Warning("touch " + std::to_string(e.code) + " is not down: event ignored");
                break;
            }
            // A cancel carries no position of its own, so the finger keeps its last one.
            if (e.kind != Kind::TouchCancel) {
                // Deltas add up over the frame: from x 10, events at 13 and 20 give 3 + 7 = 10.
                f->touch.deltaPosition = f->touch.deltaPosition + (e.position - f->touch.position);
                f->touch.position = e.position;
            }
            if (e.kind == Kind::TouchMove) {
                f->moved = true;
            } else {
                f->ended = true;
                f->touch.phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
            }
            break;
        }
        case Kind::KeyDown: {
            auto k = static_cast<KeyCode>(e.code);
            // insert() reports false for a key already held, so a repeated KeyDown makes no edge
            // and types nothing.
            if (keysHeld_.insert(k).second) {
                keysDown_.insert(k);
                // The editing keys type as the typed text has them, in order with the characters.
                if (k == KeyCode::Backspace) typed_ += '\b';
                if (k == KeyCode::Return) typed_ += '\n';
            }
            break;
        }
        case Kind::Character: engine::AppendUtf8(typed_, static_cast<char32_t>(e.code)); break;
        case Kind::KeyUp: {
            auto k = static_cast<KeyCode>(e.code);
            if (keysHeld_.erase(k) > 0) keysUp_.insert(k);
            break;
        }
    }
}

// Button 0 is the primary pointer: the mouse's left button or the first finger.
bool InputState::MouseHeld(int b) const {
    if (b < 0 || b >= kMouseButtons) return false;
    // Without a live first finger the answer falls back to the mouse's own button, so either can
    // hold button 0.
    if (b == 0 && !fingers_.empty() && !fingers_.front().ended) return true;
    return mouseHeld_[b];
}

bool InputState::MouseDown(int b) const {
    if (b < 0 || b >= kMouseButtons) return false;
    if (b == 0 && !fingers_.empty() && fingers_.front().began) return true;
    return mouseDown_[b];
}

bool InputState::MouseUp(int b) const {
    if (b < 0 || b >= kMouseButtons) return false;
    if (b == 0 && !fingers_.empty() && fingers_.front().ended) return true;
    return mouseUp_[b];
}

}  // namespace engine
