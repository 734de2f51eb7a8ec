#include "game/menus/MachineSkin.h"

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/menus/ShopManager.h"
#include "game/menus/SkinPaints.h"
#include "game/scenes/MachineParts.h"

namespace game {

void MachineSkin::paintMachines(sw::GameObject& vehiclesParent) {
    for (int i = 0; i < 2; ++i)
        if (sw::GameObject* machine = vehiclesParent.child(i))
            machine->addComponent<MachineSkin>().vehicle = i;
}

bool MachineSkin::isBodyPaint(const sw::Material& m) {
    return m.name == "machine paint" && m.color.packed() == MachineColours::yellow.packed();
}

void MachineSkin::start() {
    const sw::MaterialPtr& skin =
        vehicle == 0 ? SkinPaints::truckMaterial() : SkinPaints::excavatorMaterial();
    repainted_ = 0;
    for (sw::MeshRenderer* r : gameObject().getComponentsInChildren<sw::MeshRenderer>(true)) {
        if (r->sharedMaterial() && isBodyPaint(*r->sharedMaterial())) {
            r->setSharedMaterial(skin);
            ++repainted_;
        }
    }
    if (repainted_ == 0)
        sw::Log::warning("skin: ", gameObject().name(), " has no body paint to repaint");
    ShopManager::applySavedSkins();
}

}  // namespace game
