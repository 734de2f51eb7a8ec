/*
 * Assembles the money read-out and the countdown coin button from plain objects, then attaches an
 * AdsSlot to each so that AdsManager fills in the texts and switches the button. No click handler
 * is added here, because the manager installs its own.
 */
#include "game/monetisation/FreeCoinsButton.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdsSlot.h"

namespace game {
namespace {

// A slow pulse of the coin while the offer is ready.
std::shared_ptr<const sw::AnimatorController> pulse() {
    // Built on first use and shared by every button; each Animator is given the same controller.
    static std::shared_ptr<const sw::AnimatorController> controller = [] {
        auto clip = std::make_shared<sw::AnimationClip>("Pulse", 1.2f, sw::WrapMode::Loop);
        // Grows to 1.12 at 0.6 seconds and is back at 1 at 1.2, so the loop has no jump.
        clip->localScale("", {{0.0f, {1, 1, 1}}, {0.6f, {1.12f, 1.12f, 1}}, {1.2f, {1, 1, 1}}});
        auto c = std::make_shared<sw::AnimatorController>();
        c->addLayer("Base").addState("Pulse", clip);
        return c;
    }();
    return controller;
}

sw::RectTransform& place(sw::GameObject& g, sw::Vector2 anchor, sw::Vector2 pos, sw::Vector2 size) {
    auto& rt = sw::RectTransform::of(g);
    // Both anchors at one point make sizeDelta the real size instead of a stretch.
    rt.setAnchors(anchor, anchor);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

}  // namespace

sw::GameObject& FreeCoinsButton::build(sw::Scene& scene, sw::GameObject& parent,
                                       const std::string& name, sw::Vector2 anchor,
                                       sw::Vector2 position, int index, int moneyIndex) {
    // The money read-out: a slate plate with a coin and the amount.
    sw::GameObject& money = scene.createObject(name + "Money", &parent);
    // The plate spans -310 to -90 from position and the entry starts at -75, which leaves a gap of
    // 15.
    place(money, anchor, position + sw::Vector2{-200, 0}, {220, 64});
    auto& plate = money.addComponent<sw::Image>();
    plate.sprite = sw::SpriteFactory::roundedPanel(18);
    plate.type = sw::Image::Type::Sliced;
    // Keeps the decoration from catching clicks.
    plate.raycastTarget = false;
    plate.setTint(sw::Color::hex(0x1E2A36, 0.85f));
    sw::GameObject& coin = scene.createObject("Coin", &money);
    place(coin, {0, 0.5f}, {34, 0}, {44, 44});
    auto& coinImage = coin.addComponent<sw::Image>();
    coinImage.sprite = sw::SpriteFactory::coin();
    coinImage.raycastTarget = false;
    sw::GameObject& amount = scene.createObject("Amount", &money);
    place(amount, {0.5f, 0.5f}, {26, 0}, {150, 56});
    auto& amountText = amount.addComponent<sw::Text>();
    amountText.fontSize = 32;
    amountText.alignment = sw::TextAnchor::MiddleLeft;
    amountText.setTint(sw::Color::white());
    // Added after the Text, which AdsSlot looks up when it lends.
    amount.addComponent<AdsSlot>(AdsSlot::Kind::MoneyText, moneyIndex);

    // The countdown entry: text above, coin button below.
    sw::GameObject& entry = scene.createObject(name, &parent);
    place(entry, anchor, position, {150, 120});
    // Must be created before the button: updateCountdownButton finds the text as child 0 and the
    // button as child 1.
    sw::GameObject& time = scene.createObject("Time", &entry);
    place(time, {0.5f, 1.0f}, {0, -16}, {150, 32});
    auto& timeText = time.addComponent<sw::Text>();
    timeText.fontSize = 24;
    timeText.alignment = sw::TextAnchor::MiddleCenter;
    timeText.setTint(sw::Color::hex(0xF2B705));
    sw::GameObject& button = scene.createObject("Button", &entry);
    place(button, {0.5f, 0.0f}, {0, 42}, {80, 80});
    auto& image = button.addComponent<sw::Image>();
    image.sprite = sw::SpriteFactory::coin();
    auto& b = button.addComponent<sw::Button>();
    // Seen during the cool-down, when the manager makes the button non-interactable.
    b.disabledColor = sw::Color(0.55f, 0.55f, 0.55f, 0.7f);
    auto& animator = button.addComponent<sw::Animator>(pulse());
    // Keeps the pulse going while the time scale is 0.
    animator.setUpdateMode(sw::AnimatorUpdateMode::UnscaledTime);
    // Comes last, when both children are in place.
    entry.addComponent<AdsSlot>(AdsSlot::Kind::CountdownCoinButton, index);
    return entry;
}

}  // namespace game
