#pragma once
// A convex collider: the convex hull of a set of points given in the object's local space.

#include <vector>

#include "engine/physics/Collider.h"

namespace sw {

class MeshCollider : public Collider {
public:
    MeshCollider() = default;
    explicit MeshCollider(std::vector<Vector3> points) : points_(std::move(points)) {}

    const std::vector<Vector3>& points() const { return points_; }
    void setPoints(std::vector<Vector3> points);
    // Always true: only convex hulls are supported, which is what bodies need.
    bool convex() const { return true; }
    float volume() const override;

protected:
    std::unique_ptr<btCollisionShape> createShape(Vector3 scale) const override;

private:
    std::vector<Vector3> points_;
};

}  // namespace sw
