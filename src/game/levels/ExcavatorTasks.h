#pragma once
// The excavator body's own tasks: driving into a parking zone (tag "parking") hides the zone
// and completes the level at once, whatever the task counters say; driving into water (tag
// "water") fails the level, once per water volume (it is retagged "Untagged").

#include "engine/core/Component.h"

namespace game {

class ExcavatorTasks : public sw::Component {
public:
    void onTriggerEnter(sw::Collider& other) override;
};

}  // namespace game
