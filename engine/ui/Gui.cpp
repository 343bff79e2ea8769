#include "engine/ui/Gui.h"

#include <algorithm>

#include "engine/input/FrameHook.h"

namespace engine {
namespace {

struct Recorder {
    std::vector<Gui::Entry> entries;
    std::vector<std::string> queued, pressed;
    FrameHook hook;

    Recorder()
        : hook(FramePhase::FrameStart,
               [this] {
                   entries.clear();
                   pressed = std::move(queued);
                   queued.clear();
               },
               [this] {
                   entries.clear();
                   queued.clear();
                   pressed.clear();
               }) {}
};

Recorder& Get() {
    static Recorder r;
    r.hook.Ensure();
    return r;
}

}  // namespace

void Gui::Label(Rect rect, const std::string& text) { Get().entries.push_back({Entry::Kind::Label, rect, text, false}); }

bool Gui::Button(Rect rect, const std::string& text) {
    Recorder& r = Get();
    bool hit = std::find(r.pressed.begin(), r.pressed.end(), text) != r.pressed.end();
    r.entries.push_back({Entry::Kind::Button, rect, text, hit});
    return hit;
}

const std::vector<Gui::Entry>& Gui::Recorded() { return Get().entries; }

void Gui::QueuePress(std::string text) { Get().queued.push_back(std::move(text)); }

}  // namespace engine
