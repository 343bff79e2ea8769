/*
 * Implements the shorthands for placing scene objects and UI rectangles, and for calendar
 * arithmetic on Unix stamps. The single-axis setters go through SetAxis, and the other setters end
 * in one overload per target that does the write, so a change there reaches its siblings. The date
 * helpers turn a stamp into a DateTime and cut it to a day with DayOf; same-day, same-week and
 * hour-start results are built on that day. No state is kept between calls.
 */
#include "core/EngineExtensions.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

namespace {

// Floor rounds towards the past even before 1970: stamp -1 belongs to 1969-12-31, while a
// truncating cast would put it on 1970-01-01.
std::chrono::sys_days DayOf(EngineExtensions::DateTime t) { return std::chrono::floor<std::chrono::days>(t); }

}  // namespace

namespace {

// One axis of the world or local position replaced; the new position returned.
engine::Vector3 SetAxis(engine::Transform& t, float engine::Vector3::*axis, float value, bool local) {
    // The setters take a whole vector, so the other two coordinates are read first, in the same
    // space that is written below; mixing the spaces would move a child of a displaced parent.
    engine::Vector3 p = local ? t.LocalPosition() : t.Position();
    p.*axis = value;
    if (local)
        t.SetLocalPosition(p);
    else
        t.SetPosition(p);
    return p;
}

}  // namespace

engine::Vector3 EngineExtensions::SetX(engine::Transform& t, float x) { return SetAxis(t, &engine::Vector3::x, x, false); }
engine::Vector3 EngineExtensions::SetY(engine::Transform& t, float y) { return SetAxis(t, &engine::Vector3::y, y, false); }
engine::Vector3 EngineExtensions::SetZ(engine::Transform& t, float z) { return SetAxis(t, &engine::Vector3::z, z, false); }
engine::Vector3 EngineExtensions::SetLocalX(engine::Transform& t, float x) { return SetAxis(t, &engine::Vector3::x, x, true); }
engine::Vector3 EngineExtensions::SetLocalY(engine::Transform& t, float y) { return SetAxis(t, &engine::Vector3::y, y, true); }
engine::Vector3 EngineExtensions::SetLocalZ(engine::Transform& t, float z) { return SetAxis(t, &engine::Vector3::z, z, true); }

engine::Vector3 EngineExtensions::SetPosition(engine::Transform& t, float x, float y, float z) {
    return SetPosition(t, engine::Vector3{x, y, z});
}

engine::Vector3 EngineExtensions::SetPosition(engine::Transform& t, engine::Vector3 position) {
    // Writes the local position, unlike SetX, SetY and SetZ, which work in world space.
    t.SetLocalPosition(position);
    return position;
}

engine::Vector3 EngineExtensions::SetScale(engine::Transform& t, float x, float y, float z) {
    engine::Vector3 s{x, y, z};
    t.SetLocalScale(s);
    return s;
}

engine::Vector3 EngineExtensions::SetScale(engine::Transform& t, float scale) { return SetScale(t, scale, scale, scale); }

engine::Vector3 EngineExtensions::SetScale(engine::Transform& t, engine::Vector2 scale) {
    return SetScale(t, scale.x, scale.y, 0);
}

engine::Vector2 EngineExtensions::SetPosition(engine::RectTransform& rect, float x, float y) {
    return SetPosition(rect, engine::Vector2{x, y});
}

engine::Vector2 EngineExtensions::SetPosition(engine::RectTransform& rect, engine::Vector2 position) {
    rect.anchoredPosition = position;
    return position;
}

engine::Vector2 EngineExtensions::SetScale(engine::RectTransform& rect, float width, float height) {
    return SetScale(rect, engine::Vector2{width, height});
}

engine::Vector2 EngineExtensions::SetScale(engine::RectTransform& rect, float size) { return SetScale(rect, size, size); }

engine::Vector2 EngineExtensions::SetScale(engine::RectTransform& rect, engine::Vector2 size) {
    // The size delta is what the rectangle adds to its anchors' span; anchors pulled apart
    // span part of the parent, so that part is taken off to reach the size asked for.
    const engine::Vector2 span = rect.RectSize() - rect.sizeDelta;
    // Example: a rectangle 200 wide with a size delta of -100 has a span of 300; asking for 250
    // stores -50, and 300 - 50 gives 250.
    rect.sizeDelta = size - span;
    return size;
}

bool EngineExtensions::Contains(const engine::Transform& a, const engine::Transform& b) {
    engine::Vector3 pa = a.Position(), pb = b.Position();
    engine::Vector3 sa = a.LocalScale(), sb = b.LocalScale();
    // Boxes overlap on an axis when their centres are no further apart than the sum of their half
    // sizes, so touching edges count. Sizes 2 and 4 meet up to a distance of 3. Rotation and
    // parent scale play no part.
    return std::fabs(pa.x - pb.x) <= sa.x / 2 + sb.x / 2 && std::fabs(pa.y - pb.y) <= sa.y / 2 + sb.y / 2;
}

int64_t EngineExtensions::GetCurrentStamp() { return engine::WallClock::NowSeconds(); }

double EngineExtensions::GetCurrentMilliStamp() { return static_cast<double>(engine::WallClock::NowMillis()); }

int64_t EngineExtensions::ToTimeStamp(DateTime time) { return time.time_since_epoch().count(); }

EngineExtensions::DateTime EngineExtensions::UnixToDate(int64_t seconds) { return DateTime{std::chrono::seconds{seconds}}; }

// Compares calendar days, not distance: 86399 and 86400 are one second apart but on different
// days.
bool EngineExtensions::IsSameDay(int64_t stampA, int64_t stampB) {
    return DayOf(UnixToDate(stampA)) == DayOf(UnixToDate(stampB));
}

bool EngineExtensions::IsSameWeek(DateTime a, DateTime b) {
    auto sunday = [](DateTime t) {
        std::chrono::sys_days day = DayOf(t);
        return day - std::chrono::days{std::chrono::weekday{day}.c_encoding()};
    };
    // Comparing Sundays keeps a week whole across New Year: Wednesday 1969-12-31 and Thursday
    // 1970-01-01 both go back to 1969-12-28.
    return sunday(a) == sunday(b);
}

int64_t EngineExtensions::GetHourStartOfDate(DateTime time, int hour) {
    DateTime dayStart{DayOf(time)};
    // 24 is refused too, as it would name the next day.
    if (hour < 0 || hour > 23) {
        engine::Log::Error("GetHourStartOfDate: hour out of range: " + std::to_string(hour));
        return ToTimeStamp(dayStart);
    }
    return ToTimeStamp(dayStart + std::chrono::hours{hour});
}
