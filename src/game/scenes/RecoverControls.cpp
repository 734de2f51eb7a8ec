/*
 * Creates a recovery object at the scene's root and a round button under the given canvas, then
 * links them both ways: a click calls the component, and the component keeps a pointer to the
 * button's object. The button is a disc with a ring and an icon layered over it as children.
 */
#include "game/scenes/RecoverControls.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "game/core/EventManager.h"
#include "game/vehicle/VehicleRecovery.h"

namespace game {

namespace {

// The driving controls' look: a dark slate disc that lights up machine yellow while held.
constexpr sw::Color kSlate = sw::Color::hex(0x1E2A36, 0.85f);
constexpr sw::Color kHeld = sw::Color::hex(0xF2B705, 0.95f);

}  // namespace

sw::GameObject& RecoverControls::build(sw::Scene& scene, sw::GameObject& canvas) {
    sw::GameObject& logic = scene.createObject("VehicleRecovery");
    auto& recovery = logic.addComponent<VehicleRecovery>();

    // Under the camera button in the top-right corner, away from the pedals.
    sw::GameObject& b = scene.createObject("RecoverButton", &canvas);
    auto& rt = b.addComponent<sw::RectTransform>();
    // Both anchors sit on the canvas's top-right corner, so the negative offset means 70 units
    // left and 180 down from it whatever the canvas size.
    rt.setAnchors({1, 1}, {1, 1});
    rt.anchoredPosition = {-70, -180};
    rt.sizeDelta = {96, 96};
    auto& disc = b.addComponent<sw::Image>();
    disc.sprite = sw::SpriteFactory::circle();
    auto& button = b.addComponent<sw::Button>();
    button.normalColor = kSlate;
    button.pressedColor = kHeld;
    sw::GameObject& ring = scene.createObject("Ring", &b);
    ring.addComponent<sw::RectTransform>().stretchToParent();
    auto& r = ring.addComponent<sw::Image>();
    r.sprite = sw::SpriteFactory::ring(0.06f);
    r.color = sw::Color(1, 1, 1, 0.55f);
    // The ring and the icon cover the disc, so both ignore touches and leave them to the button
    // beneath.
    r.raycastTarget = false;
    sw::GameObject& icon = scene.createObject("Icon", &b);
    auto& irt = icon.addComponent<sw::RectTransform>();
    irt.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    irt.sizeDelta = {54, 54};
    auto& image = icon.addComponent<sw::Image>();
    image.sprite = sw::SpriteFactory::restart();
    image.preserveAspect = true;
    image.raycastTarget = false;

    // The component is passed along as the listener's owner because the lambda holds only a plain
    // reference to it.
    button.onClick.addListener(recovery, [&recovery] {
        EventManager::ClickSoundEvent.raise();
        recovery.Recover();
    });
    recovery.button = &b;
    return b;
}

}  // namespace game
