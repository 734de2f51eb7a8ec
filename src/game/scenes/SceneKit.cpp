/*
 * Turns shape requests into scene objects with a mesh, a material and, for boxes and cylinders, an
 * optional box collider. Materials come from two caches that hold weak pointers, so a material
 * lives only as long as something uses it and is made anew after that.
 */
#include "game/scenes/SceneKit.h"

#include <map>

#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"

namespace game {
namespace {}  // namespace

// Callers with the same packed colour get the same object, so changing a property on the result
// changes it for all of them. A missing or expired entry locks to null and is replaced.
sw::MaterialPtr SceneKit::colour(sw::Color c) {
    static std::map<uint32_t, std::weak_ptr<sw::Material>> cache;
    uint32_t key = c.packed();
    if (auto m = cache[key].lock())
        return m;
    auto m = std::make_shared<sw::Material>(c);
    cache[key] = m;
    return m;
}

// The key alone decides a match: while a material with that key is alive, the tint and texture of
// later calls are ignored. Use a different key for a different look.
sw::MaterialPtr SceneKit::textured(const std::string& key, sw::Color tint, sw::TexturePtr texture) {
    static std::map<std::string, std::weak_ptr<sw::Material>> cache;
    if (auto m = cache[key].lock())
        return m;
    auto m = std::make_shared<sw::Material>(tint, key);
    m->mainTexture = std::move(texture);
    cache[key] = m;
    return m;
}

// Position and yaw are set in world space even when there is a parent. The mesh is centred on its
// object, hence the half-height lift: a box 2 high on a base at height 5 gets its centre at 6.
sw::GameObject& SceneKit::box(sw::Scene& scene, sw::GameObject* parent, std::string name,
                              sw::Vector3 base, sw::Vector3 size, sw::MaterialPtr material,
                              Solid solid, float yawDegrees) {
    sw::GameObject& g = scene.createObject(std::move(name), parent);
    g.transform().setPosition(base + sw::Vector3{0, size.y * 0.5f, 0});
    g.transform().setRotation(sw::Quaternion::Euler(0, yawDegrees, 0));
    g.addComponent<sw::MeshRenderer>(sw::MeshFactory::box(size), std::move(material));
    if (solid == Solid::Yes)
        g.addComponent<sw::BoxCollider>(size);
    return g;
}

// The collider is slightly narrower than the post: a radius of 0.22 gives a box 0.352 wide against
// a diameter of 0.44.
sw::GameObject& SceneKit::cylinder(sw::Scene& scene, sw::GameObject* parent, std::string name,
                                   sw::Vector3 base, float radius, float height,
                                   sw::MaterialPtr material, Solid solid) {
    sw::GameObject& g = scene.createObject(std::move(name), parent);
    g.transform().setPosition(base + sw::Vector3{0, height * 0.5f, 0});
    g.addComponent<sw::MeshRenderer>(sw::MeshFactory::cylinder(radius, height, 16),
                                     std::move(material));
    // A box is a fine stand-in for a post's collision shape and cheaper than a cylinder.
    if (solid == Solid::Yes)
        g.addComponent<sw::BoxCollider>(sw::Vector3{radius * 1.6f, height, radius * 1.6f});
    return g;
}

sw::GameObject& SceneKit::shape(sw::Scene& scene, sw::GameObject* parent, std::string name,
                                sw::MeshPtr mesh, sw::MaterialPtr material,
                                sw::Vector3 localPosition, sw::Vector3 localEuler) {
    sw::GameObject& g = scene.createObject(std::move(name), parent);
    g.transform().setLocalPosition(localPosition);
    g.transform().setLocalEulerAngles(localEuler);
    g.addComponent<sw::MeshRenderer>(std::move(mesh), std::move(material));
    return g;
}

}  // namespace game
