/*
 * Turns touches and the mouse into hover, press, click and drag calls on user-interface
 * components. At frame start a hook runs Process, which passes each pointer to ProcessPointer;
 * that finds the graphic under the pointer, updates the hover, then handles release, press and
 * drag in a fixed order. What must last between frames sits in one PointerState per pointer id.
 * RaycastAll supplies the graphics under a point, front first, and also answers the
 * IsPointerOverUI queries.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/FrameHook.h"
#include "engine/input/Input.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/PointerClickHandler.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerEnterHandler.h"
#include "engine/ui/PointerExitHandler.h"
#include "engine/ui/PointerUpHandler.h"

namespace engine {
namespace {

// The graphic, its canvas and the raycaster on the canvas's object must all be active and enabled,
// and no group at or above the graphic may let rays through.
bool TakesRays(const Graphic& g) {
    if (!g.raycastTarget || !g.IsActiveAndEnabled()) return false;
    const Canvas* canvas = g.GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) return false;
    const GraphicRaycaster* rc = canvas->gameObject().GetComponent<GraphicRaycaster>();
    if (!rc || !rc->IsActiveAndEnabled()) return false;
    return CanvasGroup::BlocksRaycasts(g.gameObject());
}

template <class Handler>
bool Has(const SceneObject& o) {
    // A disabled handler does not count, so a search upwards goes on past its object.
    for (auto& c : o.Components())
        if (dynamic_cast<Handler*>(c.get()) && c->IsActiveAndEnabled()) return true;
    return false;
}

// The nearest object at or above o with an enabled component implementing the handler.
template <class Handler>
SceneObject* FindHandler(SceneObject* o) {
    for (; o; o = o->ParentObject())
        if (Has<Handler>(*o)) return o;
    return nullptr;
}

// A press belongs to the nearest object that handles presses or clicks, so that a button
// keeps its press from a list around it that handles presses.
SceneObject* FindPressTarget(SceneObject* o) {
    for (; o; o = o->ParentObject())
        if (Has<PointerDownHandler>(*o) || Has<PointerClickHandler>(*o)) return o;
    return nullptr;
}

// Calls fn on each active handler of one object. The targets are gathered as Refs first and looked
// up again before each call, because a handler may destroy or disable components that are still to
// be called.
template <class Handler, class Fn>
void Send(SceneObject* o, const char* what, Fn fn) {
    if (!o) return;
    std::vector<Ref<Component>> targets;
    for (auto& c : o->Components())
        if (dynamic_cast<Handler*>(c.get())) targets.emplace_back(c.get());
    for (auto& r : targets) {
        Component* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        Engine::Guard(what, c, [&] { fn(*dynamic_cast<Handler*>(c)); });
    }
}

struct PointerState {
    Ref<SceneObject> hover;
    Ref<SceneObject> press;   // took the press (down handler, else click handler)
    Ref<SceneObject> click;   // click handler under the press
    Ref<SceneObject> drag;    // drag handler under the press
    bool pressed = false;
    bool dragging = false;
    // Set by a press; lost when a drag of another object cancels that press.
    bool eligibleForClick = false;
    // False until the pointer's first pass, which therefore reports a delta of zero and not a jump
    // from the origin.
    bool seen = false;
    Vector2 pressPosition;
    Vector2 lastPosition;
};

struct System {
    // Keyed by finger id, with kMousePointer for the mouse.
    std::map<int, PointerState> pointers;
    float dragThreshold = 10;
    FrameHook hook;

    System();
    void Process();
    void ProcessPointer(int id, Vector2 pos, bool down, bool up, bool gone);
    void UpdateHover(PointerState& st, SceneObject* now, PointerEventData& data);
};

System& Get() {
    static System s;
    return s;
}

System::System() : hook(FramePhase::FrameStart, [this] { Process(); }, [this] { pointers.clear(); }) {}

// The object and its ancestors, nearest first; empty for nullptr, so a pointer coming from or
// going to nothing shares no ancestor.
std::vector<SceneObject*> Chain(SceneObject* o) {
    std::vector<SceneObject*> out;
    for (; o; o = o->ParentObject()) out.push_back(o);
    return out;
}

// Sends exits up from the old object and enters up from the new one, each stopping at the first
// ancestor they share. Going from one button to another in the same panel exits the first and
// enters the second, and the panel hears nothing.
void System::UpdateHover(PointerState& st, SceneObject* now, PointerEventData& data) {
    SceneObject* old = st.hover.Get();
    if (old == now) return;
    auto oldChain = Chain(old), newChain = Chain(now);
    auto inNew = [&](SceneObject* o) { return std::find(newChain.begin(), newChain.end(), o) != newChain.end(); };
    auto inOld = [&](SceneObject* o) { return std::find(oldChain.begin(), oldChain.end(), o) != oldChain.end(); };
    st.hover = Ref<SceneObject>(now);
    for (SceneObject* o : oldChain) {
        if (inNew(o)) break;
        Send<PointerExitHandler>(o, "OnPointerExit", [&](PointerExitHandler& h) { h.OnPointerExit(data); });
    }
    for (SceneObject* o : newChain) {
        if (inOld(o)) break;
        Send<PointerEnterHandler>(o, "OnPointerEnter", [&](PointerEnterHandler& h) { h.OnPointerEnter(data); });
    }
}

void System::ProcessPointer(int id, Vector2 pos, bool down, bool up, bool gone) {
    PointerState& st = pointers[id];
    // A pointer that rests, unpressed, keeps what it is over: most frames walk no tree.
    if (st.seen && !down && !up && !gone && !st.pressed && pos == st.lastPosition) return;
    PointerEventData data;
    data.pointerId = id;
    data.position = pos;
    data.delta = st.seen ? pos - st.lastPosition : Vector2{};
    st.seen = true;
    st.lastPosition = pos;

    auto hits = EventSystem::RaycastAll(pos);
    SceneObject* hit = hits.empty() ? nullptr : &hits.front()->gameObject();
    // Run again before later calls, since the press, drag and dragging state change within a pass.
    auto fill = [&] {
        data.current = Ref<SceneObject>(hit);
        data.press = st.press;
        data.drag = st.drag;
        data.pressPosition = st.pressPosition;
        data.dragging = st.dragging;
    };
    fill();
    UpdateHover(st, hit, data);

    // A press that was held and is released and pressed again within one frame: the release
    // comes first.
    bool releaseFirst = up && st.pressed;
    // Sends up, click and end of drag in that order, then forgets the press. A click needs the
    // same click handler under the release as under the press: pressing one button and releasing
    // over another gives the first an up and neither a click.
    auto release = [&] {
        fill();
        Send<PointerUpHandler>(st.press.Get(), "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(data); });
        SceneObject* clickNow = FindHandler<PointerClickHandler>(hit);
        if (st.eligibleForClick && st.click && st.click.Get() == clickNow)
            Send<PointerClickHandler>(clickNow, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(data); });
        if (st.dragging)
            Send<EndDragHandler>(st.drag.Get(), "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(data); });
        st.pressed = st.dragging = st.eligibleForClick = false;
        st.press.Reset();
        st.click.Reset();
        st.drag.Reset();
    };
    // Fixes at the moment of pressing which objects the click, the drag and the up belong to;
    // movement afterwards does not choose new ones.
    auto press = [&] {
        st.pressed = true;
        st.eligibleForClick = true;
        st.pressPosition = pos;
        st.click = Ref<SceneObject>(FindHandler<PointerClickHandler>(hit));
        st.drag = Ref<SceneObject>(FindHandler<DragHandler>(hit));
        st.press = Ref<SceneObject>(FindPressTarget(hit));
        fill();
        Send<PointerDownHandler>(st.press.Get(), "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    };

    if (releaseFirst) release();
    if (down && !st.pressed) press();
    // Distance is taken from where the press began, so slow movement adds up: at 4 pixels a frame
    // and a threshold of 10, the drag starts in the third frame, at 12.
    if (st.pressed && st.drag && !st.dragging && Vector2::Distance(pos, st.pressPosition) >= dragThreshold) {
        st.dragging = true;
        fill();
        Send<BeginDragHandler>(st.drag.Get(), "OnBeginDrag", [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        // When one object takes both press and drag, the press stays and a release over it can
        // still click.
        if (st.press.Get() != st.drag.Get()) {
            // Dragging something else (a list under its buttons) cancels the press.
            Send<PointerUpHandler>(st.press.Get(), "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            st.eligibleForClick = false;
            st.press.Reset();
        }
    }
    // Also runs in the pass that starts the drag, so OnBeginDrag comes before the first OnDrag. A
    // held pointer that does not move sends nothing.
    if (st.dragging && (data.delta.x != 0 || data.delta.y != 0)) {
        fill();
        Send<DragHandler>(st.drag.Get(), "OnDrag", [&](DragHandler& h) { h.OnDrag(data); });
    }
    // Only a press begun in this same pass is left for here: a tap within one frame gets its down
    // above and its up and click now.
    if (up && !releaseFirst && st.pressed) release();
    if (gone) {
        // The whole hovered chain gets its exits before the entry goes. st refers into the map, so
        // nothing may use it after the erase.
        UpdateHover(st, nullptr, data);
        pointers.erase(id);
    }
}

void System::Process() {
    int count = Input::TouchCount();
    // The mouse is read only in frames without touches, so it sends no calls while a finger is
    // down.
    if (count == 0) {
        Vector3 m = Input::MousePosition();
        ProcessPointer(PointerEventData::kMousePointer, {m.x, m.y}, Input::GetMouseButtonDown(0),
                       Input::GetMouseButtonUp(0), false);
        return;
    }
    auto touches = Input::Touches();
    for (const Touch& t : touches) {
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        // A touch that began and ended within one frame is a whole tap.
        bool began = t.phase == TouchPhase::Began || (ended && !pointers.count(t.fingerId));
        ProcessPointer(t.fingerId, t.position, began, ended, ended);
    }
    // Fingers that vanished without ending (input reset) leave their objects.
    for (auto it = pointers.begin(); it != pointers.end();) {
        // The mouse's entry is kept although no touch matches it.
        bool present = it->first == PointerEventData::kMousePointer ||
                       std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        it = present ? std::next(it) : pointers.erase(it);
    }
}

}  // namespace

// Lists the graphics under a point, front first. Graphics are numbered in the order of the walk
// through the loaded scenes, and among equal sorting orders the later one counts as in front.
std::vector<Ref<Graphic>> EventSystem::RaycastAll(Vector2 point) {
    struct Candidate {
        Graphic* graphic;
        int order;
        long index;
    };
    std::vector<Candidate> found;
    Engine* e = Engine::Current();
    // With no current engine there are no scenes to search, and the result is empty.
    if (!e) return {};
    long index = 0;
    for (Scene* scene : e->Scenes().LoadedScenes())
        for (SceneObject* root : scene->RootObjects())
            root->VisitTree(false, [&](const SceneObject& o) {
                for (Graphic* g : o.GetComponents<Graphic>()) {
                    ++index;
                    // TakesRays has to come first: it makes sure there is a canvas, which the next
                    // line uses unchecked.
                    if (TakesRays(*g) && g->ContainsScreenPoint(point))
                        found.push_back({g, g->GetCanvas()->EffectiveSortingOrder(), index});
                }
                return true;
            });
    // Orders 0, 0 and 1 with indices 3, 7 and 2 come out as index 2, 7, 3. Indices are unique, so
    // there are no ties.
    std::sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) {
        return a.order != b.order ? a.order > b.order : a.index > b.index;
    });
    std::vector<Ref<Graphic>> out;
    for (auto& c : found) out.emplace_back(c.graphic);
    return out;
}

bool EventSystem::IsPointerOverUI() {
    Vector3 m = Input::MousePosition();
    return !RaycastAll({m.x, m.y}).empty();
}

bool EventSystem::IsPointerOverUI(int fingerId) {
    for (const Touch& t : Input::Touches())
        if (t.fingerId == fingerId) return !RaycastAll(t.position).empty();
    // A finger that is not among the current touches is over nothing.
    return false;
}

float EventSystem::DragThreshold() { return Get().dragThreshold; }

void EventSystem::SetDragThreshold(float pixels) {
    // Negative values and NaN leave the threshold as it was. At 0, a drag starts in the same pass
    // as the press.
    if (pixels >= 0) Get().dragThreshold = pixels;
}

void EventSystem::Ensure() { Get().hook.Ensure(); }

}  // namespace engine
