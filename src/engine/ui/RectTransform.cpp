/*
 * Works out where a UI element lies by walking up its parents. placement does the work: it yields
 * the rectangle in local units, with the origin at the pivot, and the transform from there to y-up
 * screen pixels; the other geometry queries build on it. Nothing is cached, so a change to
 * anchors, size or a parent shows in the next query, and each query costs a walk up to the root.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"

namespace sw {

namespace {

// Rotation and scale of a transform projected onto the screen plane.
Affine2 linearPart(const Transform& t) {
    Quaternion q = t.localRotation();
    Vector3 s = t.localScale();
    Vector3 x = q * Vector3::right();
    Vector3 y = q * Vector3::up();
    // The rotated x and y axes, each scaled, lose their depth here. Turning 60 degrees about the y
    // axis leaves x.x at 0.5, so the element appears half as wide.
    return {x.x * s.x, x.y * s.x, y.x * s.y, y.y * s.y, 0, 0};
}

}  // namespace

void RectTransform::placement(Rect& r, Affine2& toScreen) const {
    const Transform& t = transform();
    Canvas* ownCanvas = gameObject().getComponent<Canvas>();
    const RectTransform* parentRt = nullptr;
    if (t.parent())
        parentRt = t.parent()->gameObject().getComponent<RectTransform>();
    // A root canvas fills the screen even when its parent object has a RectTransform.
    if (ownCanvas && ownCanvas->isRootCanvas())
        parentRt = nullptr;

    // An object whose direct parent has no RectTransform also ends up here and, without a canvas
    // of its own, takes the screen size at scale 1.
    if (!parentRt) {
        // A root: the canvas covers the screen, scaled from its reference resolution.
        float scale = ownCanvas ? ownCanvas->scaleFactor() : 1.0f;
        Vector2 size = ownCanvas ? ownCanvas->size()
                                 : Vector2{static_cast<float>(Screen::width()),
                                           static_cast<float>(Screen::height())};
        // The pivot is the local origin, so size 800 with pivot 0.5 runs from -400 to 400.
        r = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
        Vector2 at{pivot.x * static_cast<float>(Screen::width()),
                   pivot.y * static_cast<float>(Screen::height())};
        toScreen = Affine2::translation(at) * Affine2::scale(scale);
        return;
    }
    Rect pr;
    Affine2 parentToScreen;
    parentRt->placement(pr, parentToScreen);
    // With a parent 400 wide, anchors 0.25 and 0.75 span 200, and a sizeDelta of 20 makes the
    // width 220. Equal anchors span nothing, so sizeDelta alone is then the size.
    Vector2 span{pr.width * (anchorMax.x - anchorMin.x), pr.height * (anchorMax.y - anchorMin.y)};
    Vector2 size = span + sizeDelta;
    Vector2 anchorPoint{pr.x + pr.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x),
                        pr.y + pr.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y)};
    Vector2 at = anchorPoint + anchoredPosition;
    r = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    // Rotation and scale act around the pivot first, then the move into the parent's units, then
    // the parent's own mapping.
    toScreen = parentToScreen * Affine2::translation(at) * linearPart(t);
}

Rect RectTransform::rect() const {
    Rect r;
    Affine2 m;
    placement(r, m);
    return r;
}

Affine2 RectTransform::localToScreen() const {
    Rect r;
    Affine2 m;
    placement(r, m);
    return m;
}

void RectTransform::getWorldCorners(Vector3 corners[4]) const {
    Rect r;
    Affine2 m;
    placement(r, m);
    // Corners run bottom-left, top-left, top-right, bottom-right, and come out in screen pixels
    // with z 0.
    const Vector2 local[4] = {
        {r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (int i = 0; i < 4; ++i) {
        Vector2 p = m.apply(local[i]);
        corners[i] = {p.x, p.y, 0.0f};
    }
}

bool RectTransform::screenPointToLocalPoint(Vector2 screen, Vector2& local) const {
    Affine2 m = localToScreen();
    float det = m.determinant();
    // A scale of zero flattens the element and leaves no inverse; local is then not written.
    if (det > -1e-12f && det < 1e-12f)
        return false;
    local = m.inverse().apply(screen);
    return true;
}

Vector2 RectTransform::localPointToScreenPoint(Vector2 local) const {
    return localToScreen().apply(local);
}

bool RectTransform::containsScreenPoint(Vector2 screen) const {
    Rect r;
    Affine2 m;
    placement(r, m);
    float det = m.determinant();
    if (det > -1e-12f && det < 1e-12f)
        return false;
    // Testing in local space makes rotated elements respond to their real shape, not their
    // bounding box.
    return r.contains(m.inverse().apply(screen));
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // The walk does not stop at the first canvas, so the outermost one is returned, or null when
    // there is none.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>())
            found = c;
    return found;
}

void RectTransform::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

RectTransform& RectTransform::of(GameObject& object) {
    if (auto* rt = object.getComponent<RectTransform>())
        return *rt;
    return object.addComponent<RectTransform>();
}

}  // namespace sw
