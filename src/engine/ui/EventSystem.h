#pragma once
// Routes pointers (Input's touches; the mouse is one of them) to UI elements, once per frame:
//   - a pointer that goes down is sent to the topmost raycast-target graphic under it (the
//     last drawn of the top-most canvas); the event goes to the nearest component on that
//     object or its ancestors that handles it (PointerHandlers.h);
//   - its movements go to the drag handler found at the press, its release to the up handler
//     found at the press, and a click to the click handler found at the press when the
//     release happens over that same handler.
// A finger that went down on a UI element stays captured by the UI until it is lifted:
// isPointerOverUI(fingerId) stays true, and game code that reads touches for the cameras or
// the world skips such fingers.

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Vector.h"

namespace sw {

class Graphic;

class EventSystem {
public:
    static EventSystem& current();

    // Processes this frame's pointer changes; does nothing when called again in the same
    // frame (every scene's UiSystem calls it).
    void processFrame();
    // Processes unconditionally (tests drive Input::beginFrame and this by hand).
    void process();
    // Forgets every pointer (tests).
    void reset() { pointers_.clear(); }

    // The object of the topmost raycast-target graphic at a screen point, or null.
    GameObject* raycast(Vector2 screen) const;
    Graphic* raycastGraphic(Vector2 screen) const;
    // Whether the finger started on a UI element (it is captured until released). A finger
    // not yet processed is tested at its current position. fingerId -1 asks about the mouse
    // pointer's current position.
    bool isPointerOverUI(int fingerId) const;
    // Any finger captured by the UI, or the mouse over a UI element.
    bool isPointerOverUI() const;

private:
    struct Pointer {
        Ref<GameObject> press;  // receives pointer up
        Ref<GameObject> drag;   // receives drags
        Ref<GameObject> click;  // receives the click when released over it
        Vector2 pressPosition;
        bool overUI = false;
    };
    std::map<int, Pointer> pointers_;
    long long lastFrame_ = -1;
};

}  // namespace sw
