/*
 * Finds body-paint parts by their material and points them at one shared skin material per
 * machine. The saved skins are applied once, in awake, after the first pass; start only repeats
 * the pass.
 */
#include "game/menus/MachineSkin.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/menus/ShopManager.h"
#include "game/menus/SkinPaints.h"
#include "game/scenes/MachineParts.h"

namespace game {

void MachineSkin::paintMachines(sw::GameObject& vehiclesParent) {
    vehiclesParent.addComponent<MachineSkin>();
}

bool MachineSkin::isBodyPaint(const sw::Material& m) {
    // Both must match: a material of the same name in another colour is left alone.
    return m.name == "machine paint" && m.color.packed() == MachineColours::yellow.packed();
}

void MachineSkin::awake() {
    repaint();
    ShopManager::applySavedSkins();
}

void MachineSkin::start() {
    repaint();
}

void MachineSkin::repaint() {
    for (int vehicle = 0; vehicle < 2; ++vehicle) {
        sw::GameObject* machine = gameObject().child(vehicle);
        // A missing machine is skipped, so the other one is still painted.
        if (!machine)
            continue;
        const sw::MaterialPtr& skin =
            vehicle == 0 ? SkinPaints::truckMaterial() : SkinPaints::excavatorMaterial();
        for (sw::MeshRenderer* r : machine->getComponentsInChildren<sw::MeshRenderer>(true))
            if (r->sharedMaterial() && isBodyPaint(*r->sharedMaterial()))
                r->setSharedMaterial(skin);
    }
}

}  // namespace game
