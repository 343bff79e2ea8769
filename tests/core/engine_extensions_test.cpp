/*
 * Covers the helper functions for transforms, rectangles, components and dates. The transform and
 * rectangle tests build small object trees in a CoreWorld and compare both the returned value and
 * the state left behind. The date tests work on plain seconds since 1970 and on UTC time points,
 * except where a stamp is read from the engine's wall clock, which the world's steps move forward.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "core/EngineExtensions.h"
#include "engine/core/WallClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/core/CoreWorld.h"

using engine::SceneObject;
using engine::Vector3;
using namespace std::chrono;

namespace {
// Has no data; it exists so that its instances on an object can be counted.
struct Marker : engine::Component {};

// Builds a UTC time point, at midnight unless an hour is given.
EngineExtensions::DateTime At(int y, unsigned m, unsigned d, int h = 0, int min = 0) {
    return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min};
}
}  // namespace

TEST(EngineExtensions, PositionsAndScalesInTheParentsSpace) {
    coretest::CoreWorld w;
    SceneObject& parent = SceneObject::Create("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    SceneObject& child = SceneObject::Create("Child", &parent.transform());
    auto& t = child.transform();

    // SetPosition writes the local position: with the parent at x = 10, a local x of 1 shows up as
    // 11 in the world.
    EXPECT_EQ(EngineExtensions::SetPosition(t, 1, 2, 3), (Vector3{1, 2, 3}));
    EXPECT_EQ(t.LocalPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(t.Position(), (Vector3{11, 2, 3}));
    EXPECT_EQ(EngineExtensions::SetPosition(t, Vector3{0, 1, 0}), (Vector3{0, 1, 0}));

    // SetX, SetY and SetZ work in world space, unlike SetPosition above. A world x of 12 under a
    // parent at 10 is stored as a local 2, and the returned vector is the world position.
    EXPECT_EQ(EngineExtensions::SetX(t, 12), (Vector3{12, 1, 0}));
    EXPECT_EQ(t.LocalPosition(), (Vector3{2, 1, 0}));
    EXPECT_EQ(EngineExtensions::SetY(t, 5), (Vector3{12, 5, 0}));
    EXPECT_EQ(EngineExtensions::SetZ(t, -1), (Vector3{12, 5, -1}));
    // The SetLocal forms change one local axis and return the local position, so x reads 2 here
    // and not 12.
    EXPECT_EQ(EngineExtensions::SetLocalZ(t, 7), (Vector3{2, 5, 7}));
    EXPECT_EQ(EngineExtensions::SetLocalX(t, 0), (Vector3{0, 5, 7}));
    EXPECT_EQ(EngineExtensions::SetLocalY(t, 0), (Vector3{0, 0, 7}));

    EXPECT_EQ(EngineExtensions::SetScale(t, 2), (Vector3{2, 2, 2}));
    // A 2-vector leaves no depth: z becomes 0 instead of keeping the 2 set before.
    EXPECT_EQ(EngineExtensions::SetScale(t, engine::Vector2{3, 4}), (Vector3{3, 4, 0}));
    EXPECT_EQ(EngineExtensions::SetScale(t, 1, 2, 3), (Vector3{1, 2, 3}));
    EXPECT_EQ(t.LocalScale(), (Vector3{1, 2, 3}));

    // The dropped axis closes up, so ignoring y yields x and z as the two components.
    EXPECT_EQ(EngineExtensions::IgnoreAxisY({1, 2, 3}), (engine::Vector2{1, 3}));
    EXPECT_EQ(EngineExtensions::IgnoreAxisZ({1, 2, 3}), (engine::Vector2{1, 2}));
}

TEST(EngineExtensions, ContainsComparesBoxesInXAndY) {
    coretest::CoreWorld w;
    auto& a = SceneObject::Create("A").transform();
    auto& b = SceneObject::Create("B").transform();
    a.SetLocalScale({2, 2, 1});
    b.SetLocalScale({2, 2, 1});
    // Both boxes are 2 wide around their positions, so a ends at x = 1 and b starts there. A
    // shared edge counts as contact.
    b.SetPosition({2, 0, 50});  // touching in x; z is not compared
    EXPECT_TRUE(EngineExtensions::Contains(a, b));
    // Now b starts at 1.01, just past a's edge at 1.
    b.SetPosition({2.01f, 0, 0});
    EXPECT_FALSE(EngineExtensions::Contains(a, b));
    // Here x overlaps fully, but b's top is at -1.5 and a's bottom at -1, so one separated axis is
    // enough to fail.
    b.SetPosition({0, -2.5f, 0});
    EXPECT_FALSE(EngineExtensions::Contains(a, b));
}

// The rectangle forms move and size the rectangle itself; the object's transform is left alone.
TEST(EngineExtensions, RectanglesTakeAnAnchoredPositionAndASize) {
    coretest::CoreWorld w;
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.AddComponent<engine::Canvas>();
    SceneObject& panel = SceneObject::Create("Panel", &canvas.transform());
    auto& outer = panel.AddComponent<engine::RectTransform>();
    outer.sizeDelta = {400, 600};
    SceneObject& box = SceneObject::Create("Box", &panel.transform());
    auto& rect = box.AddComponent<engine::RectTransform>();
    // Kept to prove at the end that none of the rectangle calls touched the transform.
    const Vector3 scale = box.transform().LocalScale();
    const Vector3 position = box.transform().LocalPosition();

    EXPECT_EQ(EngineExtensions::SetPosition(rect, 10, -20), (engine::Vector2{10, -20}));
    EXPECT_EQ(rect.anchoredPosition, (engine::Vector2{10, -20}));
    EXPECT_EQ(EngineExtensions::SetPosition(rect, engine::Vector2{3, 4}), (engine::Vector2{3, 4}));
    EXPECT_EQ(rect.anchoredPosition, (engine::Vector2{3, 4}));

    struct Case {
        const char* name;
        engine::Vector2 anchorMin, anchorMax;
        // The call is stored and not made here, because the anchors of its case must be in place
        // before the size is set.
        std::function<engine::Vector2()> set;
        engine::Vector2 size;
    } cases[] = {
        {"width and height", {0.5f, 0.5f}, {0.5f, 0.5f}, [&] { return EngineExtensions::SetScale(rect, 300, 40); }, {300, 40}},
        {"one number", {0.5f, 0.5f}, {0.5f, 0.5f}, [&] { return EngineExtensions::SetScale(rect, 50); }, {50, 50}},
        {"a 2-vector", {0.5f, 0.5f}, {0.5f, 0.5f}, [&] { return EngineExtensions::SetScale(rect, engine::Vector2{7, 9}); }, {7, 9}},
        // Stretched across half of the panel's width and all of its height.
        {"stretched anchors", {0, 0}, {0.5f, 1}, [&] { return EngineExtensions::SetScale(rect, 150, 700); }, {150, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        EXPECT_EQ(c.set(), c.size);
        EXPECT_EQ(rect.RectSize(), c.size);
    }
    // The size delta is what gets added to the anchor span: 150 - 200 = -50 and 700 - 600 = 100.
    // With both anchors at one point the span is zero and the delta equals the size.
    EXPECT_EQ(rect.sizeDelta, (engine::Vector2{-50, 100}));  // 150 x 700 against a 200 x 600 span
    EXPECT_EQ(rect.anchoredPosition, (engine::Vector2{3, 4}));
    EXPECT_EQ(box.transform().LocalScale(), scale);
    EXPECT_EQ(box.transform().LocalPosition(), position);
}

TEST(EngineExtensions, GetOrAddComponentAddsOnlyOnce) {
    coretest::CoreWorld w;
    SceneObject& obj = SceneObject::Create("O");
    Marker& m = EngineExtensions::GetOrAddComponent<Marker>(obj);
    // Starting from a component searches the object that owns it, so the same instance comes back.
    EXPECT_EQ(&EngineExtensions::GetOrAddComponent<Marker>(static_cast<engine::Component&>(m)), &m);
    EXPECT_EQ(obj.GetComponents<Marker>().size(), 1u);
}

TEST(EngineExtensions, StampsFollowTheEngineWallClock) {
    coretest::CoreWorld w;
    int64_t start = engine::WallClock::NowMillis();
    EXPECT_EQ(EngineExtensions::GetCurrentStamp(), start / 1000);
    // The whole-second stamp drops the fraction, so the last check, one second more after 1.5 s,
    // holds when the start lies less than 500 ms into its second.
    w.Step(48);  // 1.5 s
    EXPECT_DOUBLE_EQ(EngineExtensions::GetCurrentMilliStamp(), static_cast<double>(start + 1500));
    EXPECT_EQ(EngineExtensions::GetCurrentStamp(), start / 1000 + 1);
}

TEST(EngineExtensions, DatesWithoutTimeZones) {
    EXPECT_EQ(EngineExtensions::ToTimeStamp(At(2010, 1, 1)), 1262304000);
    EXPECT_EQ(EngineExtensions::ToTimeStamp(At(2040, 1, 1)), 2208988800) << "past 2038";
    EXPECT_EQ(EngineExtensions::UnixToDate(1262304000 + 3600), At(2010, 1, 1, 1));
    // 1262304000 is midnight of 2010-01-01, and adding 86399 reaches the last second of that day.
    EXPECT_TRUE(EngineExtensions::IsSameDay(1262304000, 1262304000 + 86399));
    EXPECT_FALSE(EngineExtensions::IsSameDay(1262304000 - 1, 1262304000));
    // One second before 1970 belongs to the previous day. A division that rounds toward zero would
    // put -1 and 0 into the same day.
    EXPECT_FALSE(EngineExtensions::IsSameDay(-1, 0));
    // 2027-01-02 is a Saturday.
    EXPECT_FALSE(EngineExtensions::IsSameWeek(At(2027, 1, 2, 23), At(2027, 1, 3, 1)));
    // Weeks run from Sunday to Saturday: 3 January 2027 is a Sunday and the 9th the Saturday that
    // closes its week.
    EXPECT_TRUE(EngineExtensions::IsSameWeek(At(2027, 1, 3), At(2027, 1, 9, 23, 59)));
    // A week continues across New Year, so comparing week numbers within a year would not do.
    EXPECT_TRUE(EngineExtensions::IsSameWeek(At(2026, 12, 31), At(2027, 1, 2)));
    // The given hour replaces the time of day: 17:45 with hour 6 gives 06:00 of the same date.
    EXPECT_EQ(EngineExtensions::GetHourStartOfDate(At(2010, 1, 1, 17, 45), 6), 1262304000 + 6 * 3600);
}

TEST(EngineExtensions, HourOutOfRangeIsLoggedAndGivesTheDaysStart) {
    coretest::CoreWorld w;
    // Hour 24 does not spill into the next day; the result is midnight of the date passed in.
    EXPECT_EQ(EngineExtensions::GetHourStartOfDate(At(2010, 1, 1, 17), 24), 1262304000);
    EXPECT_EQ(w.Log().Count(engine::LogLevel::Error), 1u);
}
