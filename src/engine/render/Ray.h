#pragma once
// A half-line in world space (camera picking, ray casts).

#include "engine/core/Vector.h"

namespace sw {

struct Ray {
    Vector3 origin;     // world position the ray starts at
    Vector3 direction;  // unit direction
    Vector3 getPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace sw
