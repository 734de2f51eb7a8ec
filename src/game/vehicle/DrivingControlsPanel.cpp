/*
 * Turns key and gamepad state into pointer events on the on-screen buttons and decides which
 * groups of driving controls are visible. Each frame update compares every binding's wanted state
 * with its held flag and sends a press or release only when the two differ. The steering and work
 * mode switches arrive as events between onEnable and onDisable. Hiding the driving controls goes
 * through releaseAll first, because handlers on inactive components are skipped.
 */
#include "game/vehicle/DrivingControlsPanel.h"

#include <SDL.h>

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraControler.h"
#include "game/camera/CameraDefault.h"
#include "game/core/Constants.h"
#include "game/core/EventManager.h"

namespace game {

namespace {

// Pointer ids of the key bindings: below any real finger's or the mouse's.
constexpr int kFirstBindingPointer = -1000;

// Builds an event that presses and hits the same element at its screen centre; an element without
// a RectTransform keeps the event's default position.
sw::PointerEventData eventAt(sw::GameObject& element, int pointerId) {
    sw::PointerEventData e;
    e.pointerId = pointerId;
    if (auto* rt = element.getComponent<sw::RectTransform>())
        e.position = rt->screenCenter();
    e.pressPosition = e.position;
    e.hitObject = &element;
    e.pressObject = &element;
    return e;
}

// Every component of the object implementing H, taken before any of them runs.
template <class H>
std::vector<std::pair<sw::Ref<sw::Component>, H*>> handlers(sw::GameObject& object) {
    std::vector<std::pair<sw::Ref<sw::Component>, H*>> out;
    for (auto& c : object.components())
        if (auto* h = dynamic_cast<H*>(c.get()))
            out.emplace_back(sw::Ref<sw::Component>(c.get()), h);
    return out;
}

}  // namespace

void DrivingControlsPanel::pressElement(sw::GameObject& element, int pointerId) {
    sw::PointerEventData e = eventAt(element, pointerId);
    // A handler may destroy or disable a later one, so each reference is checked again right
    // before its call.
    for (auto& [ref, h] : handlers<sw::PointerDownHandler>(element))
        if (sw::Component* c = ref.live(); c && c->isActiveAndEnabled())
            h->onPointerDown(e);
}

void DrivingControlsPanel::releaseElement(sw::GameObject& element, int pointerId) {
    sw::PointerEventData e = eventAt(element, pointerId);
    for (auto& [ref, h] : handlers<sw::PointerUpHandler>(element))
        if (sw::Component* c = ref.live(); c && c->isActiveAndEnabled())
            h->onPointerUp(e);
}

void DrivingControlsPanel::onEnable() {
    EventManager::SwitchSteerControlEvent.add(*this, &DrivingControlsPanel::SwitchSteerControl);
    EventManager::SwitchToolControlsEvent.add(*this, &DrivingControlsPanel::SwitchToolControls);
}

void DrivingControlsPanel::onDisable() {
    EventManager::SwitchSteerControlEvent.remove(*this, &DrivingControlsPanel::SwitchSteerControl);
    EventManager::SwitchToolControlsEvent.remove(*this, &DrivingControlsPanel::SwitchToolControls);
    // Once disabled, update no longer sends releases, so whatever is held has to be let go here.
    if (sw::GameObject* d = drivingControls.get())
        releaseAll(*d);
}

// The wheel setting wins if both flags are set.
void DrivingControlsPanel::start() {
    // Until the player chooses, the buttons steer (the vehicle's input reads them then).
    if (Constants::isSteeringWheel)
        SwitchSteerControl(eSteerControlType::SteeringWheel);
    else if (Constants::isSteertilt)
        SwitchSteerControl(eSteerControlType::SteeringTilt);
    else
        SwitchSteerControl(eSteerControlType::SteeringButton);
}

// Tilt matches neither comparison, so both groups are hidden. Either group may be absent.
void DrivingControlsPanel::SwitchSteerControl(eSteerControlType type) {
    if (sw::GameObject* b = steerButtons.get())
        b->setActive(type == eSteerControlType::SteeringButton);
    if (sw::GameObject* w = steeringWheel.get())
        w->setActive(type == eSteerControlType::SteeringWheel);
}

void DrivingControlsPanel::SwitchToolControls(bool workMode) {
    sw::GameObject* d = drivingControls.get();
    if (!d)
        return;
    // Must come before setActive(false): releaseElement only calls components that are active and
    // enabled, so a release after hiding would reach no handler.
    if (workMode)
        releaseAll(*d);
    d->setActive(!workMode);
}

void DrivingControlsPanel::releaseAll(sw::GameObject& root) {
    // A hidden control hears no release: let go of every held one first, or a finger lifted
    // in work mode would leave its pedal pressed for when driving resumes.
    for (size_t i = 0; i < bindings.size(); ++i)
        bindings[i].held = false;
    // Walks the whole subtree with an explicit stack, root included, and releases each button that
    // reports itself pressed, whoever pressed it.
    std::vector<sw::GameObject*> pending{&root};
    while (!pending.empty()) {
        sw::GameObject* o = pending.back();
        pending.pop_back();
        // The id lies one past the last binding's: with 3 bindings they use -1000 to -1002 and
        // this release uses -1003.
        if (auto* b = o->getComponent<sw::Button>(); b && b->isPressed())
            releaseElement(*o, kFirstBindingPointer - static_cast<int>(bindings.size()));
        for (int i = 0; i < o->transform().childCount(); ++i)
            pending.push_back(o->child(i));
    }
}

// Any one source is enough: the keys are tried first, then the gamepad button, then the trigger.
bool DrivingControlsPanel::bindingActive(const KeyBinding& b) const {
    for (const std::string& key : b.keys)
        if (sw::Input::getKey(key))
            return true;
    // A negative index means no gamepad control is bound, so it must be tested before the cast to
    // the SDL enum.
    if (b.gamepadButton >= 0 &&
        sw::Input::gamepadButton(static_cast<SDL_GameControllerButton>(b.gamepadButton)))
        return true;
    // The trigger counts as pressed only beyond half its travel, so 0.5 exactly is still released.
    if (b.gamepadTrigger >= 0 &&
        sw::Input::gamepadAxis(static_cast<SDL_GameControllerAxis>(b.gamepadTrigger)) > 0.5f)
        return true;
    return false;
}

void DrivingControlsPanel::update() {
    for (size_t i = 0; i < bindings.size(); ++i) {
        KeyBinding& b = bindings[i];
        sw::GameObject* button = b.button.get();
        // A hidden control cannot be pressed (the other steering mode's, or in work mode).
        bool want = button && button->activeInHierarchy() && bindingActive(b);
        // Handlers hear changes only, not every frame of a held key. As releaseAll clears held, a
        // key still down when driving resumes presses its button again here.
        if (want == b.held)
            continue;
        // Press and release of a binding share one id derived from its index, for example -1002
        // for index 2, so bindings held together stay distinct pointers.
        int pointer = kFirstBindingPointer - static_cast<int>(i);
        if (want)
            pressElement(*button, pointer);
        else if (button)
            releaseElement(*button, pointer);
        // Updated even when the button no longer exists; want is then false, so the binding is
        // simply reset without a release.
        b.held = want;
    }

    // The key invokes the click directly, without a pointer press, and getKeyDown limits it to one
    // click per key stroke. An empty key name turns the shortcut off.
    if (sw::GameObject* cam = cameraButton.get();
        cam && cam->activeInHierarchy() && !cameraKey.empty() && sw::Input::getKeyDown(cameraKey))
        if (auto* button = cam->getComponent<sw::Button>())
            button->onClick.invoke();

    // A missing rig or orbit camera counts as not being in the orbit view, so the joystick is
    // hidden. The state is compared first so that setActive runs only on a change.
    if (sw::GameObject* j = orbitJoystick.get()) {
        CameraControler* rig = cameraRig.get();
        CameraDefault* orbit = rig ? rig->orbitCam.get() : nullptr;
        bool orbitView = orbit && orbit->enabled();
        if (j->activeSelf() != orbitView)
            j->setActive(orbitView);
    }
}

}  // namespace game
