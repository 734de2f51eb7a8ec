/*
 * Draws floats and ints from one shared Mersenne Twister, so reseeding it restarts the sequence
 * for every caller.
 */
#include "engine/core/Random.h"

#include <random>

namespace sw {
namespace {
std::mt19937& engine() {
    static std::mt19937 e(12345u);
    return e;
}
}  // namespace

void Random::initState(uint32_t seed) {
    engine().seed(seed);
}

float Random::value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(engine());
}

float Random::range(float min, float max) {
    if (max < min)
        std::swap(min, max);
    return min + (max - min) * value();
}

int Random::range(int min, int max) {
    if (max <= min)
        return min;
    // Both ends of this distribution are inclusive, so range(0, 3) yields 0, 1 or 2.
    return std::uniform_int_distribution<int>(min, max - 1)(engine());
}

}  // namespace sw
