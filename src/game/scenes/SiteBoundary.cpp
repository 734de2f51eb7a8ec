#include "game/scenes/SiteBoundary.h"

#include "engine/physics/BoxCollider.h"
#include "game/scenes/SiteLayout.h"

namespace game {

namespace {

using sw::Vector3;

// Fence walls: thick enough that a machine moving at its top speed (0.3 m per physics step)
// cannot pass through between two steps, and high enough that a machine leaving the raised
// platform beside the east fence cannot jump it.
constexpr float kFenceThickness = 1.0f, kFenceHeight = 7.0f;
constexpr float kBorderThickness = 6.0f;

void wall(sw::Scene& scene, sw::GameObject& parent, const char* name, Vector3 centre,
          Vector3 size) {
    sw::GameObject& w = scene.createObject(name, &parent);
    w.transform().setPosition(centre);
    w.addComponent<sw::BoxCollider>(size);
}

}  // namespace

void SiteBoundary::build(sw::Scene& scene, sw::GameObject& parent) {
    const SiteRect& c = SiteLayout::compound;
    const float g = SiteLayout::ground;
    // The walls reach a metre into the ground so that nothing slips under them.
    const float y = g - 1.0f + kFenceHeight / 2, h = kFenceHeight + 1.0f;
    const float t = kFenceThickness;
    const float gate0 = SiteLayout::gateX - SiteLayout::gateHalfWidth;
    const float gate1 = SiteLayout::gateX + SiteLayout::gateHalfWidth;
    wall(scene, parent, "FenceWallSW", {(c.x0 + gate0) / 2, y, c.z0}, {gate0 - c.x0, h, t});
    wall(scene, parent, "FenceWallSE", {(gate1 + c.x1) / 2, y, c.z0}, {c.x1 - gate1, h, t});
    wall(scene, parent, "FenceWallN", {(c.x0 + c.x1) / 2, y, c.z1}, {c.x1 - c.x0 + t, h, t});
    wall(scene, parent, "FenceWallW", {c.x0, y, (c.z0 + c.z1) / 2}, {t, h, c.z1 - c.z0 + t});
    wall(scene, parent, "FenceWallE", {c.x1, y, (c.z0 + c.z1) / 2}, {t, h, c.z1 - c.z0 + t});

    // Just outside the terrain, from below its base to well above its highest ground.
    const Vector3 s = SiteLayout::terrainSize;
    const float H = SiteLayout::borderWallHeight + s.y, wy = H / 2 - 5.0f;
    const float b = kBorderThickness;
    wall(scene, parent, "BorderWallW", {-b / 2, wy, s.z / 2}, {b, H, s.z + 2 * b});
    wall(scene, parent, "BorderWallE", {s.x + b / 2, wy, s.z / 2}, {b, H, s.z + 2 * b});
    wall(scene, parent, "BorderWallS", {s.x / 2, wy, -b / 2}, {s.x + 2 * b, H, b});
    wall(scene, parent, "BorderWallN", {s.x / 2, wy, s.z + b / 2}, {s.x + 2 * b, H, b});
}

}  // namespace game
