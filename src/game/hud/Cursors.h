#pragma once
// Drops a marker where the player presses: each press of the primary pointer (mouse button 0,
// or a finger) makes one copy of PointofI at this object's position. The copies stay.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace game {

class Cursors : public sw::Component {
public:
    sw::Prefab PointofI;  // builds the marker; none: nothing is made
    // Whether a press may place a marker now (say, the pointer is over the ground); none: every
    // press does.
    std::function<bool()> canPlace;

    // Copies made so far (a press over a UI control makes none).
    int made() const { return made_; }

    void update() override;

private:
    int made_ = 0;
};

}  // namespace game
