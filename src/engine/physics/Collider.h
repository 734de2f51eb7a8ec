#pragma once
// Base of the colliders. A collider belongs to the nearest RigidBody on its object or an
// ancestor (its shape joins that body's compound shape); without one it is static. A trigger
// collider takes part in no collision response and reports overlaps instead. A collider is in
// the world while it is enabled and its object is active.

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

class btCollisionShape;
class btCollisionObject;

namespace sw {

class PhysicsWorld;
class RigidBody;

class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    // Offset of the shape in the object's local space.
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

    // The body this collider moves with, or null for a static collider.
    RigidBody* attachedRigidbody() const;

    // Volume of the shape at the object's current scale (used to place a body's default centre
    // of mass).
    virtual float volume() const = 0;

    void onEnable() override;
    void onDisable() override;

    // Internal to the physics layer.
    struct Internal;
    Internal& internal() { return *internal_; }
    const Internal& internal() const { return *internal_; }

protected:
    // Builds the shape in the collider's own frame at the given (absolute) object scale.
    virtual std::unique_ptr<btCollisionShape> createShape(Vector3 scale) const = 0;
    // World pose of the shape's frame. Default: the object's pose with center() applied.
    virtual void shapePose(Vector3& position, Quaternion& rotation) const;
    // Call when a shape parameter changed: the shape is rebuilt before the next step or query.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    Vector3 center_{};
    std::unique_ptr<Internal> internal_;
};

}  // namespace sw
