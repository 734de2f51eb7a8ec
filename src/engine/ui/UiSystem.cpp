#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GUI.h"
#include "engine/ui/Graphic.h"

namespace sw {

namespace {

void walkObject(GameObject& o, float alpha, bool raycastable,
                const std::function<void(Graphic&, float, bool)>& f) {
    if (!o.activeSelf() || o.isDestroyed())
        return;
    if (auto* g = o.getComponent<CanvasGroup>(); g && g->enabled()) {
        alpha *= g->alpha;
        raycastable = raycastable && g->blocksRaycasts;
    }
    // Collected first: a graphic drawn before its awake adds its RectTransform to the object.
    std::vector<Graphic*> graphics;
    for (auto& c : o.components()) {
        if (c->isDestroyed() || !c->enabled())
            continue;
        if (auto* g = dynamic_cast<Graphic*>(c.get()))
            graphics.push_back(g);
    }
    for (Graphic* g : graphics)
        f(*g, alpha, raycastable);
    // A copy: a callback may not change the hierarchy, but stay safe if it does.
    std::vector<Transform*> children = o.transform().children();
    for (Transform* t : children)
        walkObject(t->gameObject(), alpha, raycastable, f);
}

}  // namespace

void UiSystem::afterLateUpdate() {
    // Canvases of all scenes share one pointer dispatch per frame.
    EventSystem::current().processFrame();
}

void UiSystem::walk(Canvas& canvas,
                    const std::function<void(Graphic&, float alpha, bool raycastable)>& f) {
    if (!canvas.gameObject().activeInHierarchy())
        return;
    walkObject(canvas.gameObject(), 1.0f, true, f);
}

void UiSystem::buildDrawList(UiDrawList& out) {
    UiBuildContext ctx;
    ctx.list = &out;
    ctx.screenHeight = static_cast<float>(Screen::height());
    for (Canvas* c : Canvas::rootCanvases()) {
        ctx.canvasScale = c->scaleFactor();
        walk(*c, [&](Graphic& g, float alpha, bool) {
            ctx.alpha = alpha;
            g.populate(ctx);
        });
    }
    GUI::appendTo(out);
}

}  // namespace sw
