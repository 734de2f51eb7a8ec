/*
 * Polls the bed's tilt and, at the release angle, hands the load's child objects over to physics,
 * then deactivates its own object.
 */
#include "game/tools/StonesLoad.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void StonesLoad::update() {
    const sw::GameObject* b = bed.get();
    if (!b)
        return;
    float tilt = b->transform().localEulerAngles().x;
    // A tilt of -2 reads as 358 and would otherwise release the load at once.
    if (tilt > 180.0f)
        tilt -= 360.0f;
    if (tilt >= releaseAngle)
        release();
}

int StonesLoad::release() {
    // The loop works on its own copy of the list, because detaching a stone changes the children
    // of this transform.
    std::vector<sw::Transform*> stones = transform().children();
    for (sw::Transform* t : stones) {
        sw::GameObject& stone = t->gameObject();
        // Out of the truck's hierarchy (world pose kept), so it is no longer part of its body.
        t->setParent(nullptr, true);
        stone.setName("LooseStone");
        // Used for a stone without a mesh; otherwise the mesh bounds give the box.
        sw::Vector3 size{0.6f, 0.45f, 0.55f};
        if (auto* r = stone.getComponent<sw::MeshRenderer>(); r && r->mesh) {
            sw::Bounds bounds = r->mesh->bounds();
            size = bounds.max - bounds.min;
        }
        stone.addComponent<sw::BoxCollider>(size);
        stone.addComponent<sw::RigidBody>().setMass(stoneMass);
    }
    gameObject().setActive(false);
    return static_cast<int>(stones.size());
}

}  // namespace game
