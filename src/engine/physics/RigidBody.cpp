/*
 * Holds a body's settings and turns calls on it into Bullet calls. Setters store the value and,
 * while the body is in a world, report it through bodyChanged, so Bullet takes it up when pending
 * changes are next built. Calls that need the live body fetch it through bullet() or built(),
 * which bring the world up to date first and give null outside a world. Velocities set without a
 * Bullet body are kept as pending values, which the getters then return.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {

RigidBody::RigidBody() : internal_(std::make_unique<Internal>()) {}

// The world lists bodies by raw pointer, so a body still registered must leave before its memory
// goes.
RigidBody::~RigidBody() {
    if (internal_->world)
        internal_->world->removeBody(*this);
}

btRigidBody* RigidBody::bullet() const {
    if (!internal_->world)
        return nullptr;
    // Build pending changes so the caller sees the body as the next step will.
    internal_->world->syncTransforms();
    return internal_->body.get();
}

// Cheaper than bullet(), and enough for the velocity getters.
btRigidBody* RigidBody::built() const {
    if (!internal_->world)
        return nullptr;
    // Poses do not change velocities: building pending changes is enough.
    internal_->world->buildPending();
    return internal_->body.get();
}

void RigidBody::setMass(float mass) {
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // zero, negative and infinite masses.
    if (!(std::isfinite(mass) && mass > 0.0f)) {
        Log::warning("RigidBody on '", gameObject().name(), "': ignoring mass ", mass);
        return;
    }
    mass_ = mass;
    if (internal_->world)
        internal_->world->bodyChanged(*this);
}

void RigidBody::setDrag(float drag) {
    // With 0 as the first argument, std::max turns NaN into 0 as well as negative values.
    drag_ = std::max(0.0f, drag);
    if (internal_->world)
        internal_->world->bodyChanged(*this);
}

void RigidBody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.0f, drag);
    if (internal_->world)
        internal_->world->bodyChanged(*this);
}

void RigidBody::setUseGravity(bool use) {
    useGravity_ = use;
    if (internal_->world)
        internal_->world->bodyChanged(*this);
}

Vector3 RigidBody::centerOfMass() const {
    if (comSet_)
        return com_;
    // The automatic centre depends on the colliders, so pending changes are built before it is
    // read.
    if (internal_->world) {
        internal_->world->syncTransforms();
        return internal_->comUsed;
    }
    return com_;
}

void RigidBody::setCenterOfMass(Vector3 local) {
    com_ = local;
    comSet_ = true;
    if (internal_->world)
        internal_->world->bodyChanged(*this);
}

void RigidBody::resetCenterOfMass() {
    comSet_ = false;
    if (internal_->world)
        internal_->world->bodyChanged(*this);
}

Vector3 RigidBody::worldCenterOfMass() const {
    return transform().transformPoint(centerOfMass());
}

Vector3 RigidBody::velocity() const {
    btRigidBody* b = built();
    return b ? fromBt(b->getLinearVelocity()) : internal_->pendingVelocity;
}

void RigidBody::setVelocity(Vector3 v) {
    // Stored even when there is no body or it is kinematic, where Bullet's velocity is left alone.
    internal_->pendingVelocity = v;
    if (btRigidBody* b = bullet(); b && !isKinematic_) {
        // The factor cancels motion along axes where it is 0.
        b->setLinearVelocity(toBt(v) * b->getLinearFactor());
        // A zero velocity does not wake a sleeping body.
        if (v.sqrMagnitude() > 0.0f)
            b->activate();
    }
}

Vector3 RigidBody::angularVelocity() const {
    btRigidBody* b = built();
    return b ? fromBt(b->getAngularVelocity()) : internal_->pendingAngularVelocity;
}

void RigidBody::setAngularVelocity(Vector3 w) {
    internal_->pendingAngularVelocity = w;
    if (btRigidBody* b = bullet(); b && !isKinematic_) {
        b->setAngularVelocity(toBt(w) * b->getAngularFactor());
        if (w.sqrMagnitude() > 0.0f)
            b->activate();
    }
}

Vector3 RigidBody::getPointVelocity(Vector3 worldPoint) const {
    btRigidBody* b = bullet();
    if (!b)
        return internal_->pendingVelocity;
    // Bullet expects the offset from the centre of mass in world axes, not a position in the
    // body's own space.
    return fromBt(b->getVelocityInLocalPoint(toBt(worldPoint) - b->getCenterOfMassPosition()));
}

void RigidBody::addForce(Vector3 force, ForceMode mode) {
    // Pushing at the centre of mass leaves practically no lever arm, so the force adds no spin.
    addForceAtPosition(force, worldCenterOfMass(), mode);
}

void RigidBody::addRelativeForce(Vector3 localForce, ForceMode mode) {
    addForce(transform().transformDirection(localForce), mode);
}

void RigidBody::addForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    btRigidBody* b = bullet();
    if (!b || isKinematic_)
        return;
    if (!(std::isfinite(force.x) && std::isfinite(force.y) && std::isfinite(force.z))) {
        Log::warning("RigidBody on '", gameObject().name(), "': ignoring non-finite force");
        return;
    }
    btVector3 f = toBt(force);
    btVector3 rel = toBt(worldPoint) - b->getCenterOfMassPosition();
    // Forces add up until the step, while impulses change the velocity at once. Bullet divides
    // both by the mass, so the modes that ignore it multiply by it first: Acceleration 3 on a mass
    // of 2 applies a force of 6, which gives 3 again.
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * mass_, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * mass_, rel);
            break;
    }
    b->activate();
}

void RigidBody::addTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = bullet();
    if (!b || isKinematic_)
        return;
    if (!(std::isfinite(torque.x) && std::isfinite(torque.y) && std::isfinite(torque.z)))
        return;
    btVector3 t = toBt(torque);
    // Modes that ignore the mass scale by the inertia, as an angular acceleration would need.
    auto scaled = [&] {
        btVector3 inv = b->getInvInertiaDiagLocal();
        btMatrix3x3 basis = b->getWorldTransform().getBasis();
        btVector3 local = t * basis;  // into body axes
        // Bullet stores inverse inertia, where 0 means the axis cannot be turned; such an axis
        // gets no torque instead of a division by zero. An inverse of 0.5 gives an inertia of 2,
        // so a request of 3 becomes a torque of 6.
        btVector3 i(inv.x() > 0 ? 1 / inv.x() : 0, inv.y() > 0 ? 1 / inv.y() : 0,
                    inv.z() > 0 ? 1 / inv.z() : 0);
        return basis * (local * i);
    };
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Acceleration:
            b->applyTorque(scaled());
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::VelocityChange:
            b->applyTorqueImpulse(scaled());
            break;
    }
    b->activate();
}

void RigidBody::setIsKinematic(bool kinematic) {
    // An unchanged value must not cause a needless rebuild.
    if (kinematic == isKinematic_)
        return;
    isKinematic_ = kinematic;
    if (internal_->world)
        internal_->world->bodyChanged(*this);
}

void RigidBody::setConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    if (internal_->world)
        internal_->world->bodyChanged(*this);
}

bool RigidBody::isSleeping() const {
    btRigidBody* b = bullet();
    // Kinematic bodies and those outside a world never count as sleeping.
    return b && !isKinematic_ && !b->isActive();
}

void RigidBody::sleep() {
    if (btRigidBody* b = bullet(); b && !isKinematic_) {
        // Clears the motion first, so the body does not resume its old speed when woken.
        b->setLinearVelocity(btVector3(0, 0, 0));
        b->setAngularVelocity(btVector3(0, 0, 0));
        b->setActivationState(ISLAND_SLEEPING);
    }
}

void RigidBody::wakeUp() {
    if (btRigidBody* b = bullet(); b && !isKinematic_)
        b->activate(true);
}

void RigidBody::setSleepThreshold(float threshold) {
    sleepThreshold_ = std::max(0.0f, threshold);
    if (internal_->world)
        internal_->world->bodyChanged(*this);
}

void RigidBody::movePosition(Vector3 position) {
    // Only the Transform changes here; the world picks up the new pose at its next sync.
    transform().setPosition(position);
}
void RigidBody::moveRotation(Quaternion rotation) {
    transform().setRotation(rotation);
}

void RigidBody::onEnable() {
    gameObject().scene().system<PhysicsWorld>().addBody(*this);
}

void RigidBody::onDisable() {
    // The world may already have let go of the body, hence the check.
    if (internal_->world)
        internal_->world->removeBody(*this);
}

}  // namespace sw
