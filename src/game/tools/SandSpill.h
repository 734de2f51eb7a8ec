#pragma once
// Where the sand goes: while the bed pours, the heap it loses builds a pile on the ground
// behind the truck's tail, so a tipped load lies where it was tipped. Looks only; the tasks
// count from the bed's own emptying.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace game {

class SandSpill : public sw::Component {
public:
    sw::Ref<sw::GameObject> sand;  // the bed's sand heap (its y scale is the load)
    sw::Ref<sw::GameObject> pour;  // the pouring effect at the tail, shown while pouring
    sw::MeshPtr pileMesh;          // the pile's shape at full size (base at its origin)
    sw::MaterialPtr pileMaterial;  // sand
    float behindTail = 1.4f;       // m from the tail to the pile's middle
    float fullLoad = 0.71f;        // y scale one full pour takes off the heap

    void lateUpdate() override;

    // The pile on the ground, once sand has poured; null before.
    sw::GameObject* pile() const { return pile_.get(); }
    // Loads poured so far (1 for one full pour).
    float poured() const { return poured_; }

private:
    sw::Ref<sw::GameObject> pile_;
    float lastY_ = -1.0f;
    float poured_ = 0.0f;
};

}  // namespace game
