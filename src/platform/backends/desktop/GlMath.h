#pragma once
// The few 4x4 matrices the renderer needs, column-major as OpenGL takes them. The game's world is left-handed
// (x right, y up, z forward) and so is the camera's space: a camera looks along its +z, and clip space keeps
// +z going into the screen, so no axis is flipped between the two.

#include <cmath>

#include "platform/engine/core/Transform.h"
#include "platform/engine/math/Vector.h"

namespace engine::gl {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    Mat4 operator*(const Mat4& b) const {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }
    Vec3 transformPoint(Vec3 p) const {
        return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
                at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
                at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
    }

    static Mat4 translation(Vec3 t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scale(Vec3 s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 rotation(Quat q) {
        Mat4 r;
        float x = q.x, y = q.y, z = q.z, w = q.w;
        r.at(0, 0) = 1 - 2 * (y * y + z * z);
        r.at(0, 1) = 2 * (x * y - z * w);
        r.at(0, 2) = 2 * (x * z + y * w);
        r.at(1, 0) = 2 * (x * y + z * w);
        r.at(1, 1) = 1 - 2 * (x * x + z * z);
        r.at(1, 2) = 2 * (y * z - x * w);
        r.at(2, 0) = 2 * (x * z - y * w);
        r.at(2, 1) = 2 * (y * z + x * w);
        r.at(2, 2) = 1 - 2 * (x * x + y * y);
        return r;
    }
    static Mat4 trs(Vec3 t, Quat q, Vec3 s) { return translation(t) * rotation(q) * scale(s); }

    // The object's local-to-world matrix, composed from its own and its parents' local values.
    static Mat4 localToWorld(const Transform& t) {
        Mat4 local = trs(t.localPosition(), t.localRotation(), t.localScale());
        Transform* p = t.parent();
        return p ? localToWorld(*p) * local : local;
    }
    // World to a camera's space (the camera at the origin looking along +z); camera scale is ignored.
    static Mat4 view(Vec3 position, Quat rotation) {
        return Mat4::rotation(rotation.inverse()) * translation(-position);
    }
    // Vertical field of view in degrees; depth from near to far maps to -1..1.
    static Mat4 perspective(float fovDegrees, float aspect, float nearPlane, float farPlane) {
        Mat4 r;
        float t = std::tan(fovDegrees * 0.5f * 3.14159265358979f / 180.0f);
        r.at(0, 0) = 1.0f / (t * aspect);
        r.at(1, 1) = 1.0f / t;
        r.at(2, 2) = (farPlane + nearPlane) / (farPlane - nearPlane);
        r.at(2, 3) = -2.0f * farPlane * nearPlane / (farPlane - nearPlane);
        r.at(3, 2) = 1;
        r.at(3, 3) = 0;
        return r;
    }
    // Pixels with the origin at the lower-left corner.
    static Mat4 ortho(float width, float height) {
        Mat4 r;
        r.at(0, 0) = 2.0f / width;
        r.at(1, 1) = 2.0f / height;
        r.at(2, 2) = -1;
        r.at(0, 3) = -1;
        r.at(1, 3) = -1;
        return r;
    }
    // The inverse-transpose of the upper 3x3 (normals), as a 3x3 column-major array.
    void normalMatrix(float out[9]) const {
        float a = at(0, 0), b = at(0, 1), c = at(0, 2);
        float d = at(1, 0), e = at(1, 1), f = at(1, 2);
        float g = at(2, 0), h = at(2, 1), i = at(2, 2);
        float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
        float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
        float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
        float det = a * A + b * B + c * C;
        float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
        // inverse = adjugate / det = [[A D G],[B E H],[C F I]] / det; its transpose is [[A B C],[D E F],[G H I]].
        float rows[3][3] = {{A * k, B * k, C * k}, {D * k, E * k, F * k}, {G * k, H * k, I * k}};
        for (int col = 0; col < 3; ++col)
            for (int row = 0; row < 3; ++row) out[col * 3 + row] = rows[row][col];
    }
};

}  // namespace engine::gl
