#include "game/scenes/Machines.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/scenes/SceneKit.h"

namespace game {

// Interim bodies until the driving machines are built: a truck-sized and an excavator-sized
// box that the level set-up can place, activate and freeze.
void Machines::build(sw::Scene& scene, sw::GameObject& parent) {
    struct Spec {
        const char* name;
        sw::Vector3 size;
        float mass;
    } specs[] = {{"DumpTruck", {2.5f, 3.2f, 8.0f}, 12000.0f},
                 {"Excavator", {3.0f, 3.0f, 4.5f}, 20000.0f}};
    for (const Spec& s : specs) {
        sw::GameObject& v = scene.createObject(s.name, &parent);
        v.addComponent<sw::MeshRenderer>(sw::MeshFactory::box(s.size),
                                         SceneKit::colour(Palette::machineYellow));
        v.addComponent<sw::BoxCollider>(s.size, sw::Vector3{0, 0, 0});
        v.addComponent<sw::RigidBody>().setMass(s.mass);
    }
}

}  // namespace game
