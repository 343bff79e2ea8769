/*
 * Plain float value types with the arithmetic for placing, turning and tinting things. Y is up, Z
 * forward and X right, and Cross, Euler and LookRotation all keep to that. Quaternions are built
 * from angles or directions, joined by multiplication and applied to vectors with the same
 * operator. The rotation formulas expect unit length and do not renormalize, so long chains of
 * products gather rounding error.
 */
#pragma once
// Small value types for positions, rotations, colours and rectangles.
#include <algorithm>
#include <cmath>

namespace engine {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    // Exact comparison field by field; values that differ only by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Vectors of length 1e-5 or less give the zero vector instead of a division by almost nothing,
    // so callers can test the result for zero, as LookRotation does.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order matters: Cross(Right, Up) is Forward, and Cross(Up, Right) is its negative.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    // t is not clamped: 1.5 goes half the distance beyond b.
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

// Rotation as a unit quaternion; Euler angles in degrees, applied Z, then X, then Y.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quaternion Identity() { return {}; }
    constexpr bool operator==(const Quaternion&) const = default;

    // The product applies q first and this rotation second, so swapping the factors generally
    // gives another rotation.
    Quaternion operator*(const Quaternion& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates without building a matrix, for unit quaternions only. A 90 degree turn about Y has u
    // = (0, 0.707, 0) and w = 0.707; for Forward, t is (1.414, 0, 0), v + t * w is (1, 0, 1), the
    // last cross product adds (0, 0, -1), and the result is Right.
    Vector3 operator*(Vector3 v) const {
        Vector3 u{x, y, z};
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * w + Vector3::Cross(u, t);
    }
    // The conjugate, which equals the inverse only at unit length.
    Quaternion Inverse() const { return {-x, -y, -z, w}; }

    // The axis may have any length above the Normalized limit; a zero axis would leave only w,
    // which is no unit quaternion unless the sine is zero.
    static Quaternion AngleAxis(float degrees, Vector3 axis) {
        Vector3 a = axis.Normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quaternion Euler(float ex, float ey, float ez) {
        return AngleAxis(ey, Vector3::Up()) * AngleAxis(ex, Vector3::Right()) * AngleAxis(ez, Vector3::Forward());
    }
    static Quaternion Euler(Vector3 e) { return Euler(e.x, e.y, e.z); }

    // Angles in [0, 360).
    Vector3 EulerAngles() const {
        // fmod keeps the sign, so -90 stays -90 and then becomes 270. Values within rounding of a
        // full turn become 0, which keeps the result below 360.
        auto wrap = [](float d) {
            d = std::fmod(d, 360.0f);
            if (d < 0) d += 360.0f;
            if (d >= 359.9995f) d = 0;
            return d;
        };
        float sinX = 2.0f * (w * x - y * z);
        // Rounding can push the sine slightly past 1, where asin would return NaN.
        sinX = std::clamp(sinX, -1.0f, 1.0f);
        // asin yields only -90 to 90 degrees, so the angles read back may differ from those put
        // in: Euler(120, 0, 0) reads as about (60, 180, 180), the same rotation.
        float ex = std::asin(sinX);
        float ey, ez;
        if (std::fabs(sinX) < 0.99999f) {
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
        } else {
            // With X at about 90 or -90 degrees, the Y and Z turns share one axis and cannot be
            // told apart, so the whole turn goes to Y and Z is 0.
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
            ez = 0;
        }
        return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
    }

    // Builds right, up and forward axes as the columns of a matrix and converts that to a
    // quaternion. The given up is only a hint: it need not be perpendicular to forward, as the
    // true up is worked out again from the other two.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up()) {
        Vector3 f = forward.Normalized();
        if (f.SqrMagnitude() < 1e-10f) return Identity();
        Vector3 r = Vector3::Cross(up, f).Normalized();
        // Up parallel to forward gives no right axis. With both at (0, 1, 0), X serves as right
        // and the resulting up is (0, 0, -1).
        if (r.SqrMagnitude() < 1e-10f) r = Vector3::Right();
        Vector3 u = Vector3::Cross(f, r);
        float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
        float trace = m00 + m11 + m22;
        Quaternion q;
        // Each branch works out one component from the diagonal and divides by s, four times that
        // component. Choosing by the trace or the largest diagonal entry keeps s well away from
        // zero. Facing (0, 0, -1) has the diagonal -1, 1, -1 and trace -1, so the m11 branch gets
        // s = 4 and y = 1.
        if (trace > 0) {
            float s = std::sqrt(trace + 1.0f) * 2;
            q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
        } else if (m00 > m11 && m00 > m22) {
            float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
            q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
        } else if (m11 > m22) {
            float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
            q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
        } else {
            float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
            q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
        }
        return q;
    }
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // Alpha is blended like the other channels, and t is not clamped.
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    // The far edges are outside, so rectangles side by side do not both claim a point: from 0 with
    // width 10, x = 0 is in and x = 10 is out. Zero width or height contains nothing.
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
