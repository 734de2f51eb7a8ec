#include "game/scenes/Machines.h"

#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/ExcavatorBuilder.h"

namespace game {

void Machines::build(sw::Scene& scene, sw::GameObject& parent) {
    // The vehicle index is the child index: 0 the dump truck, 1 the excavator.
    DumpTruckBuilder::build(scene, &parent);
    ExcavatorBuilder::build(scene, &parent);
}

}  // namespace game
