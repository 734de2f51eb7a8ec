#pragma once
// Makes a water surface look as if it flows: its material's main texture slides sideways by
// 0.01 every 0.03 s of game time, from the component's start on. On scaled time, so the water
// stands still while the game is paused or a level has ended. The offset grows without bound;
// the texture repeats, so only its fractional part shows.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

class WaterMovement : public sw::Component {
public:
    static constexpr float kStep = 0.01f;    // texture lengths per move
    static constexpr float kPeriod = 0.03f;  // seconds of game time between moves

    sw::MaterialPtr water;  // the water surface's material

    void awake() override;
    void start() override;

    void Move();
};

}  // namespace game
