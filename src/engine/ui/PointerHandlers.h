#pragma once
// What the EventSystem sends to UI components. A component receives an event kind by deriving
// from its handler interface; the event goes to the nearest such component on the object under
// the pointer or one of its ancestors.

#include "engine/core/Vector.h"

namespace sw {

class GameObject;

struct PointerEventData {
    int pointerId = 0;                  // the finger (Touch::fingerId)
    Vector2 position;                   // screen pixels, y up
    Vector2 delta;                      // movement since the previous event of this pointer
    Vector2 pressPosition;              // where the pointer went down
    GameObject* hitObject = nullptr;    // topmost raycast target under the pointer now
    GameObject* pressObject = nullptr;  // the object that received the pointer down
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    // Pointer released over the same handler that received the press.
    virtual void onPointerClick(const PointerEventData& e) = 0;
};

}  // namespace sw
