/*
 * Stores a joint's settings and registers it with the scene's PhysicsWorld while it is enabled. A
 * setter only flags the world's joints for rebuilding; without a world the value waits for
 * onEnable().
 */
#include "engine/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace sw {

Joint::Joint() = default;

Joint::~Joint() {
    if (world_)
        world_->removeJoint(*this);
}

void Joint::setConnectedBody(RigidBody* body) {
    connected_ = Ref<RigidBody>(body);
    changed();
}

void Joint::setAnchor(Vector3 local) {
    anchor_ = local;
    changed();
}

void Joint::setAxis(Vector3 local) {
    // A zero vector has no direction, so the x axis takes its place.
    axis_ = local.sqrMagnitude() > 0.0f ? local.normalized() : Vector3(1, 0, 0);
    changed();
}

void Joint::changed() {
    if (world_)
        world_->jointChanged();
}

void Joint::onEnable() {
    world_ = &gameObject().scene().system<PhysicsWorld>();
    world_->addJoint(*this);
}

void Joint::onDisable() {
    if (world_)
        world_->removeJoint(*this);
    world_ = nullptr;
}

}  // namespace sw
