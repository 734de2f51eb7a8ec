#pragma once
// Small records and enumerations of the physics layer's public API.

#include <cstdint>
#include <limits>

#include "engine/core/Vector.h"

namespace sw {

class Collider;
class RigidBody;
class GameObject;

// How addForce and friends interpret their vector.
enum class ForceMode {
    Force,           // newtons, applied over the next fixed step
    Acceleration,    // m/s², applied over the next fixed step, whatever the mass
    Impulse,         // newton-seconds, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Per-axis locks of a rigid body, in world axes; combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) & uint32_t(b));
}
constexpr bool any(RigidbodyConstraints c) {
    return uint32_t(c) != 0;
}

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction {
    UseGlobal,  // as PhysicsWorld::queriesHitTriggers says (true by default)
    Ignore,
    Collide,
};

// Every layer.
inline constexpr int kAllLayers = -1;
// Layer 2 is the conventional "ignore ray casts" layer; the default mask leaves it out.
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// One hit of a ray cast.
struct RaycastHit {
    Vector3 point;                     // world point where the ray met the surface
    Vector3 normal;                    // surface normal there, facing the ray's origin side
    float distance = 0.0f;             // from the ray's origin to point
    Collider* collider = nullptr;      // what was hit
    GameObject* gameObject = nullptr;  // the collider's object
    RigidBody* rigidbody = nullptr;    // the collider's body, or null for a static collider
};

}  // namespace sw
