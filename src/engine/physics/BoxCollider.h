#pragma once
// A box collider: size (full extents) around center, in the object's local axes.

#include "engine/physics/Collider.h"

namespace sw {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vector3 size, Vector3 center = {}) : size_(size) { setCenter(center); }

    Vector3 size() const { return size_; }
    void setSize(Vector3 size);
    float volume() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale) const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace sw
