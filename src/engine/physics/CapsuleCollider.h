#pragma once
// A capsule collider around center: radius, total height (end to end) and the local axis it
// lies along (0 = x, 1 = y, 2 = z).

#include "engine/physics/Collider.h"

namespace sw {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1, Vector3 center = {})
        : radius_(radius), height_(height), direction_(direction) {
        setCenter(center);
    }

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);
    float volume() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace sw
