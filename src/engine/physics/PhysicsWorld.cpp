/*
 * Runs Bullet for one scene: registered colliders, bodies and joints become Bullet objects, are
 * stepped, and their poses, contacts, overlaps and ray hits come back. Registration and setters
 * mostly fill dirty sets; rebuild() later makes the Bullet side in the order joints off,
 * colliders, bodies, joints on. fixedStep() brings transforms in, runs vehicles and the solver,
 * writes poses back and delivers events last, so that call-backs may change the scene. Transform
 * versions tell moves by game code from the world's own writes. Rays cast outside a step first
 * sync the transforms.
 */
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/VehicleSolver.h"
#include "engine/physics/WheelCollider.h"

namespace sw {

namespace {

// Trigger objects never enter the dynamics pair cache: their overlaps are queried separately
// after each step, which also sees sleeping and kinematic bodies.
// Pairs of layers set apart by ignoreLayerCollision never touch either.
struct PairFilter : btOverlapFilterCallback {
    const uint32_t* layerMasks = nullptr;  // 32 masks: the layers each layer collides with

    // The user index says which type the user pointer holds, so it is checked before the cast. An
    // object with neither index counts as layer 0, and & 31 keeps the shift in
    // needBroadphaseCollision() within 32 bits.
    static int layerOf(const btCollisionObject* o) {
        const GameObject* g = nullptr;
        if (o->getUserIndex() == kUserCollider)
            g = &static_cast<const Collider*>(o->getUserPointer())->gameObject();
        else if (o->getUserIndex() == kUserBody)
            g = &static_cast<const RigidBody*>(o->getUserPointer())->gameObject();
        return g ? (g->layer() & 31) : 0;
    }
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        // Both sides must accept the other: a static collider's mask leaves out its own group, so
        // two statics form no pair.
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (!o0->hasContactResponse() || !o1->hasContactResponse())
            return false;
        // One direction is enough, since ignoreLayerCollision() writes both rows. With layers 3
        // and 5 set apart, row 3 has bit 5 clear, so the shift by 5 yields 0.
        return (layerMasks[layerOf(o0)] >> layerOf(o1)) & 1u;
    }
};

// Broadphase groups. The masks given when objects are added keep statics and kinematic bodies from
// pairing among themselves, as neither can be pushed. Triggers have a group of their own and are
// refused by PairFilter because they lack contact response.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

// World pose of the body's centre of mass, which Bullet takes as a body's origin: an unrotated
// object at (5, 0, 0) with com (0, 1, 0) gives a frame at (5, 1, 0). writeBack() undoes the shift.
btTransform frameOf(const RigidBody& b, Vector3 com) {
    const Transform& t = b.transform();
    btTransform obj = toBt(t.position(), t.rotation());
    return obj * btTransform(btQuaternion::getIdentity(), toBt(com));
}

// The limit of 1e-12 on the squared distance means 1e-6 in length. The rotation test takes the
// absolute dot product because q and -q are the same rotation.
bool nearlyEqual(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-12f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.0f) < 1e-7f;
}

// Mirroring by a negative scale is dropped here, as createShape() expects absolute scales.
Vector3 absScale(const Transform& t) {
    Vector3 s = t.lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

}  // namespace

namespace {

// Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms, about
// 4 MB reserved per world; a scene of the game has a few hundred touching pairs at most. Past
// the pools Bullet allocates from the heap, so smaller pools only cost a big pile-up a little
// speed.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

// Bullet's dispatcher, but a sleeping body resting on a static collider that has neither come
// nor moved since the last step is not tested against it while the body stays asleep: the test
// would find the contacts it found before, and a site's props, loose stones and parked machine
// resting on the terrain cost a contact test every step otherwise. The pairs of every body
// the step's island pass may wake (one touching or sharing a joint, directly or through other
// bodies, with a body that is awake, as TouchingIslandManager joins them) are tested after the
// others, so the step sees exactly what a full pass gives it.
struct RestingPairDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    // Set by the PhysicsWorld constructor; while it is null, deferred pairs are left untested.
    btCollisionWorld* world = nullptr;
    // Scratch buffers, refilled during a dispatch and kept as members to save allocations. parent
    // and awake are indexed by an object's place in the world's object array.
    std::vector<btBroadphasePair*> deferred;
    std::vector<int> parent;
    std::vector<char> awake;

    static bool sleepingBody(const btCollisionObject* o) {
        return !o->isStaticOrKinematicObject() && o->getActivationState() == ISLAND_SLEEPING;
    }
    // A static collider (not a trigger) unchanged since the last step; userIndex2 marks those
    // added or moved since.
    static bool settledStatic(const btCollisionObject* o) {
        return o->getUserIndex() == kUserCollider && o->isStaticObject() &&
               !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
               o->getUserIndex2() == 0;
    }
    // The sleeping body can be on either side of the pair, so both orders are tried.
    static bool resting(const btBroadphasePair& p) {
        auto* a = static_cast<const btCollisionObject*>(p.m_pProxy0->m_clientObject);
        auto* b = static_cast<const btCollisionObject*>(p.m_pProxy1->m_clientObject);
        return (sleepingBody(a) && settledStatic(b)) || (sleepingBody(b) && settledStatic(a));
    }
    // Finds the group's representative and shortens the path on the way up. With 4 under 3, 3
    // under 2 and 2 its own parent, root(4) sets parent[4] to 2 and returns 2.
    int root(int i) {
        while (parent[size_t(i)] != i)
            i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
        return i;
    }
    // Static objects join nothing, or a terrain would tie the bodies resting on it into one group.
    // The test also has to come before the array index is used: the fixed body Bullet supplies for
    // joints to the world is in no world and has no index there.
    void unite(const btCollisionObject* a, const btCollisionObject* b) {
        if (a->isStaticObject() || b->isStaticObject())
            return;
        int ra = root(a->getWorldArrayIndex()), rb = root(b->getWorldArrayIndex());
        if (ra != rb)
            parent[size_t(ra)] = rb;
    }

    // Works in two rounds: ordinary pairs are tested at once and resting ones put aside, then the
    // resting ones whose body may be woken this step are tested too. A pair left out keeps the
    // manifold of its last test, so its contacts are still there for the island pass and
    // collectAndDispatch().
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override {
        deferred.clear();
        struct Pass : btOverlapCallback {
            RestingPairDispatcher& self;
            const btDispatcherInfo& info;
            Pass(RestingPairDispatcher& s, const btDispatcherInfo& i) : self(s), info(i) {}
            bool processOverlap(btBroadphasePair& pair) override {
                // The stored pointers lead into the pair cache. They hold until the last loop
                // because nothing in between adds or removes pairs.
                if (resting(pair))
                    self.deferred.push_back(&pair);
                else
                    self.getNearCallback()(pair, self, info);
                // False tells the cache to keep the pair; true would remove it.
                return false;
            }
        } pass(*this, info);
        cache->processAllOverlappingPairs(&pass, dispatcher, info);
        if (deferred.empty() || !world)
            return;

        // Groups of bodies joined by pairs and joints, as the island pass will join them.
        const btCollisionObjectArray& objects = world->getCollisionObjectArray();
        const int n = objects.size();
        parent.resize(size_t(n));
        for (int i = 0; i < n; ++i)
            parent[size_t(i)] = i;
        // The manifolds of the pairs tested above are this step's; the deferred pairs join a
        // body to a static collider only, which joins no bodies.
        for (int i = 0; i < getNumManifolds(); ++i) {
            const btPersistentManifold* m = getManifoldByIndexInternal(i);
            // A manifold can outlive its contacts while the bounding boxes still overlap, so an
            // empty one must not join its bodies.
            if (m->getNumContacts() > 0)
                unite(m->getBody0(), m->getBody1());
        }
        // Joints exist only on btDynamicsWorld, while the pointer is to its base class.
        if (auto* dynamics = dynamic_cast<btDynamicsWorld*>(world))
            for (int i = 0; i < dynamics->getNumConstraints(); ++i) {
                btTypedConstraint* c = dynamics->getConstraint(i);
                unite(&c->getRigidBodyA(), &c->getRigidBodyB());
            }
        awake.assign(size_t(n), 0);
        // One awake member marks its whole group through the root, so a sleeping stone that
        // touches a moving body counts as awake here.
        for (int i = 0; i < n; ++i)
            if (!objects[i]->isStaticObject() &&
                objects[i]->getActivationState() != ISLAND_SLEEPING)
                awake[size_t(root(i))] = 1;
        for (btBroadphasePair* pair : deferred) {
            auto* a = static_cast<const btCollisionObject*>(pair->m_pProxy0->m_clientObject);
            // resting() accepts either order, so the sleeping side is looked up again; the other
            // side is the static collider.
            const btCollisionObject* body =
                sleepingBody(a)
                    ? a
                    : static_cast<const btCollisionObject*>(pair->m_pProxy1->m_clientObject);
            if (awake[size_t(root(body->getWorldArrayIndex()))])
                getNearCallback()(*pair, *this, info);
        }
    }
};

// Bullet's island pass joins two bodies whenever their bounding boxes overlap, so a settled
// stone next to a driving machine (inside the box of its boom and tracks) shares the machine's
// island and is simulated, contact tests and all, for as long as the machine moves. Here
// bodies join only when they touch (a manifold with contacts) or share a joint (Bullet's world
// adds joints after this pass); a body that comes to touch an awake one joins its island in
// the same step, the contacts being found before the pass.
struct TouchingIslandManager : btSimulationIslandManager {
    void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
        // Bullet's pass numbers the bodies and joins overlapping pairs; start the joins again.
        btSimulationIslandManager::updateActivationState(world, dispatcher);
        btUnionFind& islands = getUnionFind();
        // After the reset each body is a set of its own. The island tag still holds the number the
        // base pass gave it, which is the index unite() needs.
        islands.reset(islands.getNumElements());
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            const btCollisionObject* a = m->getBody0();
            const btCollisionObject* b = m->getBody1();
            // Static and kinematic objects get no number from the base pass, so their tags must
            // not reach unite(). Joining through them would also put unrelated bodies into one
            // island.
            if (m->getNumContacts() > 0 && a->mergesSimulationIslands() &&
                b->mergesSimulationIslands())
                islands.unite(a->getIslandTag(), b->getIslandTag());
        }
    }
};

// Bullet's world with the island pass above.
struct SiteDynamicsWorld : btDiscreteDynamicsWorld {
    TouchingIslandManager islands;
    SiteDynamicsWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s,
                      btCollisionConfiguration* c)
        : btDiscreteDynamicsWorld(d, b, s, c) {
        // The base constructor has placed an island manager of its own in aligned memory, so it is
        // destroyed and freed in the matching way before the member takes its place. Clearing the
        // ownership flag stops the base destructor from freeing the member.
        if (m_ownsIslandManager) {
            m_islandManager->~btSimulationIslandManager();
            btAlignedFree(m_islandManager);
        }
        m_islandManager = &islands;
        m_ownsIslandManager = false;
    }
};

}  // namespace

// Order matters: world keeps pointers to config, dispatcher, broadphase and solver, so it is
// declared after them and destroyed before them. Live shapes belong to the colliders and live
// compounds to the bodies; only retired ones are held here.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration config{poolSizes()};
    RestingPairDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SiteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    // Shapes replaced during a rebuild, kept until no compound refers to them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    // Filled by rebuildBody() and emptied towards the end of rebuild().
    std::vector<std::unique_ptr<btCompoundShape>> retiredCompounds;
};

// The order within the pair affects the hash, so keys have to come from key().
size_t PhysicsWorld::PairHash::operator()(const PairKey& k) const {
    return std::hash<const void*>()(k.a) * 31u ^ std::hash<const void*>()(k.b);
}

// Sorts the two addresses, so a contact seen as (a, b) in one step and as (b, a) in the next finds
// the same entry.
PhysicsWorld::PairKey PhysicsWorld::key(const Collider* a, const Collider* b) {
    return a < b ? PairKey{a, b} : PairKey{b, a};
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), bt_(std::make_unique<Bullet>()) {
    bt_->dispatcher.world = &bt_->world;
    // With all bits set, every layer collides with every layer, itself included, until
    // ignoreLayerCollision() says otherwise.
    std::fill(std::begin(layerMasks_), std::end(layerMasks_), ~0u);
    // The filter reads the world's own array, so later changes to the masks reach it without
    // another call.
    bt_->filter.layerMasks = layerMasks_;
    bt_->world.getPairCache()->setOverlapFilterCallback(&bt_->filter);
    bt_->world.setGravity(toBt(gravity_));
    // Twice Bullet's default of 10 iterations: costs time, but contacts and joints come out
    // stiffer.
    bt_->world.getSolverInfo().m_numIterations = 20;
    // Moves of static and kinematic objects update their bounds as they happen.
    bt_->world.setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave before the world; detach any that are still here.
    removeJoints();
    // The lists are copied because the remove calls erase from them. Joints and wheels hold a
    // world pointer that those calls leave set, so it is cleared here; a Joint outliving the world
    // would otherwise call into it. removeCollider() and removeBody() clear theirs themselves.
    for (Joint* j : std::vector<Joint*>(joints_)) {
        removeJoint(*j);
        j->world_ = nullptr;
    }
    for (WheelCollider* w : std::vector<WheelCollider*>(wheels_)) {
        removeWheel(*w);
        w->world_ = nullptr;
    }
    for (Collider* c : std::vector<Collider*>(colliders_))
        removeCollider(*c);
    for (RigidBody* b : std::vector<RigidBody*>(bodies_))
        removeBody(*b);
}

btDiscreteDynamicsWorld& PhysicsWorld::bullet() {
    return bt_->world;
}

void PhysicsWorld::setGravity(Vector3 g) {
    gravity_ = g;
    bt_->world.setGravity(toBt(g));
    // Bodies with gravity switched off hold a zero vector of their own, whatever the world's
    // value. A body not built yet gets its setting in rebuildBody().
    for (RigidBody* b : bodies_)
        if (auto& rb = b->internal().body; rb && !b->useGravity())
            rb->setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::ignoreLayerCollision(int a, int b, bool ignore) {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    // ba is the bit of layer b, kept in a's row, and bb the bit of layer a, kept in b's row.
    // Ignoring a = 3 and b = 5 clears bit 5 (value 32) in row 3 and bit 3 (value 8) in row 5.
    uint32_t ba = 1u << b, bb = 1u << a;
    layerMasks_[a] = ignore ? layerMasks_[a] & ~ba : layerMasks_[a] | ba;
    layerMasks_[b] = ignore ? layerMasks_[b] & ~bb : layerMasks_[b] | bb;
    // Pairs already in the cache were let through before: start them over.
    for (RigidBody* body : bodies_)
        if (auto& rb = body->internal().body; rb && rb->getBroadphaseHandle()) {
            bt_->world.getPairCache()->cleanProxyFromPairs(rb->getBroadphaseHandle(),
                                                           &bt_->dispatcher);
            rb->activate(true);
        }
}

bool PhysicsWorld::getIgnoreLayerCollision(int a, int b) const {
    assert(a >= 0 && a < 32 && b >= 0 && b < 32);
    return !((layerMasks_[a] >> b) & 1u);
}

// ---------------------------------------------------------------- registration

void PhysicsWorld::addCollider(Collider& c) {
    auto& ci = c.internal();
    // Adding a second time has no effect, and a collider can be in one world at a time. No Bullet
    // object is made here; that waits for rebuild().
    if (ci.world == this)
        return;
    assert(!ci.world);
    ci.world = this;
    colliders_.push_back(&c);
    dirtyColliders_.insert(&c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    auto& ci = c.internal();
    if (ci.world != this)
        return;
    // Has to come before ci.body is cleared, because detaching uses it to mark the old body for a
    // rebuild without this shape.
    detachCollider(c);
    std::erase(colliders_, &c);
    dirtyColliders_.erase(&c);
    ci.world = nullptr;
    ci.body = nullptr;
    // Overlaps end with an exit at the next step; cached contacts are dropped.
    for (auto it = triggerPairs_.begin(); it != triggerPairs_.end();) {
        if (it->first.a == &c || it->first.b == &c) {
            // The references are saved before the entry goes, so both sides can still be told,
            // provided both colliders exist when deliver() runs.
            pendingExits_.push_back(it->second);
            it = triggerPairs_.erase(it);
        } else {
            ++it;
        }
    }
    // With the pair forgotten, the same two colliders report a new enter if they touch again after
    // the collider comes back.
    std::erase_if(contactPairs_,
                  [&](const auto& kv) { return kv.first.a == &c || kv.first.b == &c; });
}

void PhysicsWorld::colliderChanged(Collider& c) {
    if (c.internal().world == this)
        dirtyColliders_.insert(&c);
}

void PhysicsWorld::addBody(RigidBody& b) {
    auto& bi = b.internal();
    if (bi.world == this)
        return;
    assert(!bi.world);
    bi.world = this;
    bodies_.push_back(&b);
    dirtyBodies_.insert(&b);
    // Wheels are grouped by their body, so a body coming or going can change the groups.
    vehicleGroupsDirty_ = true;
    // Colliders below it may now belong to it.
    for (Collider* c : b.gameObject().getComponentsInChildren<Collider>(true))
        if (c->internal().world == this)
            dirtyColliders_.insert(c);
}

// Takes the body out and leaves its colliders to find a new owner: marked dirty, they attach at
// the next rebuild to another registered body above them or become static objects.
void PhysicsWorld::removeBody(RigidBody& b) {
    auto& bi = b.internal();
    if (bi.world != this)
        return;
    // Constraints refer to the btRigidBody, so they have to go before it does. Dropping them
    // together and setting jointsDirty_ lets rebuildJoints() decide anew which joints still have a
    // body.
    removeJoints();
    jointsDirty_ = true;
    if (bi.inWorld)
        bt_->world.removeRigidBody(bi.body.get());
    bi.inWorld = false;
    std::erase(bodies_, &b);
    dirtyBodies_.erase(&b);
    vehicleGroupsDirty_ = true;
    for (Collider* c : colliders_) {
        auto& ci = c->internal();
        if (ci.body == &b) {
            ci.body = nullptr;
            ci.childIndex = -1;
            dirtyColliders_.insert(c);
        }
    }
    if (bi.body) {
        // Kept so that the body carries on at the same velocities if it is added again and
        // rebuildBody() creates a new btRigidBody.
        bi.pendingVelocity = fromBt(bi.body->getLinearVelocity());
        bi.pendingAngularVelocity = fromBt(bi.body->getAngularVelocity());
    }
    bi.children.clear();
    // The btRigidBody points at the compound, so it is destroyed first.
    bi.body.reset();
    bi.compound.reset();
    bi.world = nullptr;
}

void PhysicsWorld::bodyChanged(RigidBody& b) {
    if (b.internal().world == this)
        dirtyBodies_.insert(&b);
}

void PhysicsWorld::addJoint(Joint& j) {
    if (std::find(joints_.begin(), joints_.end(), &j) == joints_.end())
        joints_.push_back(&j);
    jointsDirty_ = true;
}

void PhysicsWorld::removeJoint(Joint& j) {
    // The other constraints stay as they are, so no rebuild of the joints is asked for.
    if (auto& c = j.constraint()) {
        bt_->world.removeConstraint(c.get());
        c.reset();
    }
    std::erase(joints_, &j);
}

void PhysicsWorld::jointChanged() {
    jointsDirty_ = true;
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    if (std::find(wheels_.begin(), wheels_.end(), &w) == wheels_.end())
        wheels_.push_back(&w);
    vehicleGroupsDirty_ = true;
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    std::erase(wheels_, &w);
    vehicleGroupsDirty_ = true;
}

// ---------------------------------------------------------------- lookups

Collider* PhysicsWorld::colliderOf(const btCollisionObject* object, int childIndex) const {
    if (!object)
        return nullptr;
    if (object->getUserIndex() == kUserCollider)
        return static_cast<Collider*>(object->getUserPointer());
    if (object->getUserIndex() == kUserBody) {
        auto* b = static_cast<RigidBody*>(object->getUserPointer());
        auto& children = b->internal().children;
        // childIndex picks the collider out of the body's compound. Without a usable index, such
        // as -1, the answer is clear only when the body has a single child; otherwise the result
        // is null, which callers must expect.
        if (childIndex >= 0 && childIndex < int(children.size()))
            return children[childIndex];
        return children.size() == 1 ? children[0] : nullptr;
    }
    return nullptr;
}

RigidBody* PhysicsWorld::bodyOf(const btCollisionObject* object) const {
    if (!object)
        return nullptr;
    if (object->getUserIndex() == kUserBody)
        return static_cast<RigidBody*>(object->getUserPointer());
    // A trigger has an object of its own yet may still belong to a body, which attachCollider()
    // recorded.
    if (object->getUserIndex() == kUserCollider)
        return static_cast<Collider*>(object->getUserPointer())->internal().body;
    return nullptr;
}

bool PhysicsWorld::pairAllowed(const Collider* a, const Collider* b) {
    if (!a || !b || a == b)
        return false;
    RigidBody* ba = a->internal().body;
    RigidBody* bb = b->internal().body;
    if (ba && ba == bb)
        return false;
    // Overlaps and contacts need a body on at least one side.
    return ba || bb;
}

// ---------------------------------------------------------------- building

void PhysicsWorld::detachCollider(Collider& c) {
    // The shape stays for attachCollider() to use again, and ci.body stays so that the old owner
    // can be found. That body's compound refers to the shape until the body is rebuilt.
    auto& ci = c.internal();
    if (ci.object) {
        bt_->world.removeCollisionObject(ci.object.get());
        ci.object.reset();
        // Otherwise sleepStatics() would go through a pointer to a collider that may no longer
        // exist.
        std::erase(awakeStatics_, &c);
    }
    if (ci.body && ci.childIndex >= 0)
        dirtyBodies_.insert(ci.body);
    ci.childIndex = -1;
}

void PhysicsWorld::attachCollider(Collider& c) {
    auto& ci = c.internal();
    Vector3 scale = absScale(c.transform());
    if (!ci.shape || ci.shapeDirty || !(scale == ci.builtScale)) {
        // A body's compound may point at the old shape until rebuildBody() replaces it, so the
        // shape is retired instead of being freed here.
        if (ci.shape)
            bt_->retiredShapes.push_back(std::move(ci.shape));
        ci.shape = c.createShape(scale);
        ci.builtScale = scale;
        ci.shapeDirty = false;
    }
    RigidBody* body = c.gameObject().getComponentInParent<RigidBody>();
    // A body that is not registered in this world does not count, and the collider is then treated
    // as static.
    if (body && body->internal().world != this)
        body = nullptr;
    ci.body = body;
    ci.childIndex = -1;
    // ci.body is set for a trigger as well, because queries and events need to know whose part it
    // is, although its shape stays out of the compound.
    if (body && !c.isTrigger()) {
        dirtyBodies_.insert(body);  // joins the body's compound
        return;
    }
    // A static collider or a trigger: an object of its own.
    ci.object = std::make_unique<btCollisionObject>();
    ci.object->setCollisionShape(ci.shape.get());
    // Pointer and index are set before the object enters the world, since PairFilter reads them
    // when pairs are formed.
    ci.object->setUserPointer(&c);
    ci.object->setUserIndex(kUserCollider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    // Lacking contact response, the trigger is refused by PairFilter; its overlaps are found by
    // contactTest() after the step.
    if (c.isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    ci.object->setCollisionFlags(flags);
    Vector3 p;
    Quaternion q;
    c.shapePose(p, q);
    ci.object->setWorldTransform(toBt(p, q));
    ci.syncedVersion = c.transform().version();
    if (c.isTrigger())
        bt_->world.addCollisionObject(ci.object.get(), kTriggerGroup, btBroadphaseProxy::AllFilter);
    else
        bt_->world.addCollisionObject(ci.object.get(), kStaticGroup,
                                      btBroadphaseProxy::AllFilter ^ kStaticGroup);
    wakeStatic(c);
}

void PhysicsWorld::wakeStatic(Collider& c) {
    // A collider inside a compound has no object of its own, so there is nothing to mark.
    btCollisionObject* o = c.internal().object.get();
    if (!o)
        return;
    o->setUserIndex2(1);  // tested against sleeping bodies in the coming step
    // The list lets sleepStatics() clear the marks without a pass over the whole of colliders_.
    if (std::find(awakeStatics_.begin(), awakeStatics_.end(), &c) == awakeStatics_.end())
        awakeStatics_.push_back(&c);
}

void PhysicsWorld::sleepStatics() {
    // Runs once the step has tested the marked statics. From here on their pairs with sleeping
    // bodies may be deferred again.
    for (Collider* c : awakeStatics_)
        if (btCollisionObject* o = c->internal().object.get())
            o->setUserIndex2(0);
    awakeStatics_.clear();
}

// Creates or refreshes the btRigidBody from the body's settings and colliders. attachCollider()
// must already have set the shape and owner of those colliders. The body is out of the world while
// shape, mass and flags change, because Bullet files it by its flags and group at the moment it is
// added.
void PhysicsWorld::rebuildBody(RigidBody& b) {
    auto& bi = b.internal();
    if (bi.world != this)
        return;
    if (bi.inWorld)
        bt_->world.removeRigidBody(bi.body.get());
    bi.inWorld = false;

    std::vector<Collider*> children;
    // Registration order fixes the child indices, which colliderOf() later turns back into
    // colliders through bi.children.
    for (Collider* c : colliders_)
        if (c->internal().body == &b && !c->isTrigger() && c->internal().shape)
            children.push_back(c);

    const Transform& t = b.transform();
    Vector3 com = b.com_;
    if (!b.comSet_) {
        // Volume-weighted centre of the colliders, in the object's local space.
        float total = 0.0f;
        Vector3 sum{};
        for (Collider* c : children) {
            Vector3 p;
            Quaternion q;
            c->shapePose(p, q);
            // The floor keeps colliders of zero volume from leaving a total of 0 to divide by.
            // Example: volume 1 at x = 0 and volume 3 at x = 4 put the centre at 12 / 4 = 3.
            float v = std::max(c->volume(), 1e-6f);
            sum += t.inverseTransformPoint(p) * v;
            total += v;
        }
        com = total > 0.0f ? sum / total : Vector3{};
    }
    btTransform frame = frameOf(b, com);
    btTransform invFrame = frame.inverse();

    // The flag asks Bullet for a bounding tree over the children. The compound's origin is the
    // centre of mass, as the child poses below are taken relative to frame.
    auto compound = std::make_unique<btCompoundShape>(true, int(children.size()));
    float totalVolume = 0.0f;
    for (Collider* c : children)
        totalVolume += std::max(c->volume(), 1e-6f);
    btVector3 inertia(0, 0, 0);
    for (size_t i = 0; i < children.size(); ++i) {
        Collider* c = children[i];
        auto& ci = c->internal();
        Vector3 p;
        Quaternion q;
        c->shapePose(p, q);
        btTransform local = invFrame * toBt(p, q);
        compound->addChildShape(local, ci.shape.get());
        ci.childIndex = int(i);
        // Recorded as synced, so that syncColliders() does not push the same pose a second time.
        ci.syncedVersion = c->transform().version();
        ci.localVersion = c->transform().versionBelow(b.transform());
        // Inertia of the child about the centre of mass (parallel axes), diagonal part.
        float m = b.mass_ * std::max(c->volume(), 1e-6f) / totalVolume;
        btVector3 li;
        ci.shape->calculateLocalInertia(m, li);
        btMatrix3x3 r = local.getBasis();
        // li is diagonal in the child's own axes. Multiplying by the rotation on one side and its
        // transpose on the other turns it into the body's axes.
        btMatrix3x3 rotated = r.scaled(li) * r.transpose();
        btVector3 d = local.getOrigin();
        // The second term moves the axis from the child's centre to the body's: a share of 2 at
        // (3, 0, 0) adds 0 about x and 2 * 9 = 18 about y and z.
        for (int k = 0; k < 3; ++k)
            inertia[k] += rotated[k][k] + m * (d.length2() - d[k] * d[k]);
    }
    // A body without colliders still needs some inertia, as Bullet takes 0 to mean that it cannot
    // be turned.
    if (children.empty())
        inertia = btVector3(1, 1, 1) * (0.1f * b.mass_);

    bool kinematic = b.isKinematic_;
    // Bullet treats mass 0 as something forces cannot move, which is what a kinematic body needs.
    float mass = kinematic ? 0.0f : b.mass_;
    if (kinematic)
        inertia.setZero();
    // An existing btRigidBody is used again and keeps its velocities; the pending ones are applied
    // only to a new object.
    if (!bi.body) {
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
        bi.body = std::make_unique<btRigidBody>(info);
        bi.body->setUserPointer(&b);
        bi.body->setUserIndex(kUserBody);
        bi.body->setLinearVelocity(toBt(bi.pendingVelocity));
        bi.body->setAngularVelocity(toBt(bi.pendingAngularVelocity));
    } else {
        bi.body->setCollisionShape(compound.get());
        bi.body->setMassProps(mass, inertia);
    }
    if (bi.compound)
        bt_->retiredCompounds.push_back(std::move(bi.compound));
    bi.compound = std::move(compound);
    bi.children = std::move(children);
    bi.comUsed = com;

    btRigidBody& rb = *bi.body;
    rb.setWorldTransform(frame);
    rb.setInterpolationWorldTransform(frame);
    int flags = rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    // Bullet scales velocity by (1 - damping) to the power dt, so damping 1 - exp(-drag) gives a
    // decay of exp(-drag * dt). Drag 0.5 becomes damping 0.393, and a step of 0.02 s keeps
    // exp(-0.01), about 0.99, of the speed.
    rb.setDamping(std::clamp(1.0f - std::exp(-b.drag_), 0.0f, 1.0f),
                  std::clamp(1.0f - std::exp(-b.angularDrag_), 0.0f, 1.0f));
    rb.setSleepingThresholds(b.sleepThreshold_, b.sleepThreshold_);
    int rf = rb.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!b.useGravity_)
        rf |= BT_DISABLE_WORLD_GRAVITY;
    rb.setFlags(rf);

    auto c = b.constraints_;
    // Returns Bullet's factor for an axis: 0 when it is locked, so impulses along it do nothing,
    // and 1 when it is free.
    auto locked = [&](RigidbodyConstraints f) { return any(c & f) ? 0.0f : 1.0f; };
    rb.setLinearFactor(btVector3(locked(RigidbodyConstraints::FreezePositionX),
                                 locked(RigidbodyConstraints::FreezePositionY),
                                 locked(RigidbodyConstraints::FreezePositionZ)));
    rb.setAngularFactor(btVector3(locked(RigidbodyConstraints::FreezeRotationX),
                                  locked(RigidbodyConstraints::FreezeRotationY),
                                  locked(RigidbodyConstraints::FreezeRotationZ)));
    // Locked axes are held to this pose by writeBack(), so a rebuild makes the present place the
    // reference. The kinematic record starts here too, which keeps the rebuild itself from looking
    // like a move.
    bi.lockPosition = fromBt(frame.getOrigin());
    bi.lockRotation = t.rotation();
    bi.lastKinematicPosition = fromBt(frame.getOrigin());
    bi.lastKinematicRotation = t.rotation();

    // The mask leaves out statics and other kinematic bodies, since neither side of such a pair
    // could react.
    if (kinematic)
        bt_->world.addRigidBody(&rb, kKinematicGroup,
                                btBroadphaseProxy::AllFilter ^ (kStaticGroup | kKinematicGroup));
    else
        bt_->world.addRigidBody(&rb, kDynamicGroup, btBroadphaseProxy::AllFilter);
    // With the flag set, addRigidBody() does not touch the body's gravity, so a value from before
    // gravity was switched off would stay in force.
    if (!b.useGravity_)
        rb.setGravity(btVector3(0, 0, 0));
    // setActivationState() does not replace DISABLE_DEACTIVATION once it is set, so a body that
    // used to be kinematic needs the forced call before it can fall asleep again.
    if (kinematic)
        rb.setActivationState(DISABLE_DEACTIVATION);
    else
        rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
    bi.inWorld = true;
    // The pose just set came from the transform; without this line syncBodies() would take it for
    // a teleport.
    bi.syncedVersion = t.version();
}

// Destroys the Bullet constraints but leaves the joints registered, so that rebuildJoints() can
// make them again.
void PhysicsWorld::removeJoints() {
    for (Joint* j : joints_)
        if (auto& c = j->constraint()) {
            bt_->world.removeConstraint(c.get());
            c.reset();
        }
}

// Bodies must be built and in the world by now, because build() reads their poses. The joint's
// reference, such as a hinge's zero angle, is therefore the pose at this moment.
void PhysicsWorld::rebuildJoints() {
    removeJoints();
    for (Joint* j : joints_) {
        RigidBody* a = j->getComponent<RigidBody>();
        if (!a || !a->internal().body || !a->internal().inWorld) {
            Log::warning("Joint on '", j->gameObject().name(), "' has no body; not simulated");
            continue;
        }
        RigidBody* b = j->connectedBody();
        // A connected body that is not being simulated counts as none, and build() then ties a to
        // the world.
        if (b && (!b->internal().body || !b->internal().inWorld))
            b = nullptr;
        j->constraint() = j->build(*a->internal().body, b ? b->internal().body.get() : nullptr);
        // The flag turns off collisions between the two joined bodies.
        if (j->constraint())
            bt_->world.addConstraint(j->constraint().get(), true);
    }
    jointsDirty_ = false;
}

void PhysicsWorld::rebuild() {
    if (dirtyColliders_.empty() && dirtyBodies_.empty() && !jointsDirty_)
        return;
    // Constraints refer to btRigidBody objects that rebuildBody() is about to take out of the
    // world, so they come off first. When only joints changed, rebuildJoints() does the removing.
    bool structural = !dirtyColliders_.empty() || !dirtyBodies_.empty();
    if (structural)
        removeJoints();
    // Iterate in registration order so builds are reproducible.
    std::vector<Collider*> dirtyC;
    for (Collider* c : colliders_)
        if (dirtyColliders_.count(c))
            dirtyC.push_back(c);
    dirtyColliders_.clear();
    // Detaching marks the old owner dirty and attaching marks the new one, so a collider that
    // changes bodies has both rebuilt. For that reason the dirty bodies are gathered only after
    // these two loops.
    for (Collider* c : dirtyC)
        detachCollider(*c);
    for (Collider* c : dirtyC)
        attachCollider(*c);
    std::vector<RigidBody*> dirtyB;
    for (RigidBody* b : bodies_)
        if (dirtyBodies_.count(b))
            dirtyB.push_back(b);
    dirtyBodies_.clear();
    for (RigidBody* b : dirtyB)
        rebuildBody(*b);
    // The rebuilt bodies now refer to their new compounds and shapes, so the old ones can be
    // freed.
    bt_->retiredCompounds.clear();
    bt_->retiredShapes.clear();
    rebuildJoints();
}

// ---------------------------------------------------------------- syncing

void PhysicsWorld::syncTransforms() {
    // Guards against re-entry: code run from here may ask a collider for attachedRigidbody(),
    // which calls this method again.
    if (inSync_)
        return;
    inSync_ = true;
    rebuild();
    // Queries ask for this many times a frame; when no transform has changed since the last
    // sync there is nothing to bring in line.
    if (Transform::lastChange() != syncedStamp_ || !dirtyColliders_.empty()) {
        // A dt of 0 moves kinematic bodies without working out a velocity, which belongs to the
        // step alone.
        syncBodies(0.0f);
        syncColliders(false);
        syncedStamp_ = Transform::lastChange();
    }
    inSync_ = false;
}

// Applies queued changes only; transforms that moved are left for the next sync or step.
void PhysicsWorld::buildPending() {
    if (inSync_)
        return;
    inSync_ = true;
    rebuild();
    inSync_ = false;
}

// Carries moves made by game code over to Bullet. A version other than the recorded one means that
// something besides writeBack() changed the transform, since writeBack() records the version it
// causes.
void PhysicsWorld::syncBodies(float dt) {
    for (RigidBody* b : bodies_) {
        auto& bi = b->internal();
        if (!bi.body || !bi.inWorld)
            continue;
        btRigidBody& rb = *bi.body;
        uint64_t v = b->transform().version();
        if (b->isKinematic()) {
            if (v != bi.syncedVersion) {
                btTransform frame = frameOf(*b, bi.comUsed);
                rb.setWorldTransform(frame);
                rb.setInterpolationWorldTransform(frame);
                // A ray may be cast before the next step, so the broadphase bounds are refreshed
                // at once.
                bt_->world.updateSingleAabb(&rb);
                bi.syncedVersion = v;
            }
            if (dt > 0.0f) {
                // Velocity of the move since the last step, so contacts push along with it.
                Vector3 p = fromBt(rb.getWorldTransform().getOrigin());
                Quaternion q = b->transform().rotation();
                // Reached also when the transform did not change, which gives 0. A move of 0.1
                // along x in a step of 0.02 gives 5 per second.
                rb.setLinearVelocity(toBt((p - bi.lastKinematicPosition) / dt));
                Quaternion dq = q * Quaternion::Inverse(bi.lastKinematicRotation);
                float deg;
                Vector3 axis;
                dq.toAngleAxis(deg, axis);
                // Takes the short way round: a turn read as 350 degrees becomes -10.
                if (deg > 180.0f)
                    deg -= 360.0f;
                rb.setAngularVelocity(toBt(axis * (deg * 0.01745329f / dt)));
                bi.lastKinematicPosition = p;
                bi.lastKinematicRotation = q;
            }
            continue;
        }
        if (v == bi.syncedVersion)
            continue;
        // Moved by game code: a teleport. Velocities are kept; cached contacts are dropped.
        btTransform frame = frameOf(*b, bi.comUsed);
        rb.setWorldTransform(frame);
        rb.setInterpolationWorldTransform(frame);
        rb.activate(true);
        bt_->world.updateSingleAabb(&rb);
        if (rb.getBroadphaseHandle())
            bt_->world.getPairCache()->cleanProxyFromPairs(rb.getBroadphaseHandle(),
                                                           &bt_->dispatcher);
        // Locked axes are held at the new place from now on; otherwise writeBack() would pull the
        // body back to the old one.
        bi.lockPosition = fromBt(frame.getOrigin());
        bi.lockRotation = b->transform().rotation();
        bi.syncedVersion = v;
    }
}

// Passes on moved colliders: an object of its own gets a new world pose, a compound child a new
// local pose if that differs. With standaloneOnly, used after the step, children are skipped
// because they travelled with their body.
void PhysicsWorld::syncColliders(bool standaloneOnly) {
    std::vector<RigidBody*>& touched = syncTouched_;
    touched.clear();
    // The inverse of the last body's frame: a body's children mostly come one after another.
    const RigidBody* invertedBody = nullptr;
    btTransform inverseFrame;
    for (Collider* c : colliders_) {
        auto& ci = c->internal();
        if (!ci.shape)
            continue;
        bool standalone = ci.object != nullptr;
        if (standaloneOnly && !standalone)
            continue;
        if (!standalone && (!ci.body || ci.childIndex < 0))
            continue;
        uint64_t v = c->transform().version();
        if (v == ci.syncedVersion)
            continue;
        ci.syncedVersion = v;
        // A new scale needs a new shape and not just a new pose, so the collider is queued;
        // fixedStep() calls rebuild() a second time for this case.
        if (!(absScale(c->transform()) == ci.builtScale)) {
            dirtyColliders_.insert(c);
            continue;
        }
        if (standalone) {
            Vector3 p;
            Quaternion q;
            c->shapePose(p, q);
            ci.object->setWorldTransform(toBt(p, q));
            bt_->world.updateSingleAabb(ci.object.get());
            wakeStatic(*c);
            continue;
        }
        auto& bi = ci.body->internal();
        if (!bi.body)
            continue;
        // A child whose pose relative to its body is unchanged (only the body, or what carries
        // it, has moved) keeps its place in the compound: deriving it again from the world
        // poses would only push rounding into the compound.
        uint64_t lv = c->transform().versionBelow(ci.body->transform());
        if (lv == ci.localVersion)
            continue;
        ci.localVersion = lv;
        Vector3 p;
        Quaternion q;
        c->shapePose(p, q);
        btTransform pose = toBt(p, q);
        if (invertedBody != ci.body) {
            inverseFrame = bi.body->getWorldTransform().inverse();
            invertedBody = ci.body;
        }
        btTransform local = inverseFrame * pose;
        if (nearlyEqual(local, bi.compound->getChildTransform(ci.childIndex)))
            continue;
        // The last argument puts off the compound's bounds. The loop below works them out once for
        // a touched body, however many of its children moved.
        bi.compound->updateChildTransform(ci.childIndex, local, false);
        if (std::find(touched.begin(), touched.end(), ci.body) == touched.end())
            touched.push_back(ci.body);
    }
    for (RigidBody* b : touched) {
        auto& bi = b->internal();
        bi.compound->recalculateLocalAabb();
        if (bi.inWorld)
            bt_->world.updateSingleAabb(bi.body.get());
    }
}

// Copies the poses of awake dynamic bodies to their transforms. Sleeping bodies are skipped, so
// their transform versions stay the same and whatever hangs on them need not be synced again.
void PhysicsWorld::writeBack() {
    for (RigidBody* b : bodies_) {
        auto& bi = b->internal();
        if (!bi.body || !bi.inWorld || b->isKinematic())
            continue;
        btRigidBody& rb = *bi.body;
        if (!rb.isActive())
            continue;
        auto c = b->constraints();
        if (any(c)) {
            btTransform tr = rb.getWorldTransform();
            btVector3 o = tr.getOrigin(), v = rb.getLinearVelocity(), w = rb.getAngularVelocity();
            const RigidbodyConstraints pos[3] = {RigidbodyConstraints::FreezePositionX,
                                                 RigidbodyConstraints::FreezePositionY,
                                                 RigidbodyConstraints::FreezePositionZ};
            const RigidbodyConstraints rot[3] = {RigidbodyConstraints::FreezeRotationX,
                                                 RigidbodyConstraints::FreezeRotationY,
                                                 RigidbodyConstraints::FreezeRotationZ};
            for (int k = 0; k < 3; ++k) {
                // The factors set in rebuildBody() keep impulses off a locked axis but do not fix
                // the position itself, so the held value is put back and the speed cleared.
                if (any(c & pos[k])) {
                    o[k] = bi.lockPosition[k];
                    v[k] = 0.0f;
                }
                if (any(c & rot[k]))
                    w[k] = 0.0f;
            }
            tr.setOrigin(o);
            // The held rotation is restored only when the three rotation axes are frozen together;
            // with one or two, clearing their angular velocity is what is done.
            if ((c & RigidbodyConstraints::FreezeRotation) == RigidbodyConstraints::FreezeRotation)
                tr.setRotation(toBt(bi.lockRotation));
            rb.setWorldTransform(tr);
            rb.setInterpolationWorldTransform(tr);
            rb.setLinearVelocity(v);
            rb.setAngularVelocity(w);
        }
        const btTransform& tr = rb.getWorldTransform();
        Quaternion q = fromBt(tr.getRotation());
        // Undoes frameOf(): a centre of mass at (5, 1, 0) with comUsed (0, 1, 0) and no rotation
        // puts the object at (5, 0, 0).
        Vector3 p = fromBt(tr.getOrigin()) - q * bi.comUsed;
        b->transform().setPositionAndRotation(p, q);
        // Read after the write, so that the next syncBodies() does not see a teleport and drop the
        // body's contacts.
        bi.syncedVersion = b->transform().version();
    }
}

// Wakes the dynamic bodies whose bounds meet the box. Their cached contacts are dropped as well,
// so the next step tests them afresh against whatever is there by then.
void PhysicsWorld::wakeBodiesIn(Vector3 min, Vector3 max) {
    struct Collect : btBroadphaseAabbCallback {
        std::vector<btBroadphaseProxy*> proxies;
        bool process(const btBroadphaseProxy* p) override {
            proxies.push_back(const_cast<btBroadphaseProxy*>(p));
            return true;
        }
    } collect;
    bt_->broadphase.aabbTest(toBt(min), toBt(max), collect);
    for (btBroadphaseProxy* p : collect.proxies) {
        auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
        if (o->isStaticOrKinematicObject())
            continue;
        bt_->world.getPairCache()->cleanProxyFromPairs(p, &bt_->dispatcher);
        o->activate(true);
    }
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::fixedStep(float dt) {
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // steps.
    if (!(dt > 0.0f))
        return;
    lastDt_ = dt;
    // While this is set, castRay() skips syncTransforms(), as the step does its own syncing.
    inStep_ = true;
    rebuild();
    syncBodies(dt);
    syncColliders(false);
    rebuild();  // colliders whose scale changed
    // Vehicles run before the velocities are recorded and before the solve, so their effect on a
    // body is part of both.
    runVehicles(dt);
    for (RigidBody* b : bodies_)
        if (auto& rb = b->internal().body) {
            b->internal().preStepVelocity = fromBt(rb->getLinearVelocity());
            b->internal().preStepAngularVelocity = fromBt(rb->getAngularVelocity());
        }
    // With 0 as the sub-step limit Bullet advances by the whole dt in one step and keeps no
    // left-over time of its own.
    bt_->world.stepSimulation(dt, 0, dt);
    sleepStatics();
    writeBack();
    // Triggers carried by bodies have just moved with writeBack() and must be in place before
    // their overlaps are queried.
    syncColliders(true);
    inStep_ = false;
    // Comes last and with inStep_ cleared, so that rays cast by call-backs see changes made by
    // earlier ones.
    collectAndDispatch();
}

void PhysicsWorld::runVehicles(float dt) {
    // Wheels grouped by their body, regrouped only when a wheel or a body comes or goes (the
    // parent search is a walk up the hierarchy that a fixed step need not repeat).
    if (vehicleGroupsDirty_) {
        vehicleGroupsDirty_ = false;
        vehicleGroups_.clear();
        for (WheelCollider* w : wheels_) {
            RigidBody* b = w->attachedRigidbody();
            if (!b)
                continue;
            // A linear search keeps the groups, and the wheels within them, in registration order,
            // so vehicles are solved in the same order from step to step.
            auto it = std::find_if(vehicleGroups_.begin(), vehicleGroups_.end(),
                                   [b](const auto& g) { return g.first == b; });
            if (it == vehicleGroups_.end()) {
                vehicleGroups_.push_back({b, {}});
                it = vehicleGroups_.end() - 1;
            }
            it->second.push_back(w);
        }
    }
    for (auto& [body, wheels] : vehicleGroups_) {
        // A body that is not registered here or has no btRigidBody yet is passed over for this
        // step.
        if (body->internal().world != this || !body->internal().body)
            continue;
        VehicleSolver::step(*this, *body, wheels, dt);
    }
}

// ---------------------------------------------------------------- call-backs

namespace {

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    const PhysicsWorld& world;
    Collider& self;
    const btCollisionObject* selfObject;
    std::vector<Collider*> found;

    OverlapCallback(const PhysicsWorld& w, Collider& c, const btCollisionObject* o)
        : world(w), self(c), selfObject(o) {}

    // Takes the place of the base class's group and mask test. When neither object has a body,
    // both are static and the overlap is not reported.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == selfObject)
            return false;
        RigidBody* mine = self.internal().body;
        RigidBody* theirs = world.bodyOf(o);
        if (mine && mine == theirs)
            return false;
        return mine || theirs;
    }

    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
        // The trigger can arrive as either argument, so its side is found by pointer before the
        // child index of the other side is chosen.
        bool selfFirst = w0->getCollisionObject() == selfObject;
        const btCollisionObject* other =
            selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = world.colliderOf(other, selfFirst ? i1 : i0);
        // Bullet calls this per contact point, so one collider can turn up several times and is
        // stored once.
        if (c && PhysicsWorld::pairAllowed(&self, c) &&
            std::find(found.begin(), found.end(), c) == found.end())
            found.push_back(c);
        return 0;
    }
};

// Velocity at a point as it was before the step's solve (the impact velocity).
Vector3 pointVelocity(RigidBody* b, Vector3 p) {
    // Static colliders and bodies not built yet count as standing still.
    if (!b || !b->internal().body)
        return {};
    const auto& bi = b->internal();
    // Adds the speed due to spin to that of the centre: with no linear motion, spin (0, 0, 2) and
    // a point 1 along x from the centre, the result is (0, 2, 0).
    Vector3 r = p - fromBt(bi.body->getCenterOfMassPosition());
    return bi.preStepVelocity + Vector3::Cross(bi.preStepAngularVelocity, r);
}

enum class EventType { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };

// Names the colliders by Ref and not by pointer, because a call-back for an earlier event may
// destroy one of them; deliver() checks both.
struct Event {
    EventType type;
    Ref<Collider> self;
    Ref<Collider> other;
    Collision collision;  // for CollisionEnter
};

void deliver(const Event& e) {
    Collider* self = e.self.get();
    Collider* other = e.other.get();
    if (!self || !other)
        return;
    // A copy of the component lists, since a call-back may add or remove components on either
    // object while the loop runs.
    std::vector<Ref<Component>> receivers;
    GameObject& own = self->gameObject();
    // The world has just stepped, so its record of the collider's body is current: asking the
    // collider would bring every transform in sync again, once per delivered event.
    RigidBody* body = self->internal().world ? self->internal().body : self->attachedRigidbody();
    // The body's object is listed only when it is a different one; otherwise its components would
    // get the event twice.
    GameObject* bodyObject = body && &body->gameObject() != &own ? &body->gameObject() : nullptr;
    receivers.reserve(own.components().size() + (bodyObject ? bodyObject->components().size() : 0));
    for (auto& c : own.components())
        receivers.emplace_back(c.get());
    if (bodyObject)
        for (auto& c : bodyObject->components())
            receivers.emplace_back(c.get());
    for (auto& r : receivers) {
        Component* c = r.get();
        // Both the receiver and the other collider are looked up again each time round, as the
        // previous receiver may have destroyed either.
        if (!c || c->isDestroyed() || !(other = e.other.get()))
            continue;
        // Exits also reach objects that were just deactivated, so they can tidy up.
        if (e.type != EventType::TriggerExit && !c->gameObject().activeInHierarchy())
            continue;
        switch (e.type) {
            case EventType::CollisionEnter:
                c->onCollisionEnter(e.collision);
                break;
            case EventType::TriggerEnter:
                c->onTriggerEnter(*other);
                break;
            case EventType::TriggerStay:
                c->onTriggerStay(*other);
                break;
            case EventType::TriggerExit:
                c->onTriggerExit(*other);
                break;
        }
    }
}

}  // namespace

void PhysicsWorld::collectAndDispatch() {
    // Events are gathered in full before the first is delivered, so the loops below do not run
    // over lists that a call-back is changing.
    std::vector<Event> events;

    // Trigger overlaps, queried for every trigger.
    PairMap triggers;
    for (Collider* c : colliders_) {
        auto& ci = c->internal();
        if (!c->isTrigger() || !ci.object)
            continue;
        OverlapCallback cb(*this, *c, ci.object.get());
        bt_->world.contactTest(ci.object.get(), cb);
        // Two triggers that overlap find each other, once from either side; the shared key makes
        // the second emplace do nothing.
        for (Collider* o : cb.found)
            triggers.emplace(key(c, o), PairState{Ref<Collider>(c), Ref<Collider>(o)});
    }
    // Pairs that ended because a collider left the world since the last dispatch, saved by
    // removeCollider().
    for (PairState& p : pendingExits_) {
        events.push_back({EventType::TriggerExit, p.a, p.b, {}});
        events.push_back({EventType::TriggerExit, p.b, p.a, {}});
    }
    pendingExits_.clear();
    // A pair known from the last step and not found now has ended. Both sides get an event, each
    // with the other as argument.
    for (auto& [k, p] : triggerPairs_)
        if (!triggers.count(k)) {
            events.push_back({EventType::TriggerExit, p.a, p.b, {}});
            events.push_back({EventType::TriggerExit, p.b, p.a, {}});
        }
    for (auto& [k, p] : triggers) {
        // A new pair gets enter and stay in the same step. An overlap lasting two steps gives
        // enter and stay, then stay alone, then exit in the third step.
        if (!triggerPairs_.count(k)) {
            events.push_back({EventType::TriggerEnter, p.a, p.b, {}});
            events.push_back({EventType::TriggerEnter, p.b, p.a, {}});
        }
        events.push_back({EventType::TriggerStay, p.a, p.b, {}});
        events.push_back({EventType::TriggerStay, p.b, p.a, {}});
    }
    triggerPairs_ = std::move(triggers);

    // New contacts from the step's manifolds. A pair stays known while its manifold has points,
    // so resting contacts report one enter.
    PairMap contacts;
    std::unordered_map<PairKey, std::pair<Collision, Collision>, PairHash> fresh;
    btDispatcher& d = bt_->dispatcher;
    for (int i = 0; i < d.getNumManifolds(); ++i) {
        btPersistentManifold* m = d.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* a = colliderOf(o0, pt.m_index0);
            Collider* b = colliderOf(o1, pt.m_index1);
            if (!pairAllowed(a, b))
                continue;
            PairKey k = key(a, b);
            // contactPairs_ still holds the last step's pairs here, so further points of a pair
            // that is new in this step go on to be recorded below.
            if (contactPairs_.count(k)) {
                contacts.emplace(k, contactPairs_[k]);
                continue;
            }
            Vector3 pa = fromBt(pt.getPositionWorldOnA()), pb = fromBt(pt.getPositionWorldOnB());
            Vector3 mid = (pa + pb) * 0.5f;
            Vector3 n = fromBt(pt.m_normalWorldOnB);  // from b towards a
            RigidBody* ra = a->internal().body;
            RigidBody* rb = b->internal().body;
            Vector3 va = pointVelocity(ra, mid), vb = pointVelocity(rb, mid);
            // The points are those the step solved: a point still apart counts when the
            // approach would have closed the gap within the step.
            float closing = -Vector3::Dot(va - vb, n);
            if (pt.getDistance() - std::max(0.0f, closing) * lastDt_ > 0.005f)
                continue;
            // Recorded only after the distance test: a pair whose points were skipped stays
            // unknown and can still enter in a later step.
            contacts.emplace(k, PairState{Ref<Collider>(a), Ref<Collider>(b)});
            auto& [ca, cb] = fresh[k];
            // The first accepted point fills in the other side and the relative velocity; later
            // points of the pair only add contacts.
            if (ca.contacts.empty()) {
                ca = {b, &b->gameObject(), rb, {}, vb - va};
                cb = {a, &a->gameObject(), ra, {}, va - vb};
            }
            // Both sides get the same point, with the normal reversed and the two colliders
            // swapped.
            ca.contacts.push_back({mid, n, pt.getDistance(), a, b});
            cb.contacts.push_back({mid, -n, pt.getDistance(), b, a});
        }
    }
    for (auto& [k, pair] : fresh) {
        (void)k;
        // first is seen from a (its other side is b), second from b.
        Collision& first = pair.first;
        Collision& second = pair.second;
        // first names b as the other collider and second names a, so r1 is a and r2 is b.
        Ref<Collider> r1(second.collider), r2(first.collider);
        events.push_back({EventType::CollisionEnter, r1, r2, std::move(first)});
        events.push_back({EventType::CollisionEnter, r2, r1, std::move(second)});
    }
    contactPairs_ = std::move(contacts);

    // Both pair maps hold this step's state by now, so a collider removed by a call-back is taken
    // out of the current pairs and its exits wait for the next dispatch.
    for (const Event& e : events)
        deliver(e);
}

// ---------------------------------------------------------------- queries

namespace {

// Gathers the hits of one Bullet ray: the nearest accepted one, or with all the nearest per
// collider. A hit is ignored by returning m_closestHitFraction unchanged, which lets Bullet search
// on as if it had not been there.
struct RayCallback : btCollisionWorld::RayResultCallback {
    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    const PhysicsWorld& world;
    int mask;
    bool hitTriggers;
    const RigidBody* exclude;
    bool all;
    std::vector<Hit> hits;  // every collider hit, when all
    Hit nearest{};          // the nearest hit, when not all
    bool hasNearest = false;
    btVector3 from, to;

    RayCallback(const PhysicsWorld& w, int m, bool t, const RigidBody* ex, bool a)
        : world(w), mask(m), hitTriggers(t), exclude(ex), all(a) {
        // Selects Bullet's GJK cast for convex shapes in place of its default sub-simplex one.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        // Triggers are told by their missing contact response, the flag attachCollider() gives
        // them.
        if (!hitTriggers && !o->hasContactResponse())
            return false;
        if (exclude && world.bodyOf(o) == exclude)
            return false;
        return true;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound Bullet passes the child's index in this field, and colliderOf() turns it
        // into the collider. Without shape info -1 is used.
        int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = world.colliderOf(r.m_collisionObject, index);
        // Bit n of the mask admits layer n. kDefaultRaycastLayers has bit 2 clear, so the ray goes
        // through a collider on layer 2.
        if (!c || !((mask >> (c->gameObject().layer() & 31)) & 1))
            return m_closestHitFraction;
        // A ray that starts inside a solid shape does not report that shape.
        const btCollisionShape* s = r.m_collisionObject->getCollisionShape();
        if (r.m_hitFraction <= 1e-6f && !s->isConcave())
            return m_closestHitFraction;
        btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() *
                                          r.m_hitNormalLocal;
        // Convex casts leave a box's normal slightly off; its face normal is exact.
        btTransform shapeWorld = r.m_collisionObject->getWorldTransform();
        const btCollisionShape* leaf = s;
        if (s->isCompound()) {
            auto* cs = static_cast<const btCompoundShape*>(s);
            if (index >= 0 && index < cs->getNumChildShapes()) {
                shapeWorld = shapeWorld * cs->getChildTransform(index);
                leaf = cs->getChildShape(index);
            }
        }
        if (leaf->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            // In the box's own space the face hit belongs to the axis on which the point lies
            // closest to the half extent. For half extents (1, 1, 1) and the point (0.3, 1, -0.2)
            // the gaps are 0.7, 0 and 0.8, so the normal is (0, 1, 0).
            btVector3 local = shapeWorld.invXform(from.lerp(to, r.m_hitFraction));
            btVector3 half = static_cast<const btBoxShape*>(leaf)->getHalfExtentsWithMargin();
            int axis = 0;
            for (int k = 1; k < 3; ++k)
                if (std::fabs(std::fabs(local[k]) - half[k]) <
                    std::fabs(std::fabs(local[axis]) - half[axis]))
                    axis = k;
            btVector3 ln(0, 0, 0);
            ln[axis] = local[axis] >= 0 ? 1.0f : -1.0f;
            btVector3 wn = shapeWorld.getBasis() * ln;
            // Bullet's normal, though inexact, still tells to which side the face normal has to
            // point.
            n = wn.dot(n) >= 0 ? wn : -wn;
        }
        // m_closestHitFraction is left alone here, so colliders behind this one are visited too. A
        // collider hit more than once, as a concave one can be, keeps its nearest hit.
        if (all) {
            auto it = std::find_if(hits.begin(), hits.end(),
                                   [c](const Hit& h) { return h.collider == c; });
            if (it == hits.end())
                hits.push_back({c, r.m_hitFraction, n});
            else if (r.m_hitFraction < it->fraction)
                *it = {c, r.m_hitFraction, n};
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        // Lowering m_closestHitFraction lets Bullet pass over what lies farther away. hasNearest
        // admits a first hit at the very end of the ray, where the fraction is 1 and not below the
        // starting value.
        if (r.m_hitFraction < m_closestHitFraction || !hasNearest) {
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            nearest = {c, r.m_hitFraction, n};
            hasNearest = true;
        }
        return m_closestHitFraction;
    }
};

// Clips a ray to a box; false when it misses.
bool clipRay(const btVector3& o, const btVector3& d, const btVector3& lo, const btVector3& hi,
             float& tMax) {
    // t0 and t1 bound the part of the ray inside the slabs handled so far. From x = -5 along +x, a
    // box from 0 to 10 gives 5 and 15, and tMax becomes 15: the ray keeps its origin and ends
    // where it leaves the box.
    float t0 = 0.0f, t1 = tMax;
    for (int k = 0; k < 3; ++k) {
        // The ray runs parallel to these two faces. Dividing by d[k] would give infinity or NaN,
        // so only the origin's position between them is checked.
        if (std::fabs(d[k]) < 1e-12f) {
            if (o[k] < lo[k] || o[k] > hi[k])
                return false;
            continue;
        }
        float a = (lo[k] - o[k]) / d[k], b = (hi[k] - o[k]) / d[k];
        if (a > b)
            std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        // The ray leaves one slab before it enters another, so it misses the box.
        if (t0 > t1)
            return false;
    }
    tMax = t1;
    return true;
}

}  // namespace

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance,
                           int layerMask, QueryTriggerInteraction triggers) {
    return rayNearest(origin, direction, maxDistance, layerMask, triggers, nullptr, hit);
}

bool PhysicsWorld::raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> PhysicsWorld::raycastAll(Vector3 origin, Vector3 direction,
                                                 float maxDistance, int layerMask,
                                                 QueryTriggerInteraction triggers) {
    return rayQuery(origin, direction, maxDistance, layerMask, triggers, nullptr, true);
}

std::vector<RaycastHit> PhysicsWorld::rayQuery(Vector3 origin, Vector3 direction, float maxDistance,
                                               int layerMask, QueryTriggerInteraction triggers,
                                               const RigidBody* exclude, bool all) {
    std::vector<RaycastHit> out;
    // Without all the result holds one hit or none, so there is nothing to sort.
    if (!all) {
        RaycastHit hit;
        if (rayNearest(origin, direction, maxDistance, layerMask, triggers, exclude, hit))
            out.push_back(hit);
        return out;
    }
    castRay(origin, direction, maxDistance, layerMask, triggers, exclude, true,
            [&](const RaycastHit& r) { out.push_back(r); });
    // castRay() hands hits over in the order Bullet found them, which says nothing about distance.
    std::sort(out.begin(), out.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

bool PhysicsWorld::rayNearest(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              QueryTriggerInteraction triggers, const RigidBody* exclude,
                              RaycastHit& hit) {
    // hit is written only when something was found; otherwise it keeps what the caller had in it.
    bool found = false;
    castRay(origin, direction, maxDistance, layerMask, triggers, exclude, false,
            [&](const RaycastHit& r) {
                hit = r;
                found = true;
            });
    return found;
}

// The common path of the ray queries. sink gets at most one hit without all, and one per collider
// with it. Taking it as a template parameter lets rayNearest() fill its result without building a
// vector.
template <class Sink>
void PhysicsWorld::castRay(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                           QueryTriggerInteraction triggers, const RigidBody* exclude, bool all,
                           Sink&& sink) {
    Vector3 dir = direction.normalized();
    // Without a direction there is no ray to cast. The negated comparison refuses a NaN length
    // along with lengths of 0 or less.
    if (dir.sqrMagnitude() == 0.0f || !(maxDistance > 0.0f) || std::isnan(maxDistance))
        return;
    if (!inStep_)
        syncTransforms();
    btVector3 from = toBt(origin), d = toBt(dir);
    float len = maxDistance;
    if (!std::isfinite(maxDistance)) {
        // Clip an unlimited ray to the world's bounds so it keeps full precision.
        btVector3 lo, hi;
        bt_->broadphase.getBroadphaseAabb(lo, hi);
        // The margin gives thickness to bounds that are flat, or empty because the world has no
        // objects.
        lo -= btVector3(1, 1, 1);
        hi += btVector3(1, 1, 1);
        len = 1e30f;
        // A ray that misses the bounds of the whole broadphase cannot hit anything in it.
        if (!clipRay(from, d, lo, hi, len) || len > 1e29f)
            return;
    }
    btVector3 to = from + d * len;
    bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                       (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    RayCallback cb(*this, layerMask, hitTriggers, exclude, all);
    cb.from = from;
    cb.to = to;
    bt_->world.rayTest(from, to, cb);
    auto report = [&](const RayCallback::Hit& h) {
        RaycastHit r;
        // Bullet gives a fraction of the length actually cast: 0.25 of a ray of 200 is a distance
        // of 50.
        r.distance = h.fraction * len;
        r.point = origin + dir * r.distance;
        // A normal of length zero cannot be normalized, so the reversed ray direction stands in
        // for it.
        r.normal = fromBt(h.normal.length2() > 0 ? h.normal.normalized() : -d);
        r.collider = h.collider;
        r.gameObject = &h.collider->gameObject();
        r.rigidbody = h.collider->internal().body;
        sink(r);
    };
    if (all) {
        for (auto& h : cb.hits)
            report(h);
    } else if (cb.hasNearest) {
        report(cb.nearest);
    }
}

}  // namespace sw
