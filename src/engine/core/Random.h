#pragma once
// The seeded random source (--seed). Float ranges include both ends; int ranges exclude max.

#include <cstdint>

namespace sw {

class Random {
public:
    static void initState(uint32_t seed);
    static float value();                      // [0, 1]
    static float range(float min, float max);  // [min, max]
    static int range(int min, int max);        // [min, max); min when max <= min
};

}  // namespace sw
