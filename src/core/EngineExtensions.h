#pragma once
// Shorthands on transforms, vectors, components and time stamps.
#include <chrono>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

class EngineExtensions {
public:
    // A calendar date and time, read as it is: no time zone is applied either way.
    using DateTime = std::chrono::sys_seconds;

    // Replace one coordinate of the world position; return the new position.
    static engine::Vector3 SetX(engine::Transform& t, float x);
    static engine::Vector3 SetY(engine::Transform& t, float y);
    static engine::Vector3 SetZ(engine::Transform& t, float z);
    // Replace one coordinate of the local position; return the new local position.
    static engine::Vector3 SetLocalX(engine::Transform& t, float x);
    static engine::Vector3 SetLocalY(engine::Transform& t, float y);
    static engine::Vector3 SetLocalZ(engine::Transform& t, float z);
    // Set the local position (in the parent's space) and return it.
    static engine::Vector3 SetPosition(engine::Transform& t, float x, float y, float z);
    static engine::Vector3 SetPosition(engine::Transform& t, engine::Vector3 position);
    // Set the local scale and return it; the 2-vector form sets (x, y, 0).
    static engine::Vector3 SetScale(engine::Transform& t, float x, float y, float z);
    static engine::Vector3 SetScale(engine::Transform& t, float scale);
    static engine::Vector3 SetScale(engine::Transform& t, engine::Vector2 scale);
    // A UI rectangle: set the anchored position and return it.
    static engine::Vector2 SetPosition(engine::RectTransform& rect, float x, float y);
    static engine::Vector2 SetPosition(engine::RectTransform& rect, engine::Vector2 position);
    // A UI rectangle: set its width and height (not the scale of its object) and return them;
    // one number gives a square.
    static engine::Vector2 SetScale(engine::RectTransform& rect, float width, float height);
    static engine::Vector2 SetScale(engine::RectTransform& rect, float size);
    static engine::Vector2 SetScale(engine::RectTransform& rect, engine::Vector2 size);

    static engine::Vector2 IgnoreAxisY(engine::Vector3 v) { return {v.x, v.z}; }
    static engine::Vector2 IgnoreAxisZ(engine::Vector3 v) { return {v.x, v.y}; }

    // True when boxes at the world positions, sized by the local scales, overlap in x and y.
    static bool Contains(const engine::Transform& a, const engine::Transform& b);

    template <class T>
    static T& GetOrAddComponent(engine::SceneObject& obj) {
        return obj.GetOrAddComponent<T>();
    }
    template <class T>
    static T& GetOrAddComponent(engine::Component& component) {
        return component.gameObject().GetOrAddComponent<T>();
    }

    // Seconds and milliseconds since 1970-01-01 00:00 UTC by the engine's wall clock. Seconds
    // are 64-bit, so that stamps after 2038 stay right.
    static int64_t GetCurrentStamp();
    static double GetCurrentMilliStamp();
    // Whole seconds from 1970-01-01 00:00 to the date-time, and back.
    static int64_t ToTimeStamp(DateTime time);
    static DateTime UnixToDate(int64_t seconds);
    static bool IsSameDay(int64_t stampA, int64_t stampB);
    // Weeks run Sunday to Saturday.
    static bool IsSameWeek(DateTime a, DateTime b);
    // The stamp of the date at hour:00:00; an hour outside 0 to 23 logs and gives the day's start.
    static int64_t GetHourStartOfDate(DateTime time, int hour);
};
