#pragma once
// A sphere collider around center; the radius scales with the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace sw {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vector3 center = {}) : radius_(radius) {
        setCenter(center);
    }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float volume() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace sw
