#include "game/tools/SandSpill.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void SandSpill::lateUpdate() {
    sw::GameObject* heap = sand.get();
    sw::GameObject* effect = pour.get();
    if (!heap)
        return;
    const float y = heap->activeSelf() ? heap->transform().localScale().y : 0.0f;
    const float lost = lastY_ - y;
    lastY_ = y;
    if (!(lost > 0.0f) || !effect || !effect->activeInHierarchy())
        return;  // only what leaves the bed while it pours lands behind it
    poured_ += lost / fullLoad;
    if (!pile_.get()) {
        // On the ground (the truck's origin is on it) behind the tail, where the sand falls.
        sw::Transform& truck = transform();
        sw::Vector3 tail = effect->transform().position();
        sw::Vector3 back = truck.forward() * -1.0f;
        sw::Vector3 at = tail + back * behindTail;
        at.y = truck.position().y;
        sw::GameObject& p = gameObject().scene().createObject("PouredSand");
        p.transform().setPosition(at);
        p.transform().setRotation(truck.rotation());
        p.addComponent<sw::MeshRenderer>(pileMesh, pileMaterial);
        pile_ = &p;
    }
    // A pile's height and spread both grow with what lies in it (a cube root of the volume).
    float s = std::cbrt(std::min(poured_, 3.0f));
    pile_.get()->transform().setLocalScale({s, s * 0.8f, s * 0.6f});
}

}  // namespace game
