/*
 * Keeps a collider's registration and pending changes in step with the PhysicsWorld it is enabled
 * in. Setters store the value and, while the world pointer is set, queue the collider there; its
 * Bullet objects are brought up to date later. Without a world the change just waits in the
 * fields.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace sw {

Collider::Collider() : internal_(std::make_unique<Internal>()) {}

Collider::~Collider() {
    if (internal_->world)
        internal_->world->removeCollider(*this);
}

void Collider::setIsTrigger(bool trigger) {
    if (trigger == isTrigger_)
        return;
    isTrigger_ = trigger;
    if (internal_->world)
        internal_->world->colliderChanged(*this);
}

void Collider::setCenter(Vector3 center) {
    center_ = center;
    // The all-ones version stands for "not synced yet", so the old pose is not taken as current.
    internal_->syncedVersion = ~uint64_t(0);
    if (internal_->world)
        internal_->world->colliderChanged(*this);
}

void Collider::shapeChanged() {
    internal_->shapeDirty = true;
    if (internal_->world)
        internal_->world->colliderChanged(*this);
}

RigidBody* Collider::attachedRigidbody() const {
    if (internal_->world) {
        internal_->world->syncTransforms();  // a collider added this frame is attached now
        return internal_->body;
    }
    // Outside a world no body is recorded, so the hierarchy is searched instead.
    return gameObject().getComponentInParent<RigidBody>();
}

void Collider::shapePose(Vector3& position, Quaternion& rotation) const {
    position = transform().transformPoint(center_);
    rotation = transform().rotation();
}

void Collider::onEnable() {
    gameObject().scene().system<PhysicsWorld>().addCollider(*this);
}

void Collider::onDisable() {
    if (internal_->world)
        internal_->world->removeCollider(*this);
}

}  // namespace sw
