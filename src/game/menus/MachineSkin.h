#pragma once
// Puts the shop's paint on a machine in the gameplay scene: when the scene starts, every part of
// the machine drawn with the factory body paint (the yellow "machine paint" material) is drawn
// with that machine's skin material instead, and the skin in use from the saved selection is
// applied to it. Trim, glass, tyres and lamps keep their own materials.

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

class MachineSkin : public sw::Component {
public:
    // 0 the dump truck, 1 the excavator (the vehicle index).
    int vehicle = 0;

    // Adds a MachineSkin to each machine under the vehicles' parent (child 0 the truck, child 1
    // the excavator).
    static void paintMachines(sw::GameObject& vehiclesParent);
    // Name and colour of the material that marks a machine's body paint.
    static bool isBodyPaint(const sw::Material& material);

    void start() override;
    // Parts repainted by the last start (tests, diagnostics).
    int repaintedParts() const { return repainted_; }

private:
    int repainted_ = 0;
};

}  // namespace game
