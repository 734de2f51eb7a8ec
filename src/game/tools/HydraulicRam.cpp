/*
 * Solves a cylinder's pose from the world positions of two pins, setting the ram's own transform
 * first, then its parts along local y.
 */
#include "game/tools/HydraulicRam.h"

#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"

namespace game {

void HydraulicRam::follow() {
    sw::GameObject* a = from.get();
    sw::GameObject* b = to.get();
    if (!a || !b)
        return;
    sw::Vector3 pa = a->transform().position(), pb = b->transform().position();
    sw::Vector3 d = pb - pa;
    float length = d.magnitude();
    // Coinciding pins give no direction to normalise, so the last pose stays.
    if (length < 1e-4f)
        return;
    transform().setPosition(pa);
    transform().setRotation(sw::Quaternion::FromToRotation(sw::Vector3::up(), d / length));
    if (sw::GameObject* g = barrel.get())
        g->transform().setLocalPosition({0, barrelLength * 0.5f, 0});
    // Length 3 and rodLength 2 centre it at y 2.
    if (sw::GameObject* g = rod.get())
        g->transform().setLocalPosition({0, length - rodLength * 0.5f, 0});
}

}  // namespace game
