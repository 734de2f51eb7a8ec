#pragma once
// The rectangle of a UI element, placed in its parent's rectangle. The object's Transform
// keeps the hierarchy, the local rotation (about z: positive turns anticlockwise on screen)
// and the local scale, so animations that rotate or scale a panel work; the position comes
// from the anchors instead of the Transform's localPosition:
//   anchorMin/anchorMax  fractions of the parent's rectangle the element's corners follow
//   sizeDelta            size added to the span between the anchors
//   pivot                fraction of the element's own rectangle that sits at the anchor
//                        point and about which it rotates and scales
//   anchoredPosition     offset of the pivot from the anchor point
// On a Canvas's object the rectangle is the whole screen instead.
//
// World space of the UI is the screen in pixels with the origin at the bottom-left and y up
// (as Screen and Input report positions).

#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"

namespace sw {

class Canvas;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // The rectangle in local units, relative to the pivot.
    Rect rect() const;
    // Local units -> screen pixels (y up).
    Affine2 localToScreen() const;
    // Corners in screen pixels, y up, z 0: bottom-left, top-left, top-right, bottom-right.
    void getWorldCorners(Vector3 corners[4]) const;
    // Screen pixels -> local units (relative to the pivot); false when the element is
    // degenerate (scaled to nothing).
    bool screenPointToLocalPoint(Vector2 screen, Vector2& local) const;
    Vector2 localPointToScreenPoint(Vector2 local) const;
    bool containsScreenPoint(Vector2 screen) const;
    // Centre of the rectangle in screen pixels (where a scripted click lands).
    Vector2 screenCenter() const { return localPointToScreenPoint(rect().center()); }

    // The canvas this element belongs to (null outside any canvas).
    Canvas* canvas() const;

    // Convenience for building layouts in code.
    void setAnchors(Vector2 min, Vector2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Fills the parent's rectangle (anchors 0..1, no size delta, centred).
    void stretchToParent();
    // The RectTransform of an object, added when it has none.
    static RectTransform& of(GameObject& object);

private:
    void placement(Rect& rect, Affine2& toScreen) const;
};

}  // namespace sw
