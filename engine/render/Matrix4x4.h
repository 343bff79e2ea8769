#pragma once
// A 4 x 4 matrix of floats for view and projection settings, stored by row: m[row][column].
// Points are column vectors: the matrix multiplies from the left.
#include "engine/core/Math.h"

namespace engine {

struct Matrix4x4 {
    float m[4][4] = {};

    static Matrix4x4 Identity();
    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // The orthographic projection of the box to clip space (-1..1 on every axis).
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    // The inverse; the zero matrix when there is none.
    Matrix4x4 Inverse() const;
    Vector3 MultiplyPoint(Vector3 p) const;
    bool operator==(const Matrix4x4&) const = default;
};

}  // namespace engine
