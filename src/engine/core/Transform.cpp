/*
 * Stores each pose relative to the parent and works out world values through the parent chain.
 * Setters write local fields and then call touch for a fresh stamp; position() and rotation()
 * compare the chain's greatest stamp with the one their cache was filled at, and refresh on a
 * mismatch. A local field written without touch would leave stale cached poses below it. Parents
 * and children are raw pointers that this code links and unlinks but does not free.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"

namespace sw {

namespace {
// Stamps of changes, shared by every transform: a change gets a stamp greater than any given
// before, so the greatest stamp along a parent chain grows whenever a transform of the chain
// changes, and never returns to a value it had (a reparented transform included).
uint64_t lastStamp = 0;
// Counts reparentings of any transform.
uint64_t reparentings = 0;
}  // namespace

void Transform::touch() {
    version_ = ++lastStamp;
}

uint64_t Transform::lastChange() {
    return lastStamp;
}

uint64_t Transform::hierarchyChanges() {
    return reparentings;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    touch();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = q.normalized();
    touch();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    touch();
}

// Needs a parent; position() answers for a root before getting here. transformPoint works from
// local values up the chain, so the parent's own cache may be stale.
void Transform::refreshPosition(uint64_t version) const {
    cachedPosition_ = parent_->transformPoint(localPosition_);
    positionVersion_ = version;
}

void Transform::setPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    touch();
}

void Transform::refreshRotation(uint64_t version) const {
    // Normalised so that rounding does not pile up along a deep chain.
    cachedRotation_ = (parent_->rotation() * localRotation_).normalized();
    rotationVersion_ = version;
}

void Transform::setRotation(Quaternion q) {
    localRotation_ =
        parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
    touch();
}

void Transform::setPositionAndRotation(Vector3 p, Quaternion q) {
    setPosition(p);
    setRotation(q);
}

// A component-wise product that ignores the rotations between levels. A child turned 90 degrees
// about y under a parent scaled (2, 1, 1) still reads (2, 1, 1), though the stretch falls on its z
// axis.
Vector3 Transform::lossyScale() const {
    if (!parent_)
        return localScale_;
    return Vector3::Scale(parent_->lossyScale(), localScale_);
}

Vector3 Transform::transformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (5, 0, 0), local (1,
    // 0, 0) becomes (7, 0, 0).
    Vector3 p = localPosition_ + localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->transformPoint(p) : p;
}

Vector3 Transform::inverseTransformPoint(Vector3 world) const {
    // The parent is undone first, then this transform's steps in reverse order. An axis scaled to
    // 0 has no inverse and gives 0 instead of an infinity.
    Vector3 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vector3 v = Quaternion::Inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, localScale_.x), safeDiv(v.y, localScale_.y), safeDiv(v.z, localScale_.z)};
}

Vector3 Transform::transformVector(Vector3 local) const {
    return rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::inverseTransformVector(Vector3 world) const {
    Vector3 v = Quaternion::Inverse(rotation()) * world;
    Vector3 s = lossyScale();
    auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {safeDiv(v.x, s.x), safeDiv(v.y, s.y), safeDiv(v.z, s.z)};
}

void Transform::rotate(Vector3 eulerDegrees, Space space) {
    Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::rotate(Vector3 axis, float degrees, Space space) {
    if (space == Space::Self)
        setLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        setRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::rotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    Vector3 p = position();
    setPosition(point + q * (p - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 d = worldTarget - position();
    // Closer than about 1e-6 there is no usable direction, so the rotation is kept.
    if (d.sqrMagnitude() < 1e-12f)
        return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

void Transform::translate(Vector3 delta, Space space) {
    if (space == Space::Self)
        setPosition(position() + transformDirection(delta));
    else
        setPosition(position() + delta);
}

void Transform::detachChild(Transform* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        children_.erase(it);
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_)
        return;
    // A cycle would make the walks up the parent chain endless. With assertions off, the call
    // leaves the hierarchy unchanged.
    if (newParent && (newParent == this || newParent->isChildOf(*this))) {
        assert(false && "a transform cannot become a child of itself or its descendants");
        return;
    }
    // Read before the links change; afterwards these would go through the new parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = gameObject_.activeInHierarchy();
    if (parent_)
        parent_->detachChild(this);
    parent_ = newParent;
    ++reparentings;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        localPosition_ = parent_ ? parent_->inverseTransformPoint(worldPos) : worldPos;
        localRotation_ =
            parent_ ? (Quaternion::Inverse(parent_->rotation()) * worldRot).normalized() : worldRot;
        // A world scale of 3 under a parent of scale 2 is stored as 1.5.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
        localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)};
    }
    // The chain is new, so a fresh stamp is needed even when the local values stayed the same.
    touch();
    if (wasActive != gameObject_.activeInHierarchy())
        gameObject_.propagateActive();
}

Transform* Transform::getChild(int index) const {
    assert(index >= 0 && index < childCount());
    if (index < 0 || index >= childCount())
        return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Only direct children are compared with the first name. If two are called "Arm", the path
// "Arm/Hand" tries the second when the first has no "Hand".
Transform* Transform::find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    std::string_view head = nameOrPath.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject_.isDestroyed() || c->gameObject_.name() != head)
            continue;
        if (slash == std::string_view::npos)
            return c;
        if (Transform* t = c->find(nameOrPath.substr(slash + 1)))
            return t;
    }
    return nullptr;
}

int Transform::siblingIndex() const {
    if (!parent_)
        return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_)
        return;
    auto& s = parent_->children_;
    // Taken out first, so the index counts among the other siblings: in A, B, C, moving A to 1
    // gives B, A, C.
    s.erase(std::find(s.begin(), s.end(), this));
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

// A transform counts as a child of itself, which callers must allow for.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other)
            return true;
    return false;
}

}  // namespace sw
