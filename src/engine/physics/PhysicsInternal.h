#pragma once
// Bullet-side state of colliders and bodies (internal to the physics layer).

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace sw {

// What a collision object's user index says its user pointer is.
enum : int { kUserBody = 1, kUserCollider = 2 };

struct Collider::Internal {
    PhysicsWorld* world = nullptr;              // set while registered
    std::unique_ptr<btCollisionShape> shape;    // built at builtScale
    std::unique_ptr<btCollisionObject> object;  // own object when static or a trigger
    RigidBody* body = nullptr;                  // body whose compound holds the shape
    int childIndex = -1;                        // index in that compound
    uint64_t syncedVersion = ~uint64_t(0);      // Transform version last pushed to Bullet
    uint64_t localVersion = ~uint64_t(0);       // its versionBelow the body's, likewise
    Vector3 builtScale{};
    bool shapeDirty = true;
};

struct RigidBody::Internal {
    PhysicsWorld* world = nullptr;  // set while registered
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> children;        // compound child index -> collider
    uint64_t syncedVersion = ~uint64_t(0);  // Transform version last seen
    Vector3 comUsed{};                      // centre of mass of the current build (local)
    bool inWorld = false;
    Vector3 lockPosition{};  // held values of locked axes
    Quaternion lockRotation{};
    Vector3 lastKinematicPosition{};
    Quaternion lastKinematicRotation{};
    Vector3 preStepVelocity{};         // velocities before the last step's solve,
    Vector3 preStepAngularVelocity{};  // for the impact speed of new contacts
    Vector3 pendingVelocity{};         // velocities set before the body was built
    Vector3 pendingAngularVelocity{};
    float substepSpeedThreshold = 5.0f;  // vehicle solver sub-steps
    // The wheels' shares of the mass as last worked out, and what they were worked out from:
    // the wheels, their poses relative to the body (versionBelow), the mass and its centre.
    std::vector<float> sprung;
    std::vector<const void*> sprungWheels;
    std::vector<uint64_t> sprungPoses;
    float sprungMass = -1.0f;
    Vector3 sprungCom{};
    int substepsBelow = 10;
    int substepsAbove = 10;
};

}  // namespace sw
