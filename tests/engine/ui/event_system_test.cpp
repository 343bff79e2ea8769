/*
 * Checks how pointer and finger input finds its way to UI objects: which one lies on top, which is
 * hovered, and which gets the press, click or drag. The fixture builds four overlapping canvases,
 * and the tests inject input, step the world and compare what was recorded. Injected input takes
 * effect during the step, so a step stands between an injection and its check. Button listeners
 * count into clicks, while the handler components write to events through a global pointer that
 * the fixture sets and clears.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/BeginDragHandler.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DragHandler.h"
#include "engine/ui/EndDragHandler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/PointerEnterHandler.h"
#include "engine/ui/PointerExitHandler.h"
#include "engine/ui/PointerUpHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDriver.h"
#include "support/World.h"

using namespace engine;

namespace {

// Points at the running fixture's events, because components made by the scene have no other way
// to reach the fixture. It is null outside a test.
std::vector<std::string>* g_events = nullptr;

// Drops the entry when no fixture is listening, so a handler that runs during teardown does no
// harm.
void Note(const std::string& e) {
    if (g_events) g_events->push_back(e);
}

// Tells which pointer events reached its object.
class Probe : public Component,
              public PointerDownHandler,
              public PointerUpHandler,
              public PointerEnterHandler,
              public PointerExitHandler,
              public BeginDragHandler,
              public DragHandler,
              public EndDragHandler {
public:
    // The handlers write the object's name after the event's, so one list shows both which object
    // was reached and in what order.
    void OnPointerDown(const PointerEventData&) override { Note("down " + name()); }
    void OnPointerUp(const PointerEventData&) override { Note("up " + name()); }
    void OnPointerEnter(const PointerEventData&) override { Note("enter " + name()); }
    void OnPointerExit(const PointerEventData&) override { Note("exit " + name()); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin drag " + name()); }
    // Records the horizontal part of the delta only, cut to a whole number, so that expected
    // entries stay plain text such as "drag Left -25".
    void OnDrag(const PointerEventData& d) override { Note("drag " + name() + " " + std::to_string(int(d.delta.x))); }
    void OnEndDrag(const PointerEventData&) override { Note("end drag " + name()); }
};

// Main (order 0): Left covers the lower left quarter, Shared lies over part of it.
// Top (order 1): Popup overlaps Shared. Off (order 5): a full-screen image whose ray caster is
// off. Glass (order 3): a full-screen image in a group that lets raycasts through.
class EventSystemTest : public ::testing::Test {
public:
    // The event list is hooked up before the scene exists, so nothing noted while building is
    // lost. The step at the end runs one frame, so a test starts with a scene the UI has already
    // seen.
    void SetUp() override {
        g_events = &events;
        Build();
        world.Step();
    }
    // Also called by the table test after it has destroyed the four roots. It sets glassGroup
    // anew, since the old pointer dies with its canvas, but leaves clicks and events as they are.
    void Build() {
        SceneObject& main = AddCanvas("Main", 0);
        AddButton(main, "Left", {0, 0, 540, 960});
        AddButton(main, "Shared", {300, 300, 400, 400});
        AddButton(AddCanvas("Top", 1), "Popup", {400, 400, 400, 400});
        SceneObject& off = AddCanvas("Off", 5);
        // With order 5 this canvas lies above the others, so Ghost would take every ray if its ray
        // caster were on.
        off.GetComponent<GraphicRaycaster>()->SetEnabled(false);
        AddImage(off, "Ghost", {0, 0, 1080, 1920});
        SceneObject& glass = AddCanvas("GlassCanvas", 3);
        glassGroup = &glass.AddComponent<CanvasGroup>();
        // Glass lies over Main and Top by order. Without this flag it would be the top hit
        // everywhere and no button below could be reached.
        glassGroup->blocksRaycasts = false;
        AddImage(glass, "Glass", {0, 0, 1080, 1920});
    }
    // The events member is destroyed before world, as members go in reverse order of declaration.
    // The pointer is cleared first so that objects torn down with the world can't write to a dead
    // vector.
    void TearDown() override { g_events = nullptr; }

    // The canvas needs a ray caster of its own to take part in hit tests; tests switch it off to
    // take the whole canvas out.
    SceneObject& AddCanvas(const std::string& name, int order) {
        SceneObject& o = SceneObject::Create(name);
        o.AddComponent<Canvas>().sortingOrder = order;
        o.AddComponent<GraphicRaycaster>();
        return o;
    }
    // Anchors and pivot all sit at the parent's lower left corner. The anchored position is then
    // the image's own lower left corner and sizeDelta its full size, so r reads as a plain
    // rectangle: {300, 300, 400, 400} spans 300 to 700 on both axes.
    Image& AddImage(SceneObject& parent, const std::string& name, Rect r) {
        SceneObject& o = SceneObject::Create(name, &parent.transform());
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        return o.AddComponent<Image>();
    }
    // The image is what rays hit, and the button shares its object. The listener keeps its own
    // copy of the name and adds the map entry on the first click, so a button never clicked is
    // absent from clicks and not present with a zero.
    Button& AddButton(SceneObject& parent, const std::string& name, Rect r) {
        Image& image = AddImage(parent, name, r);
        Button& b = image.gameObject().AddComponent<Button>();
        b.onClick.AddListener([this, name] { clicks[name]++; });
        return b;
    }
    // Relies on RaycastAll listing the topmost hit first. An empty string stands for no hit.
    std::string TopAt(Vector2 p) {
        auto hits = EventSystem::RaycastAll(p);
        return hits.empty() ? "" : hits.front()->name();
    }
    // The result of Find is dereferenced unchecked, so the path must name an existing object.
    SceneObject& Obj(const char* path) { return *SceneObject::Find(path); }

    // Declared first so that it exists before the rest of the fixture and outlives it.
    testsupport::World world;
    std::map<std::string, int> clicks;
    std::vector<std::string> events;
    CanvasGroup* glassGroup = nullptr;
};

// Each row starts from a fresh scene, makes one change and probes points. The point {500, 500}
// lies in Left, Shared and Popup at once, {350, 350} in Left and Shared, {750, 750} in Popup alone
// and {650, 350} in Shared alone, so taking one object away shows what was beneath it.
TEST_F(EventSystemTest, TopMostTargetByCanvasOrderThenSiblingOrder) {
    struct Case {
        const char* name;
        // Null means the scene is probed as built.
        std::function<void(EventSystemTest&)> change;
        std::vector<std::pair<Vector2, std::string>> expected;
    };
    const std::vector<Case> cases = {
        {"as built", nullptr,
         {{{100, 100}, "Left"}, {{350, 350}, "Shared"}, {{500, 500}, "Popup"}, {{900, 1500}, ""}, {{800, 100}, ""}}},
        {"popup no raycast target", [](EventSystemTest& t) { t.Obj("Top/Popup").GetComponent<Image>()->raycastTarget = false; },
         {{{500, 500}, "Shared"}, {{750, 750}, ""}}},
        {"shared inactive", [](EventSystemTest& t) { t.Obj("Main/Shared").SetActive(false); },
         {{{350, 350}, "Left"}, {{500, 500}, "Popup"}, {{650, 350}, ""}}},
        {"shared folded to no height", [](EventSystemTest& t) { t.Obj("Main/Shared").transform().SetLocalScale({1, 0, 1}); },
         {{{350, 350}, "Left"}, {{500, 500}, "Popup"}, {{650, 350}, ""}}},
        {"popup folded to no width", [](EventSystemTest& t) { t.Obj("Top/Popup").transform().SetLocalScale({0, 1, 1}); },
         {{{500, 500}, "Shared"}, {{100, 100}, "Left"}}},
        {"top canvas image disabled", [](EventSystemTest& t) { t.Obj("Top/Popup").GetComponent<Image>()->SetEnabled(false); },
         {{{500, 500}, "Shared"}}},
        {"main below top by order", [](EventSystemTest& t) { t.Obj("Main").GetComponent<Canvas>()->sortingOrder = 2; },
         {{{500, 500}, "Shared"}}},
        {"ray caster of the off canvas on", [](EventSystemTest& t) { t.Obj("Off").GetComponent<GraphicRaycaster>()->SetEnabled(true); },
         {{{100, 100}, "Ghost"}, {{900, 1500}, "Ghost"}}},
        {"glass group blocks again", [](EventSystemTest& t) { t.glassGroup->blocksRaycasts = true; },
         {{{100, 100}, "Glass"}, {{900, 1500}, "Glass"}}},
        {"glass group disabled", [](EventSystemTest& t) { t.glassGroup->SetEnabled(false); },
         {{{900, 1500}, "Glass"}}},
        {"glass canvas disabled", [](EventSystemTest& t) { t.Obj("GlassCanvas").GetComponent<Canvas>()->SetEnabled(false); },
         {{{900, 1500}, ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old roots must be gone at once: Build reuses their names, and Obj looks objects up
        // by path, so a leftover could be found in place of its successor.
        for (const char* root : {"Main", "Top", "Off", "GlassCanvas"}) SceneObject::DestroyImmediate(&Obj(root));
        Build();
        // No step follows the change, so RaycastAll has to see the new state without waiting for a
        // frame.
        if (c.change) c.change(*this);
        for (const auto& [point, name] : c.expected) {
            SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
            EXPECT_EQ(TopAt(point), name);
        }
    }
}

// Without an argument the question is about the mouse; with one, about the finger of that id. Two
// fingers in different places show that the answers are kept apart.
TEST_F(EventSystemTest, PointerOverUiForTheMouseAndEachFinger) {
    InputInjector::PointerMove({100, 100});
    world.Step();
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    InputInjector::PointerMove({900, 1500});
    world.Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI());

    InputInjector::TouchBegin(2, {900, 1500});
    InputInjector::TouchBegin(5, {500, 500});
    world.Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(2));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(5));
    EXPECT_FALSE(EventSystem::IsPointerOverUI(7)) << "no such finger";

    Obj("Top").GetComponent<GraphicRaycaster>()->SetEnabled(false);
    // The finger has to move as well: at {500, 500} Shared would still be under it, but Shared
    // ends at 700, so at {750, 750} the popup was the only candidate.
    InputInjector::TouchMove(5, {750, 750});
    world.Step();
    EXPECT_FALSE(EventSystem::IsPointerOverUI(5)) << "only the popup was there, on a canvas not taking rays";
}

TEST_F(EventSystemTest, TapReachesOnlyTheTopMostButton) {
    struct Case {
        const char* name;
        Vector2 point;
        std::map<std::string, int> clicks;
    };
    const std::vector<Case> cases = {
        {"popup over shared", {500, 500}, {{"Popup", 1}}},
        {"shared over left", {350, 350}, {{"Shared", 1}}},
        {"left alone", {100, 100}, {{"Left", 1}}},
        {"nothing there", {900, 1500}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counts add up over the rows, so they are reset before each tap.
        clicks.clear();
        UiDriver::Tap(c.point);
        world.Step();
        EXPECT_EQ(clicks, c.clicks);
        // A further frame without input must not repeat the click.
        world.Step();
        EXPECT_EQ(clicks, c.clicks) << "one click per tap";
    }
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameUsableButton) {
    InputInjector::PointerDown({500, 500});
    world.Step();
    // {350, 350} is outside the popup, which starts at 400, but inside Shared. Neither button saw
    // both halves of the click.
    InputInjector::PointerUp({350, 350});
    world.Step();
    EXPECT_TRUE(clicks.empty()) << "pressed on the popup, released on shared";

    // The disabled popup still catches the ray, so the tap is swallowed there and does not fall
    // through to Shared.
    Obj("Top/Popup").GetComponent<Button>()->interactable = false;
    UiDriver::Tap({500, 500});
    world.Step();
    EXPECT_TRUE(clicks.empty()) << "a button that is not interactable still hides the one below";

    InputInjector::TouchBegin(4, {100, 100});
    world.Step();
    EXPECT_TRUE(clicks.empty());
    // The finger lifts 10 pixels from where it landed and still clicks, since both points are on
    // Left. The check before this shows that the press alone is not enough.
    InputInjector::TouchEnd(4, {110, 100});
    world.Step();
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Left", 1}})) << "a finger taps too";
}

// Left plays a scrolling list that handles drags, and Item a button inside it. A press on Item
// that turns into a drag must go to Left and must not end as a click.
TEST_F(EventSystemTest, DraggingTheListBelowAButtonCancelsItsClick) {
    SceneObject& list = Obj("Main/Left");
    list.AddComponent<Probe>();
    SceneObject& item = SceneObject::Create("Item", &list.transform());
    auto& rt = item.AddComponent<RectTransform>();
    rt.sizeDelta = {100, 100};  // centred in Left: 220..320 x 430..530
    item.AddComponent<Image>();
    item.AddComponent<Button>().onClick.AddListener([this] { clicks["Item"]++; });
    world.Step();

    // The press is handled by Item's button, so Left's probe notes no "down". At x 270 the pointer
    // is also clear of Shared, which starts at 300.
    InputInjector::PointerDown({270, 480});
    world.Step();
    InputInjector::PointerMove({265, 480});
    world.Step();  // below the threshold
    EXPECT_TRUE(events.empty());
    // Now 30 pixels from the press, so the drag begins, and the first drag event comes in the same
    // frame. Its delta is counted from the previous position, not from the press: 240 - 265 = -25,
    // then 220 - 240 = -20.
    InputInjector::PointerMove({240, 480});
    world.Step();
    InputInjector::PointerMove({220, 480});
    world.Step();
    InputInjector::PointerUp({220, 480});
    world.Step();
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"begin drag Left", "drag Left -25", "drag Left -20", "end drag Left"}));

    events.clear();
    // A tap without movement is still a click on Item, so the cancelled one has left nothing
    // behind.
    UiDriver::Tap({270, 480});
    world.Step();
    EXPECT_EQ(clicks, (std::map<std::string, int>{{"Item", 1}}));
    EXPECT_TRUE(events.empty()) << "the item keeps its press from the list around it";

    events.clear();
    // Here only Left is under the pointer. Its probe and its button share the object, and both get
    // the tap.
    UiDriver::Tap({100, 100});
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"down Left", "up Left"}));
    EXPECT_EQ(clicks["Left"], 1);
}

// An object counts as entered while the pointer is over it or over a child. Moving from Child to
// bare Left therefore exits Child alone, and Left gets no second "enter".
TEST_F(EventSystemTest, EnterAndExitFollowTheHierarchy) {
    SceneObject& left = Obj("Main/Left");
    left.AddComponent<Probe>();
    SceneObject& child = SceneObject::Create("Child", &left.transform());
    auto& rt = child.AddComponent<RectTransform>();
    rt.sizeDelta = {100, 100};
    child.AddComponent<Image>();
    child.AddComponent<Probe>();
    world.Step();

    struct Step {
        // Where the pointer goes, and exactly what that one move must record.
        Vector2 to;
        std::vector<std::string> events;
    };
    const std::vector<Step> steps = {
        {{900, 1500}, {"exit Left"}},  // the pointer started at the origin, over Left
        {{270, 480}, {"enter Child", "enter Left"}},  // innermost first
        {{275, 480}, {}},
        {{50, 50}, {"exit Child"}},
        {{900, 1500}, {"exit Left"}},
        {{270, 480}, {"enter Child", "enter Left"}},  // innermost first
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::to_string(s.to.x));
        events.clear();
        InputInjector::PointerMove(s.to);
        world.Step();
        EXPECT_EQ(events, s.events);
    }
    events.clear();
    // The pointer already rests here after the last step, so no enter is noted. Child takes the
    // press and release, and Left gets neither although it is hovered too.
    UiDriver::Tap({270, 480});
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"down Child", "up Child"}));
}

// The listener that throws is added beside the counting one from AddButton. The popup's count must
// still reach 1, the message must be in the log, and a later tap on another button must work as
// usual.
TEST_F(EventSystemTest, HandlerExceptionsAreLoggedAndTheFrameGoesOn) {
    Obj("Top/Popup").GetComponent<Button>()->onClick.AddListener([] { throw std::runtime_error("bad listener"); });
    UiDriver::Tap({500, 500});
    world.Step();
    EXPECT_EQ(clicks["Popup"], 1);
    EXPECT_TRUE(world.Log().Contains("bad listener"));
    UiDriver::Tap({100, 100});
    world.Step();
    EXPECT_EQ(clicks["Left"], 1);
}



// A picture carried by the pointer: it stops catching rays when the drag begins, follows the
// pointer on its rectangle's plane, and is told at the end what lies under the pointer.
class Carrier : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    // Without this the picture, always under the pointer, would be the hit at the end and hide the
    // drop target. The hit for the current event was found before the change, so the note still
    // names the picture.
    void OnBeginDrag(const PointerEventData& d) override {
        GetComponent<Image>()->raycastTarget = false;
        Note("begin over " + Name(d.current));
    }
    void OnDrag(const PointerEventData& d) override {
        auto* rt = GetComponent<RectTransform>();
        Vector3 world;
        // The picture moves only if the screen point could be mapped to its plane. Its pivot goes
        // right to the pointer, without keeping the offset of the press.
        if (RectTransform::ScreenPointToWorldPointInRectangle(*rt, d.position, nullptr, world)) rt->SetPivotWorldPosition(world);
    }
    void OnEndDrag(const PointerEventData& d) override { Note("dropped on " + Name(d.current)); }
    // An empty reference means nothing was hit and gets a word of its own, so the log stays
    // readable.
    static std::string Name(const Ref<SceneObject>& o) { return o ? o->Name() : std::string("nothing"); }
};

TEST_F(EventSystemTest, ADraggedPictureFollowsThePointerAndLearnsWhatItIsDroppedOn) {
    SceneObject& main = Obj("Main");
    AddImage(main, "Slot", {700, 1200, 200, 200});
    Image& picture = AddImage(main, "Picture", {600, 1500, 100, 100});
    // Moving the pivot to the middle would shift the picture, so its position moves by half its
    // size: 600 + 50 and 1500 + 50 keep it at {600, 1500, 100, 100}.
    picture.gameObject().GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
    picture.gameObject().GetComponent<RectTransform>()->anchoredPosition = {650, 1550};
    picture.gameObject().AddComponent<Carrier>();
    world.Step();

    InputInjector::PointerDown({650, 1550});
    world.Step();
    // The first move is long enough to start the drag but stays on the picture, which ends at x
    // 700. Had the drag begun at the second point, over Slot, the "begin" entry would name Slot.
    for (Vector2 at : {Vector2{662, 1556}, Vector2{760, 1320}, Vector2{800, 1300}}) {
        InputInjector::PointerMove(at);
        world.Step();
    }
    // The centre is at {800, 1300}, so the corner is 50 less on each axis.
    const Rect carried = picture.ScreenRect();
    EXPECT_EQ(carried, (Rect{750, 1250, 100, 100}));
    InputInjector::PointerUp({800, 1300});
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"begin over Picture", "dropped on Slot"}));

    // Dropped where nothing takes rays.
    events.clear();
    // The first drag switched this off and nothing turns it back on. Otherwise the press would
    // land on Slot, beneath the picture.
    picture.raycastTarget = true;
    InputInjector::PointerDown({800, 1300});
    world.Step();
    InputInjector::PointerMove({812, 1300});
    world.Step();
    InputInjector::PointerMove({1000, 1800});
    world.Step();
    InputInjector::PointerUp({1000, 1800});
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"begin over Picture", "dropped on nothing"}));
}

}  // namespace
