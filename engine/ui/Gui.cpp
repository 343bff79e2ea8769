/*
 * Keeps a single Recorder with the entries drawn, the presses and texts in force for this frame,
 * and those queued for the next. At frame start the hook empties the entries and puts the queues
 * in force, so what is queued during a frame reaches the draws of the next one. Button looks its
 * text up among the presses, TextField its place among the texts, and both record what they
 * return.
 */
#include "engine/ui/Gui.h"

#include <algorithm>
#include <map>

#include "engine/input/FrameHook.h"

namespace engine {
namespace {

struct Recorder {
    std::vector<Gui::Entry> entries;
    std::vector<std::string> queued, pressed;
    std::map<int, std::string> queuedTexts, typed;
    int fields = 0;  // text fields drawn in this frame
    FrameHook hook;

    Recorder()
        : hook(FramePhase::FrameStart,
               [this] {
                   entries.clear();
                   pressed = std::move(queued);
                   // A moved-from container has no promised content; clearing it keeps old presses
                   // from coming back.
                   queued.clear();
                   typed = std::move(queuedTexts);
                   queuedTexts.clear();
                   fields = 0;
               },
               [this] {
                   entries.clear();
                   queued.clear();
                   pressed.clear();
                   queuedTexts.clear();
                   typed.clear();
                   fields = 0;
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
    // The lookup doesn't use the press up, so it holds for each button with this text until the
    // next frame starts.
    bool hit = std::find(r.pressed.begin(), r.pressed.end(), text) != r.pressed.end();
    r.entries.push_back({Entry::Kind::Button, rect, text, hit});
    return hit;
}

std::string Gui::TextField(Rect rect, const std::string& text, int maxLength) {
    Recorder& r = Get();
    const int field = r.fields++;
    auto it = r.typed.find(field);
    std::string out = it != r.typed.end() ? it->second : text;
    if (maxLength >= 0) {
        // Whole UTF-8 characters only.
        int chars = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            // Bytes of the form 10xxxxxx continue a character and aren't counted. For a, é, b (4
            // bytes) and a limit of 2, the loop cuts at i = 3, after both bytes of é.
            if ((static_cast<unsigned char>(out[i]) & 0xC0) == 0x80) continue;
            if (chars == maxLength) {
                out.resize(i);
                break;
            }
            ++chars;
        }
    }
    Entry e{Entry::Kind::TextField, rect, out, false};
    e.maxLength = maxLength;
    e.field = field;
    r.entries.push_back(std::move(e));
    return out;
}

void Gui::QueueText(int field, std::string text) { Get().queuedTexts[field] = std::move(text); }

const std::vector<Gui::Entry>& Gui::Recorded() { return Get().entries; }

void Gui::QueuePress(std::string text) { Get().queued.push_back(std::move(text)); }

}  // namespace engine
