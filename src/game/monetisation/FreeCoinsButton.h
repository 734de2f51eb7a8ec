#pragma once
// A free-coins offer for a menu or the HUD: the player's money read-out with a coin, and beside
// it a countdown coin button (its text shows the cool-down or "就绪", the coin under it pulses
// while the offer is ready). Both are lent to AdsManager's display slots, which drive them.
//
//   <name>            the countdown entry (slot addMoneyGG1[index])
//     Time            child 0: the countdown text
//     Button          child 1: the coin button with its animator; a click asks for the video
//   <name>Money       the money read-out (slot moneyTexts[moneyIndex])

#include <string>

#include "engine/core/Vector.h"

namespace sw {
class GameObject;
class Scene;
}  // namespace sw

namespace game {

class FreeCoinsButton {
public:
    // Builds both under `parent` (a canvas object), anchored at `anchor` with the button's
    // centre at `position`; the read-out sits to the button's left. Returns the entry.
    static sw::GameObject& build(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                                 sw::Vector2 anchor, sw::Vector2 position, int index = 0,
                                 int moneyIndex = 0);
};

}  // namespace game
