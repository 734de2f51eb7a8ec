#pragma once
// Position, rotation and scale of a game object relative to its parent, and the hierarchy.
// Every game object has exactly one Transform (GameObject::transform()).

#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector.h"

namespace sw {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return gameObject_; }

    // Local (relative to the parent).
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }

    // World.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    void setPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Rotations: Euler angles (Z, X, Y) or an axis, in local or world axes.
    void rotate(Vector3 eulerDegrees, Space space = Space::Self);
    void rotate(Vector3 axis, float degrees, Space space = Space::Self);
    void rotateAround(Vector3 point, Vector3 axis, float degrees);
    void lookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::up());
    void lookAt(const Transform& target, Vector3 worldUp = Vector3::up()) {
        lookAt(target.position(), worldUp);
    }
    void translate(Vector3 delta, Space space = Space::Self);

    // Point and direction transforms between local and world space.
    Vector3 transformPoint(Vector3 local) const;
    Vector3 inverseTransformPoint(Vector3 world) const;
    Vector3 transformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 inverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    // Like transformPoint without the translation (scale applies).
    Vector3 transformVector(Vector3 local) const;
    Vector3 inverseTransformVector(Vector3 world) const;

    // Hierarchy. Reparenting keeps the world pose when worldPositionStays.
    Transform* parent() const { return parent_; }
    void setParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;  // asserts on a bad index
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name, or a path of names separated by '/'; inactive children are found too.
    Transform* find(std::string_view nameOrPath) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    Transform& root();
    bool isChildOf(const Transform& other) const;

    // Grows on every change of this transform or of an ancestor's (and never takes a value it
    // had before); lets physics and the renderer see teleports without polling poses.
    uint64_t version() const;
    // Like version(), over this transform and its ancestors below `top` only (0 when this is
    // `top`): while it stays the same, the pose relative to `top` has not changed.
    uint64_t versionBelow(const Transform& top) const;
    // The stamp of the latest change of any transform: while it stays the same, no transform
    // anywhere has changed.
    static uint64_t lastChange();
    // Grows whenever any transform changes its parent.
    static uint64_t hierarchyChanges();

private:
    friend class GameObject;
    friend class Scene;
    void touch();
    void detachChild(Transform* child);
    // Bring the cached world pose up to a version of the chain.
    void refreshPosition(uint64_t version) const;
    void refreshRotation(uint64_t version) const;

    GameObject& gameObject_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 0;
    // World pose as of a version of the chain (~0: none yet).
    mutable uint64_t positionVersion_ = ~uint64_t{0};
    mutable uint64_t rotationVersion_ = ~uint64_t{0};
    mutable Vector3 cachedPosition_{};
    mutable Quaternion cachedRotation_{};
};

// Asked for many times a step (physics, cameras, controllers): inline, with the world pose
// worked out once per version of the chain.
inline uint64_t Transform::version() const {
    uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_)
        v = p->version_ > v ? p->version_ : v;
    return v;
}

inline uint64_t Transform::versionBelow(const Transform& top) const {
    uint64_t v = 0;
    for (const Transform* t = this; t && t != &top; t = t->parent_)
        v = t->version_ > v ? t->version_ : v;
    return v;
}

inline Vector3 Transform::position() const {
    if (!parent_)
        return localPosition_;
    uint64_t v = version();
    if (positionVersion_ != v)
        refreshPosition(v);
    return cachedPosition_;
}

inline Quaternion Transform::rotation() const {
    if (!parent_)
        return localRotation_;
    uint64_t v = version();
    if (rotationVersion_ != v)
        refreshRotation(v);
    return cachedRotation_;
}

}  // namespace sw
