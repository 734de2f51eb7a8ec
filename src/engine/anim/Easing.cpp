/*
 * Shapes linear progress into a curve chosen by the Ease value, with no state between calls. The
 * input is clamped first, so the formulas need to hold only on [0, 1]. The result is not clamped:
 * OutBack and OutElastic rise above 1 on their way to the end.
 */
#include "engine/anim/Easing.h"

#include <cmath>

#include "engine/core/Mathf.h"

namespace sw {

namespace {
// Four parabolas of equal steepness, each shifted so that its lowest point lies inside its own
// span. The offsets make neighbours meet at 1: at t = 2 / 2.75 the third arc starts with 0.0625 +
// 0.9375.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d)
        return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float Easing::evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::SmoothStep:
            return t * t * (3.0f - 2.0f * t);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InOutCubic: {
            if (t < 0.5f)
                return 4.0f * t * t * t;
            // u falls from 1 to 0 over the second half, so both halves meet at 0.5.
            const float u = -2.0f * t + 2.0f;
            return 1.0f - u * u * u / 2.0f;
        }
        case Ease::InOutSine:
            return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::OutElastic: {
            // At t = 1 the formula gives about 1.0005, so the ends are returned exactly.
            if (t == 0.0f || t == 1.0f)
                return t;
            const float c4 = 2.0f * Mathf::PI / 3.0f;
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * c4) + 1.0f;
        }
        case Ease::OutBounce:
            return outBounce(t);
    }
    return t;
}

}  // namespace sw
