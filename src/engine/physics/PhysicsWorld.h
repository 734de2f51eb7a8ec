#pragma once
// The scene's physics: a Bullet world stepped once per fixed step (gravity -9.81 on y), with
// the scene's bodies, colliders, joints and wheel colliders. Reached by
// scene.system<PhysicsWorld>().
//
// One fixed step: bring Bullet in line with the Transforms (new or changed colliders, teleports,
// kinematic moves), run the vehicle solvers, step, enforce axis locks, write the poses back,
// then report triggers and new contacts. Call-backs run after all pairs are collected, through
// weak references, so a call-back may deactivate or destroy anything. They reach every
// component of the collider's object and of its body's object that is not being destroyed and
// whose object is active, enabled or not (so a handler can enable a behaviour on contact);
// exits also reach objects that were just deactivated. onTriggerStay comes on every step of an
// overlap, the entering one included; a collider that leaves the world (disabled, deactivated
// or turned solid) while overlapping gives an exit at the next step; a destroyed one gives none.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/PhysicsTypes.h"

class btDiscreteDynamicsWorld;
class btCollisionObject;
class btRigidBody;

namespace sw {

class Scene;
class Collider;
class RigidBody;
class Joint;
class WheelCollider;

class PhysicsWorld : public SceneSystem {
public:
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;

    void fixedStep(float dt) override;

    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 g);
    // Whether queries with QueryTriggerInteraction::UseGlobal report triggers.
    bool queriesHitTriggers = true;

    // Closest hit along a ray. direction need not be normalised; maxDistance may be infinite.
    bool raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 int layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                 int layerMask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along a ray, nearest first (one per collider).
    std::vector<RaycastHit> raycastAll(
        Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
        int layerMask = kDefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Layers (the objects' GameObject::layer, 0..31) whose bodies and colliders pass through
    // each other: no contacts and no collision events between them. Every pair of layers
    // collides at first. Trigger overlaps are not affected.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;

    // Brings Bullet in line with the scene now (done before every step and query).
    void syncTransforms();
    // Builds the bodies and colliders that changed since the last step, without bringing
    // poses in line (enough for reading a body's velocities).
    void buildPending();

    // Internal to the physics layer: registration by the components, and access to Bullet.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void bodyChanged(RigidBody& b);
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void jointChanged();
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);
    btDiscreteDynamicsWorld& bullet();
    // The collider (and body) a collision object and child index stand for.
    Collider* colliderOf(const btCollisionObject* object, int childIndex) const;
    RigidBody* bodyOf(const btCollisionObject* object) const;
    // Whether two colliders may touch or overlap at all (same-body and static pairs may not).
    static bool pairAllowed(const Collider* a, const Collider* b);
    // Wakes dynamic bodies whose bounds meet a world box and drops their cached contacts.
    void wakeBodiesIn(Vector3 min, Vector3 max);
    float lastStepDt() const { return lastDt_; }
    // Ray query behind raycast/raycastAll; exclude skips one body's colliders.
    std::vector<RaycastHit> rayQuery(Vector3 origin, Vector3 direction, float maxDistance,
                                     int layerMask, QueryTriggerInteraction triggers,
                                     const RigidBody* exclude, bool all);
    // The nearest hit of rayQuery, without building a list (the wheels ask every step).
    bool rayNearest(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                    QueryTriggerInteraction triggers, const RigidBody* exclude, RaycastHit& hit);

private:
    struct Bullet;
    template <class Sink>
    void castRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                 QueryTriggerInteraction triggers, const RigidBody* exclude, bool all, Sink&& sink);
    struct PairKey {
        const Collider* a;
        const Collider* b;
        bool operator==(const PairKey&) const = default;
    };
    struct PairHash {
        size_t operator()(const PairKey& k) const;
    };
    struct PairState {
        Ref<Collider> a;
        Ref<Collider> b;
    };
    using PairMap = std::unordered_map<PairKey, PairState, PairHash>;

    void rebuild();
    void rebuildBody(RigidBody& b);
    void attachCollider(Collider& c);
    void detachCollider(Collider& c);
    void rebuildJoints();
    void removeJoints();
    void syncBodies(float dt);
    void syncColliders(bool standaloneOnly);
    void writeBack();
    void runVehicles(float dt);
    void collectAndDispatch();
    static PairKey key(const Collider* a, const Collider* b);

    Scene& scene_;
    std::unique_ptr<Bullet> bt_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
    std::vector<Collider*> colliders_;
    std::vector<RigidBody*> bodies_;
    std::vector<RigidBody*> syncTouched_;  // syncColliders' bodies with moved children
    std::vector<Joint*> joints_;
    std::vector<WheelCollider*> wheels_;
    // Wheels by body for the vehicle solver; rebuilt when wheels or bodies come or go.
    std::vector<std::pair<RigidBody*, std::vector<WheelCollider*>>> vehicleGroups_;
    bool vehicleGroupsDirty_ = true;
    // Static colliders and triggers added or moved since the last step: only these are tested
    // against sleeping bodies that stay asleep (see the dispatcher in PhysicsWorld.cpp).
    std::vector<Collider*> awakeStatics_;
    void wakeStatic(Collider& c);
    void sleepStatics();
    std::unordered_set<Collider*> dirtyColliders_;
    std::unordered_set<RigidBody*> dirtyBodies_;
    bool jointsDirty_ = false;
    bool inStep_ = false;
    bool inSync_ = false;
    uint64_t syncedStamp_ = ~uint64_t{0};  // Transform::lastChange() at the last query sync
    std::vector<PairState> pendingExits_;  // overlaps of colliders that left the world
    float lastDt_ = 0.02f;
    uint32_t layerMasks_[32];
    PairMap triggerPairs_;
    PairMap contactPairs_;
};

}  // namespace sw
