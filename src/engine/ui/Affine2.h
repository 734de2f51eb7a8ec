#pragma once
// 2D affine map p' = M p + t, used for the UI's local-to-screen transforms.

#include "engine/core/Vector.h"

namespace sw {

struct Affine2 {
    float a = 1, b = 0;  // first column: image of the x axis
    float c = 0, d = 1;  // second column: image of the y axis
    float tx = 0, ty = 0;

    static Affine2 translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scale(float s) { return {s, 0, 0, s, 0, 0}; }

    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // Identity-like fallback when the map is singular (an element scaled to 0).
    Affine2 inverse() const {
        float det = determinant();
        if (det > -1e-12f && det < 1e-12f)
            return {};
        float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
};

}  // namespace sw
