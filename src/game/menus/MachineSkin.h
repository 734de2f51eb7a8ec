#pragma once
// Puts the shop's paint on the machines in the gameplay scene: every part of a machine drawn
// with the factory body paint (the yellow "machine paint" material) is drawn with that
// machine's skin material instead, and the skin in use from the saved selection is applied to
// it. Trim, glass, tyres and lamps keep their own materials. It sits on the vehicles' parent
// (child 0 the dump truck, child 1 the excavator), which stays active while a machine waits
// switched off, and repaints when it wakes and again when it starts, so parts that other
// components add while waking are painted too.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

class MachineSkin : public sw::Component {
public:
    // Adds a MachineSkin to the vehicles' parent.
    static void paintMachines(sw::GameObject& vehiclesParent);
    // Name and colour of the material that marks a machine's body paint.
    static bool isBodyPaint(const sw::Material& material);

    void awake() override;
    void start() override;

private:
    void repaint();
};

}  // namespace game
