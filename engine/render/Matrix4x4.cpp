/*
 * Builds and combines matrices that act on column vectors, so translation sits in the last column
 * and in a product the right-hand matrix reaches the point first. Inverse and MultiplyPoint handle
 * their zero cases explicitly instead of dividing by zero.
 */
#include "engine/render/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::Identity() {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    // Each column is where a unit axis lands after scaling and rotation. Without rotation, scale
    // (2, 3, 4) and position (1, 0, 0) take point (1, 1, 1) to (3, 3, 4).
    Vector3 axes[3] = {rotation * Vector3::Right() * scale.x, rotation * Vector3::Up() * scale.y,
                       rotation * Vector3::Forward() * scale.z};
    Matrix4x4 r;
    for (int c = 0; c < 3; ++c) {
        r.m[0][c] = axes[c].x;
        r.m[1][c] = axes[c].y;
        r.m[2][c] = axes[c].z;
    }
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    r.m[3][3] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r;
    r.m[0][0] = 2 / (right - left);
    r.m[1][1] = 2 / (top - bottom);
    // The minus sign fits a view looking down negative z: with near 1 and far 3, z = -1 maps to -1
    // and z = -3 to 1.
    r.m[2][2] = -2 / (zFar - zNear);
    r.m[0][3] = -(right + left) / (right - left);
    r.m[1][3] = -(top + bottom) / (top - bottom);
    r.m[2][3] = -(zFar + zNear) / (zFar - zNear);
    r.m[3][3] = 1;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[i][k] * o.m[k][j];
            r.m[i][j] = s;
        }
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double for headroom.
    double a[4][8];
    // Sets the matrix beside the identity. The row steps that turn the left half into the identity
    // turn the right half into the inverse.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            a[i][j] = m[i][j];
            a[i][j + 4] = i == j ? 1 : 0;
        }
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // No usable pivot is left in this column, so the matrix counts as singular.
        if (std::fabs(a[pivot][c]) < 1e-12) return Matrix4x4{};
        if (pivot != c)
            for (int j = 0; j < 8; ++j) std::swap(a[c][j], a[pivot][j]);
        // Saved first, because the loop overwrites a[c][c] on its way along the row; f below is
        // saved for the same reason.
        double d = a[c][c];
        for (int j = 0; j < 8; ++j) a[c][j] /= d;
        // Clears the column above the pivot as well as below it, so no back substitution is
        // needed.
        for (int r = 0; r < 4; ++r) {
            if (r == c || a[r][c] == 0) continue;
            double f = a[r][c];
            for (int j = 0; j < 8; ++j) a[r][j] -= f * a[c][j];
        }
    }
    Matrix4x4 out;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out.m[i][j] = static_cast<float>(a[i][j + 4]);
    return out;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    float v[4] = {p.x, p.y, p.z, 1};
    float r[4];
    for (int i = 0; i < 4; ++i) r[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2] + m[i][3] * v[3];
    // A w of zero would divide by zero, so the coordinates are then returned undivided.
    float w = r[3] == 0 ? 1 : r[3];
    return {r[0] / w, r[1] / w, r[2] / w};
}

}  // namespace engine
