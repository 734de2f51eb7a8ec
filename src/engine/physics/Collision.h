#pragma once
// What onCollisionEnter receives: the other side of a new contact.

#include <vector>

#include "engine/core/Vector.h"

namespace sw {

class Collider;
class GameObject;
class RigidBody;

// One point of a contact.
struct ContactPoint {
    Vector3 point;            // world position (midway between the two surfaces)
    Vector3 normal;           // world normal, pointing from the other collider to this one
    float separation = 0.0f;  // distance between the surfaces (negative when overlapping)
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // the other collider's object
    RigidBody* rigidbody = nullptr;      // the other collider's body, or null when static
    std::vector<ContactPoint> contacts;  // the contact points, seen from the receiving side
    Vector3 relativeVelocity;  // velocity of the other side minus this side's, at the first point
};

}  // namespace sw
