/*
 * Turns the frame's touches into down, drag, up and click calls on UI components. A press is
 * hit-tested once, and the objects found then are kept in pointers_ under the finger's id; later
 * phases use that record instead of searching again. Only a release hit-tests a second time, to
 * decide whether it is a click. The same records answer isPointerOverUI, so a finger's owner is
 * settled by where it went down.
 */
#include "engine/ui/EventSystem.h"

#include <set>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace sw {

namespace {

// The nearest object, from `from` up through its ancestors, with an active component that
// implements H.
template <class H>
GameObject* handlerObject(GameObject* from) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (auto& c : t->gameObject().components())
            if (!c->isDestroyed() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
                return &t->gameObject();
    return nullptr;
}

// Calls f on every active H of the object (a button and an event trigger on one object both
// hear the event), skipping those that an earlier handler disabled or destroyed.
template <class H, class F>
void sendTo(GameObject* object, F&& f) {
    if (!object)
        return;
    // Targets are gathered before the first call because a handler may add or remove components,
    // which would upset a loop over the live list. The Ref tells afterwards whether each one still
    // exists.
    std::vector<std::pair<Ref<Component>, H*>> targets;
    for (auto& c : object->components())
        if (auto* h = dynamic_cast<H*>(c.get()))
            targets.emplace_back(Ref<Component>(c.get()), h);
    for (auto& [ref, h] : targets) {
        Component* c = ref.live();
        if (c && c->isActiveAndEnabled())
            f(*h);
    }
}

}  // namespace

EventSystem& EventSystem::current() {
    static EventSystem system;
    return system;
}

Graphic* EventSystem::raycastGraphic(Vector2 screen) const {
    std::vector<Canvas*> canvases = Canvas::rootCanvases();
    // rootCanvases lists the bottom canvas first, so walking it backwards meets the topmost one
    // first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Graphic* top = nullptr;
        UiSystem::walk(**it, [&](Graphic& g, float, bool raycastable) {
            // A later hit overwrites an earlier one, so the last graphic visited wins within a
            // canvas.
            if (raycastable && g.raycastTarget && g.rectTransform().containsScreenPoint(screen))
                top = &g;
        });
        if (top)
            return top;
    }
    return nullptr;
}

GameObject* EventSystem::raycast(Vector2 screen) const {
    Graphic* g = raycastGraphic(screen);
    return g ? &g->gameObject() : nullptr;
}

void EventSystem::processFrame() {
    long long frame = Time::frameCount();
    if (frame == lastFrame_)
        return;
    // Stored before the work starts, so a handler that calls processFrame again returns at once.
    lastFrame_ = frame;
    process();
}

void EventSystem::process() {
    std::set<int> seen;
    for (const Touch& t : Input::touches()) {
        seen.insert(t.fingerId);
        PointerEventData e;
        e.pointerId = t.fingerId;
        e.position = t.position;
        e.delta = t.deltaPosition;
        e.pressPosition = t.startPosition;

        auto found = pointers_.find(t.fingerId);
        if (t.phase == TouchPhase::Began || found == pointers_.end()) {
            // A finger whose press was not seen, or that missed the UI, is the world's.
            Pointer p;
            p.pressPosition = t.position;
            GameObject* hit = t.phase == TouchPhase::Began ? raycast(t.position) : nullptr;
            p.overUI = hit != nullptr;
            GameObject* down = nullptr;
            if (hit) {
                down = handlerObject<PointerDownHandler>(hit);
                p.click = handlerObject<PointerClickHandler>(hit);
                p.drag = handlerObject<DragHandler>(hit);
                // With no down handler, the click object becomes the press object and is the one
                // offered the release.
                p.press = down ? down : p.click.get();
            }
            // Recorded before the handlers run, so isPointerOverUI already reports the capture if
            // one of them asks about this finger.
            pointers_[t.fingerId] = p;
            e.hitObject = hit;
            e.pressObject = p.press.get();
            sendTo<PointerDownHandler>(down, [&](PointerDownHandler& h) { h.onPointerDown(e); });
            continue;
        }

        Pointer& p = found->second;
        e.pressPosition = p.pressPosition;
        e.pressObject = p.press.get();
        bool moved = e.delta.x != 0.0f || e.delta.y != 0.0f;
        // Runs before the release check, so movement in the final frame still reaches the drag
        // handler ahead of the up event.
        if (moved && t.phase != TouchPhase::Stationary)
            sendTo<DragHandler>(p.drag.live(), [&](DragHandler& h) { h.onDrag(e); });
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Copied because erasing the entry ends the life of what p refers to, and the handlers
            // below still need it.
            Pointer done = p;
            pointers_.erase(found);
            GameObject* hit = raycast(t.position);
            e.hitObject = hit;
            sendTo<PointerUpHandler>(done.press.live(),
                                     [&](PointerUpHandler& h) { h.onPointerUp(e); });
            // Compares handler objects, not the graphics hit: pressing a button's label and
            // releasing on its background still clicks if both lead up to the same handler.
            // Sliding off gives an up without a click, and so does a canceled touch.
            if (t.phase == TouchPhase::Ended && done.click.live() &&
                done.click.sameAs(handlerObject<PointerClickHandler>(hit)))
                sendTo<PointerClickHandler>(done.click.live(),
                                            [&](PointerClickHandler& h) { h.onPointerClick(e); });
        }
    }
    // Fingers that vanished without an end (input reset) are forgotten.
    std::erase_if(pointers_, [&](const auto& kv) { return !seen.count(kv.first); });
}

bool EventSystem::isPointerOverUI(int fingerId) const {
    if (fingerId < 0)
        return raycast({Input::mousePosition().x, Input::mousePosition().y});
    // A recorded finger answers from its press, so sliding onto or off the UI does not change the
    // result.
    if (auto it = pointers_.find(fingerId); it != pointers_.end())
        return it->second.overUI;
    if (const Touch* t = Input::findTouch(fingerId))
        return raycast(t->position) != nullptr;
    return false;
}

bool EventSystem::isPointerOverUI() const {
    for (const Touch& t : Input::touches())
        if (isPointerOverUI(t.fingerId))
            return true;
    return isPointerOverUI(-1);
}

}  // namespace sw
