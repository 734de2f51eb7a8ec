#pragma once
// The UI's per-scene service: after LateUpdate it lets the EventSystem dispatch this frame's
// pointers. buildDrawList() turns every enabled canvas (of all loaded scenes, in sort order)
// and then this frame's immediate-mode GUI labels into the renderer's UiDrawList.
//
// Wiring (the program's render step):  UiDrawList list; UiSystem::buildDrawList(list);
//                                       renderer.drawUi(list);

#include <functional>

#include "engine/core/SceneSystem.h"
#include "engine/render/UiDrawList.h"

namespace sw {

class Canvas;
class Graphic;
class Scene;

class UiSystem : public SceneSystem {
public:
    explicit UiSystem(Scene&) {}

    void afterLateUpdate() override;

    static void buildDrawList(UiDrawList& out);
    // Calls f for each enabled graphic of the canvas's tree in drawing order (parents before
    // children, children in sibling order), with the alpha of the enclosing canvas groups and
    // whether those groups let it take pointers.
    static void walk(Canvas& canvas,
                     const std::function<void(Graphic&, float alpha, bool raycastable)>& f);
};

}  // namespace sw
