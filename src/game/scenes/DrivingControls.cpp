#include "game/scenes/DrivingControls.h"

#include <SDL.h>

#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraControler.h"
#include "game/vehicle/DrivingControlsPanel.h"
#include "game/vehicle/GameController.h"
#include "game/vehicle/SteeringWheelScript.h"

namespace game {

namespace {

using sw::Vector2;

// Look of the round controls: dark slate discs that light up machine yellow while held.
constexpr sw::Color kSlate = sw::Color::hex(0x1E2A36, 0.85f);
constexpr sw::Color kHeld = sw::Color::hex(0xF2B705, 0.95f);

sw::RectTransform& rect(sw::GameObject& o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto& rt = o.addComponent<sw::RectTransform>();
    rt.setAnchors(anchor, anchor);
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return rt;
}

sw::GameObject& group(sw::Scene& scene, sw::GameObject& parent, const std::string& name) {
    sw::GameObject& g = scene.createObject(name, &parent);
    g.addComponent<sw::RectTransform>().stretchToParent();
    return g;
}

// An icon centred in its control; it takes no pointers, so touches land on the control.
sw::Image& icon(sw::Scene& scene, sw::GameObject& control, sw::SpritePtr sprite, Vector2 size,
                Vector2 offset = {}) {
    sw::GameObject& o = scene.createObject("Icon", &control);
    rect(o, {0.5f, 0.5f}, offset, size);
    auto& image = o.addComponent<sw::Image>();
    image.sprite = std::move(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// A round control with a pressed look.
sw::GameObject& roundControl(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                             Vector2 anchor, Vector2 position, float diameter) {
    sw::GameObject& o = scene.createObject(name, &parent);
    rect(o, anchor, position, {diameter, diameter});
    auto& disc = o.addComponent<sw::Image>();
    disc.sprite = sw::SpriteFactory::circle();
    auto& button = o.addComponent<sw::Button>();
    button.normalColor = kSlate;
    button.pressedColor = kHeld;
    // A white ring frames the disc so it reads against any ground.
    sw::GameObject& ring = scene.createObject("Ring", &o);
    ring.addComponent<sw::RectTransform>().stretchToParent();
    auto& r = ring.addComponent<sw::Image>();
    r.sprite = sw::SpriteFactory::ring(0.06f);
    r.color = sw::Color(1, 1, 1, 0.55f);
    r.raycastTarget = false;
    return o;
}

// Binds a control's pointer down and up to two handlers.
void bindHold(sw::GameObject& control, GameController& gc, void (GameController::*press)(),
              void (GameController::*release)()) {
    auto& trigger = control.addComponent<sw::EventTrigger>();
    trigger.addEntry(sw::EventTriggerType::PointerDown)
        .callback.addListener(gc, [&gc, press](const sw::PointerEventData&) { (gc.*press)(); });
    trigger.addEntry(sw::EventTriggerType::PointerUp)
        .callback.addListener(gc, [&gc, release](const sw::PointerEventData&) { (gc.*release)(); });
}

DrivingControlsPanel::KeyBinding binding(sw::GameObject& control, std::vector<std::string> keys,
                                         int gamepadButton = -1, int gamepadTrigger = -1) {
    DrivingControlsPanel::KeyBinding b;
    b.button = &control;
    b.keys = std::move(keys);
    b.gamepadButton = gamepadButton;
    b.gamepadTrigger = gamepadTrigger;
    return b;
}

}  // namespace

sw::GameObject& DrivingControls::build(sw::Scene& scene, sw::GameObject& canvas,
                                       CameraControler* rig) {
    // The handlers and the panel's logic stay on an object that is never hidden, so they keep
    // hearing the events while the controls are hidden in work mode.
    sw::GameObject& logic = scene.createObject("GameController", &canvas);
    auto& gc = logic.addComponent<GameController>();
    auto& panel = logic.addComponent<DrivingControlsPanel>();

    sw::GameObject& root = group(scene, canvas, "VehicleControls");
    panel.drivingControls = &root;
    panel.cameraRig = rig;

    // Right hand: the throttle in the corner, reverse above it, the brake to their left. The
    // brake's rectangle has its pivot at its bottom-right corner, 139.4 units in from the
    // screen's right edge and 7 up: the HUD moves it to the bottom-left corner (steering by
    // tilt frees the left hand) and back by the same kind of placement.
    const Vector2 bottomRight{1, 0}, bottomLeft{0, 0};
    sw::GameObject& race = roundControl(scene, root, "Race", bottomRight, {-72, 96}, 128);
    icon(scene, race, sw::SpriteFactory::pedal(false), {60, 98});
    bindHold(race, gc, &GameController::RacePressed, &GameController::RaceRelease);

    sw::GameObject& brake = roundControl(scene, root, "Break", bottomRight, {-139.4f, 7}, 130);
    brake.getComponent<sw::RectTransform>()->pivot = {1, 0};
    icon(scene, brake, sw::SpriteFactory::pedal(true), {60, 96});
    bindHold(brake, gc, &GameController::BreakPressed, &GameController::BreakReleased);

    sw::GameObject& reverse = roundControl(scene, root, "Reverse", bottomRight, {-72, 250}, 112);
    icon(scene, reverse, sw::SpriteFactory::arrow(sw::ArrowDirection::Down), {46, 46}, {0, -12});
    {
        sw::GameObject& label = scene.createObject("Label", &reverse);
        rect(label, {0.5f, 0.5f}, {0, 24}, {80, 36});
        auto& t = label.addComponent<sw::Text>();
        t.fontSize = 28;
        t.alignment = sw::TextAnchor::MiddleCenter;
        t.raycastTarget = false;
        t.setText("R");
    }
    bindHold(reverse, gc, &GameController::ReversePressed, &GameController::ReverseRelease);

    // Left hand: the steering of the chosen mode.
    sw::GameObject& buttons = group(scene, root, "SteerButtons");
    sw::GameObject& left = roundControl(scene, buttons, "Left", bottomLeft, {120, 130}, 160);
    icon(scene, left, sw::SpriteFactory::arrow(sw::ArrowDirection::Left), {80, 80});
    bindHold(left, gc, &GameController::LeftTurn, &GameController::Turnreleased);
    sw::GameObject& right = roundControl(scene, buttons, "Right", bottomLeft, {300, 130}, 160);
    icon(scene, right, sw::SpriteFactory::arrow(sw::ArrowDirection::Right), {80, 80});
    bindHold(right, gc, &GameController::RightTurn, &GameController::Turnreleased);

    sw::GameObject& wheelGroup = group(scene, root, "SteeringWheel");
    sw::GameObject& wheel = scene.createObject("Wheel", &wheelGroup);
    rect(wheel, bottomLeft, {200, 190}, {280, 280});
    auto& wheelImage = wheel.addComponent<sw::Image>();
    wheelImage.sprite = sw::SpriteFactory::steeringWheel();
    auto& steering = wheel.addComponent<SteeringWheelScript>();
    steering.UI_Element = &wheelImage;
    wheelGroup.setActive(false);

    panel.steerButtons = &buttons;
    panel.steeringWheel = &wheelGroup;

    // Camera views and the orbit joystick stay usable in work mode.
    sw::GameObject& camButton = roundControl(scene, canvas, "CameraButton", {1, 1}, {-70, -70}, 96);
    icon(scene, camButton, sw::SpriteFactory::cameraIcon(), {54, 54});
    if (rig)
        camButton.getComponent<sw::Button>()->onClick.addListener(*rig,
                                                                  [rig] { rig->ChangeCamera(); });
    panel.cameraButton = &camButton;

    sw::GameObject& joystick = scene.createObject("OrbitJoystick", &canvas);
    // Right of the dashboard's axle buttons and above the steering.
    rect(joystick, {0, 0.5f}, {430, 70}, {200, 200});
    joystick.addComponent<sw::Joystick>("Horizontal2", "Vertical2");
    joystick.setActive(false);
    panel.orbitJoystick = &joystick;

    panel.bindings = {
        binding(race, {"W", "Up"}, -1, SDL_CONTROLLER_AXIS_TRIGGERRIGHT),
        binding(reverse, {"S", "Down"}, -1, SDL_CONTROLLER_AXIS_TRIGGERLEFT),
        binding(brake, {"Space"}, SDL_CONTROLLER_BUTTON_A),
        binding(left, {"A", "Left"}),
        binding(right, {"D", "Right"}),
    };
    return root;
}

}  // namespace game
