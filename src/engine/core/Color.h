/*
 * Holds a colour as four floats and does its arithmetic on all of them, alpha included. The
 * operators don't clamp, so sums and scaled colours can leave 0..1; packed() clamps when it
 * converts to bytes.
 */
#pragma once
// Linear RGBA colour with components 0..1.

#include <cstdint>

namespace sw {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0xRRGGBB and an alpha.
    static constexpr Color hex(uint32_t rgb, float alpha = 1.0f) {
        // For 0xFF8000 the shifts and masks give 255, 128 and 0, so r is 1, g about 0.502 and b 0.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                alpha};
    }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static Color Lerp(Color x, Color y, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        // There is no subtraction operator, so y - x is formed as y + x * -1.
        return x + (y + x * -1.0f) * t;
    }
    // Packed as bytes R, G, B, A in memory order.
    uint32_t packed() const {
        // Clamps, then adds 0.5 so that the cast rounds to nearest: 0.5 becomes 128. The unsigned
        // 32-bit result lets alpha be shifted into the top byte.
        auto c = [](float v) {
            return static_cast<uint32_t>((v < 0 ? 0 : v > 1 ? 1 : v) * 255.0f + 0.5f);
        };
        return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
    }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

}  // namespace sw
