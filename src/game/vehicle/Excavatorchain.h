#pragma once
// Moves the track texture with the machine: every frame the track material's offset along its
// length is the current speed of the body on the same object (not accumulated over time).

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace game {

class Excavatorchain : public sw::Component {
public:
    sw::MaterialPtr chainMaterial;  // the tracks' shared material

    void update() override;
};

}  // namespace game
