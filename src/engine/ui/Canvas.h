#pragma once
// A screen-space canvas: the root of a tree of UI elements (objects with a RectTransform),
// drawn over the 3D scene. Its size in canvas units follows the reference resolution: the
// scale factor blends between matching the screen's width (matchWidthOrHeight 0) and its
// height (1) on a logarithmic scale, so a 1280 x 720 layout keeps its proportions on any
// screen. Canvases draw in ascending sortOrder (ties: the one enabled first below).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace sw {

class RectTransform;

class Canvas : public Component {
public:
    Vector2 referenceResolution{1280.0f, 720.0f};  // canvas units of the layout
    float matchWidthOrHeight = 0.5f;               // 0 width, 1 height
    int sortOrder = 0;                             // higher draws on top and gets the pointer first

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    ~Canvas() override;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // Size of the canvas in canvas units.
    Vector2 size() const;
    RectTransform& rectTransform() const;
    // A canvas inside another canvas's tree is laid out and drawn as part of that one.
    bool isRootCanvas() const;

    // Enabled root canvases in drawing order (bottom first).
    static std::vector<Canvas*> rootCanvases();

private:
    long long enableOrder_ = 0;
};

}  // namespace sw
