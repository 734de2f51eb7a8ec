#pragma once
// The excavator body's own tasks: driving into a parking zone (tag "parking") hides the zone
// and completes the level at once, whatever the task counters say; driving into water (tag
// "water") fails the level, once per water volume (it is retagged "Untagged").
//
// The machine's arm reaches 8 m ahead of it and its bucket's volume belongs to the same body,
// so a contact alone does not tell whether the machine itself is in the zone: it counts when
// the machine's footprint (its centre, give or take kFootprint) lies over the zone's volume,
// checked on every physics step while they touch.

#include "engine/core/Component.h"

namespace game {

class ExcavatorTasks : public sw::Component {
public:
    // Metres around the machine's centre that its tracks cover (about half its width).
    static constexpr float kFootprint = 1.5f;

    void onTriggerEnter(sw::Collider& other) override { check(other); }
    void onTriggerStay(sw::Collider& other) override { check(other); }

    // Whether the machine's footprint lies over the volume (in the volume's ground plane).
    bool bodyOver(const sw::Collider& volume) const;

private:
    void check(sw::Collider& other);
};

}  // namespace game
