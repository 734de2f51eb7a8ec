/*
 * Builds the construction site: the terrain object first, then a "Site" object that parents the
 * fence, huts, frame building, stacks, crane, lights, trees, cones and pond. Each builder places
 * its pieces at fixed or seeded coordinates and takes their height from siteHeight, so props
 * follow the ground's formula and not the terrain copy made for this load. Large obstacles get
 * colliders while trim is drawn only, and the fence's collision is left to SiteBoundary.
 */
#include "game/scenes/SiteBuilder.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/render/TextureFactory.h"
#include "engine/terrain/Terrain.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/SiteBoundary.h"
#include "game/scenes/SiteLayout.h"
#include "game/scenes/SiteTerrain.h"
#include "game/tools/WaterMovement.h"

namespace game {
namespace {

using sw::Vector3;

Vector3 ground(float x, float z) {
    return {x, siteHeight(x, z), z};
}

void buildFence(sw::Scene& scene, sw::GameObject& parent) {
    const SiteRect& c = SiteLayout::compound;
    auto panelMat = SceneKit::colour(Palette::steel);
    auto postMat = SceneKit::colour(Palette::trim);
    const float seg = 8.0f, h = 2.0f;
    // Lays panels along one side from corner a in direction dir. The yaw has to agree with dir,
    // because a panel's long side runs along x until it is turned: 0 for the sides along x, 90 for
    // those along z.
    auto side = [&](Vector3 a, Vector3 dir, float length, float yaw, bool gate) {
        // Only whole panels are laid; a remainder shorter than 8 stays open in the drawing.
        int n = static_cast<int>(length / seg);
        for (int i = 0; i < n; ++i) {
            Vector3 mid = a + dir * (seg * (i + 0.5f));
            // The test uses the panel's middle, and skipping the panel skips its post too. A panel
            // whose middle lies outside the gate is drawn whole even if its end reaches in.
            if (gate && std::fabs(mid.x - SiteLayout::gateX) < SiteLayout::gateHalfWidth)
                continue;
            Vector3 base = ground(mid.x, mid.z);
            // Drawn only: the site's boundary gives the fence a collider thick enough to stop a
            // machine at speed.
            SceneKit::box(scene, &parent, "FencePanel", base, {seg, h, 0.08f}, panelMat, Solid::No,
                          yaw);
            Vector3 p = a + dir * (seg * i);
            SceneKit::box(scene, &parent, "FencePost", ground(p.x, p.z), {0.16f, h + 0.2f, 0.16f},
                          postMat, Solid::No);
        }
    };
    side({c.x0, 0, c.z0}, {1, 0, 0}, c.x1 - c.x0, 0, true);
    side({c.x0, 0, c.z1}, {1, 0, 0}, c.x1 - c.x0, 0, false);
    side({c.x0, 0, c.z0}, {0, 0, 1}, c.z1 - c.z0, 90, false);
    side({c.x1, 0, c.z0}, {0, 0, 1}, c.z1 - c.z0, 90, false);
    // Gate posts with a raised orange-and-white barrier arm.
    auto orange = SceneKit::colour(Palette::safetyOrange);
    for (float s : {-1.0f, 1.0f}) {
        float x = SiteLayout::gateX + s * SiteLayout::gateHalfWidth;
        SceneKit::box(scene, &parent, "GatePost", ground(x, c.z0), {0.5f, 2.6f, 0.5f}, orange,
                      Solid::Yes);
    }
    // The box is 7 long and starts 2.4 above the ground, so its centre is at 5.9. The tilt set
    // below turns it about that centre, which means a new angle or length also shifts the lower
    // end.
    auto& arm = SceneKit::box(
        scene, &parent, "GateArm",
        ground(SiteLayout::gateX - SiteLayout::gateHalfWidth, c.z0) + Vector3{0, 2.4f, 0},
        {0.18f, 7.0f, 0.18f}, SceneKit::colour(Palette::white), Solid::No);
    arm.transform().setRotation(sw::Quaternion::Euler(0, 0, -20));
}

void buildHuts(sw::Scene& scene, sw::GameObject& parent) {
    const SiteRect& pad = SiteLayout::padHuts;
    auto wall = SceneKit::colour(Palette::hut);
    auto roof = SceneKit::colour(Palette::white);
    auto window = SceneKit::colour(sw::Color::hex(0x9CC7E6));
    for (int i = 0; i < 3; ++i) {
        // Centres are 11 apart and huts 7 wide, which leaves gaps of 4.
        float x = pad.x0 + 5.0f + i * 11.0f;
        float z = pad.z0 + 4.0f;
        Vector3 b = ground(x, z);
        SceneKit::box(scene, &parent, "SiteHut", b, {7.0f, 2.8f, 2.6f}, wall, Solid::Yes);
        SceneKit::box(scene, &parent, "HutRoof", b + Vector3{0, 2.8f, 0}, {7.3f, 0.15f, 2.9f}, roof,
                      Solid::No);
        // The wall's face is 1.3 from the hut's centre. At 1.31 the thin pane pokes out by 0.03,
        // enough to avoid lying in the same plane as the wall.
        SceneKit::box(scene, &parent, "HutWindow", b + Vector3{0, 1.2f, 1.31f}, {4.0f, 0.9f, 0.04f},
                      window, Solid::No);
    }
}

void buildFrameBuilding(sw::Scene& scene, sw::GameObject& parent) {
    // A half-built concrete frame: columns on a grid and two floor slabs, the top one unfinished.
    auto concrete = SceneKit::colour(Palette::concrete);
    auto rebar = SceneKit::colour(sw::Color::hex(0x8A4B2A));
    const float x0 = 118, z0 = 146, dx = 6.5f, dz = 6.5f;
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k) {
            Vector3 b = ground(x0 + i * dx, z0 + k * dz);
            // Only the two columns with k = 2 and i = 2 or 3 are short; they end at 3.5 with rebar
            // showing, in the corner the upper slab does not reach.
            bool tall = k < 2 || i < 2;
            SceneKit::box(scene, &parent, "Column", b, {0.6f, tall ? 7.0f : 3.5f, 0.6f}, concrete,
                          Solid::Yes);
            if (!tall)
                SceneKit::box(scene, &parent, "Rebar", b + Vector3{0, 3.5f, 0}, {0.1f, 1.2f, 0.1f},
                              rebar, Solid::No);
        }
    // The lower slab is centred on the 4 by 3 grid and spans 3 * 6.5 + 1 = 20.5 by 14, half a unit
    // past the outer column centres. It starts at 3.3, so the short columns end inside it. Its
    // height comes from a single ground sample while each column takes its own, so the two fit
    // only where the ground is level.
    Vector3 c = ground(x0 + 1.5f * dx, z0 + dz);
    SceneKit::box(scene, &parent, "Slab", c + Vector3{0, 3.3f, 0}, {3 * dx + 1, 0.3f, 2 * dz + 1},
                  concrete, Solid::Yes);
    // Covers just the first two columns each way. It starts at 6.8, slightly below the tops of the
    // 7-high columns.
    SceneKit::box(scene, &parent, "Slab2",
                  ground(x0 + 0.5f * dx, z0 + 0.5f * dz) + Vector3{0, 6.8f, 0},
                  {dx + 1, 0.3f, dz + 1}, concrete, Solid::No);
}

void buildStacks(sw::Scene& scene, sw::GameObject& parent) {
    auto brick = SceneKit::colour(Palette::brick);
    auto timber = SceneKit::colour(Palette::timber);
    auto pipe = SceneKit::colour(Palette::steel);
    // Material stacks either side of the lane south of the stone yard.
    for (int i = 0; i < 3; ++i) {
        SceneKit::box(scene, &parent, "Pallet", ground(71.5f, 90.0f + i * 2.2f), {1.8f, 1.1f, 1.6f},
                      brick, Solid::Yes);
        SceneKit::box(scene, &parent, "Pallet", ground(93.0f, 90.0f + i * 2.2f), {1.8f, 1.3f, 1.6f},
                      i % 2 ? timber : brick, Solid::Yes);
    }
    for (int i = 0; i < 4; ++i) {
        auto& p = SceneKit::shape(
            scene, &parent, "Pipe", sw::MeshFactory::cylinder(0.35f, 6.0f, 14), pipe,
            ground(75.0f + i * 0.75f, 98.5f) + Vector3{0, 0.36f, 0}, {0, 0, 90});
        (void)p;
    }
    // The pipes come from shape and have no collider. This box supplies one, and its renderer is
    // switched off so that it blocks without being drawn.
    SceneKit::box(scene, &parent, "PipeBlock", ground(76.1f, 98.5f), {3.2f, 0.75f, 6.0f},
                  SceneKit::colour(sw::Color(0, 0, 0, 0)), Solid::Yes)
        .getComponent<sw::MeshRenderer>()
        ->setEnabled(false);
}

void buildCrane(sw::Scene& scene, sw::GameObject& parent) {
    auto yellow = SceneKit::colour(Palette::machineYellow);
    Vector3 b = ground(200.0f, 150.0f);
    SceneKit::box(scene, &parent, "CraneBase", b, {4, 1.2f, 4}, SceneKit::colour(Palette::concrete),
                  Solid::Yes);
    // Heights build on each other: the mast stands on the 1.2 base and is 34 high, so the jib
    // starts at 35.2. Change one and the jib, weight, cab and hook need to move with it.
    SceneKit::box(scene, &parent, "CraneMast", b + Vector3{0, 1.2f, 0}, {1.6f, 34, 1.6f}, yellow,
                  Solid::Yes);
    // The jib is 44 long and centred 12 to one side, so it reaches from -34 to +10 around the
    // mast. The counterweight hangs at +8 on the short arm and the hook line at -26 on the long
    // one.
    SceneKit::box(scene, &parent, "CraneJib", b + Vector3{-12, 35.2f, 0}, {44, 1.2f, 1.2f}, yellow,
                  Solid::No);
    SceneKit::box(scene, &parent, "CraneWeight", b + Vector3{8, 33.6f, 0}, {4, 1.8f, 2},
                  SceneKit::colour(Palette::concrete), Solid::No);
    SceneKit::box(scene, &parent, "CraneCab", b + Vector3{0, 33.0f, 1.4f}, {1.8f, 1.8f, 1.6f},
                  SceneKit::colour(Palette::trim), Solid::No);
    SceneKit::box(scene, &parent, "CraneHook", b + Vector3{-26, 22.0f, 0}, {0.06f, 13.0f, 0.06f},
                  SceneKit::colour(Palette::trim), Solid::No);
}

void buildFloodlights(sw::Scene& scene, sw::GameObject& parent) {
    const SiteRect& c = SiteLayout::compound;
    auto steel = SceneKit::colour(Palette::steel);
    auto lamp = SceneKit::colour(sw::Color::hex(0xFFF4C8));
    for (auto [x, z] : {std::pair{c.x0 + 3, c.z0 + 3},
                        {c.x1 - 3, c.z0 + 3},
                        {c.x0 + 3, c.z1 - 3},
                        {c.x1 - 3, c.z1 - 3}}) {
        sw::GameObject& tower = scene.createObject("FloodlightTower", &parent);
        tower.transform().setPosition(ground(x, z));
        // SceneKit::box takes world positions, so the ground height is passed again here and is
        // not added to the tower's own.
        SceneKit::box(scene, &tower, "Mast", ground(x, z), {0.35f, 12, 0.35f}, steel, Solid::Yes);
        // lookAt replaces the rotation box gave the lamps and turns them towards the middle of the
        // site.
        SceneKit::box(scene, &tower, "Lamps", ground(x, z) + Vector3{0, 11.6f, 0},
                      {2.2f, 1.0f, 0.4f}, lamp, Solid::No)
            .transform()
            .lookAt(ground(128, 128));
    }
}

void buildTrees(sw::Scene& scene, sw::GameObject& parent) {
    auto bark = SceneKit::colour(Palette::bark);
    auto leaf = SceneKit::colour(Palette::leaf);
    auto leafDark = SceneKit::colour(sw::Color::hex(0x3C6E33));
    auto leafMesh = sw::MeshFactory::sphere(1.0f, 12, 8);
    // The seed is fixed, so the trees stand in the same places on every load. Each accepted tree
    // uses four draws and each rejected spot two; adding or reordering a draw moves the trees that
    // follow.
    uint32_t seed = 7;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, and dividing by 2^24 gives a value from 0 to just
        // under 1 that a float holds exactly.
        return (seed >> 8) / 16777216.0f;
    };
    int placed = 0;
    // Rejected spots count as tries, so the loop ends after 400 even if fewer than 60 trees found
    // room.
    for (int tries = 0; tries < 400 && placed < 60; ++tries) {
        float x = 8 + rnd() * 240, z = 8 + rnd() * 240;
        const SiteRect& c = SiteLayout::compound;
        // Keeps trees 10 clear of the compound on all sides, and therefore out of its inside as
        // well.
        bool nearFence = x > c.x0 - 10 && x < c.x1 + 10 && z > c.z0 - 10 && z < c.z1 + 10;
        bool onRoad = SiteLayout::gateRoad.contains(x, z) || (std::fabs(x - 128) < 12 && z < 64);
        if (nearFence || onRoad)
            continue;
        float h = 3.5f + rnd() * 3.0f;
        Vector3 b = ground(x, z);
        SceneKit::cylinder(scene, &parent, "TreeTrunk", b, 0.22f, h * 0.55f, bark, Solid::Yes);
        float r = 1.4f + rnd() * 1.2f;
        // The crown is a unit sphere scaled to r, and 1.25 r vertically. With h = 4 and r = 2 the
        // trunk ends at 2.2 and the crown, centred at 3.6, reaches down to 1.1, so the trunk's top
        // is always hidden inside it. Only the trunk has a collider.
        auto& crown =
            SceneKit::shape(scene, &parent, "TreeCrown", leafMesh, placed % 3 ? leaf : leafDark,
                            b + Vector3{0, h * 0.55f + r * 0.7f, 0});
        crown.transform().setLocalScale({r, r * 1.25f, r});
        ++placed;
    }
}

void buildCones(sw::Scene& scene, sw::GameObject& parent) {
    auto orange = SceneKit::colour(Palette::safetyOrange);
    auto cone = sw::MeshFactory::cylinder(0.22f, 0.7f, 10);
    for (int i = 0; i < 7; ++i) {
        for (float side : {-7.0f, 7.0f}) {
            // Seven pairs, 7 to either side of the gate's centre line, run from z = 70 to z = 106.
            // Shape places a mesh by its centre, hence the lift of half the 0.7 height.
            Vector3 p = ground(SiteLayout::gateX + side, 70.0f + i * 6.0f);
            SceneKit::shape(scene, &parent, "Cone", cone, orange, p + Vector3{0, 0.35f, 0});
        }
    }
}

void buildPond(sw::Scene& scene, sw::GameObject& parent) {
    const SiteCircle& p = SiteLayout::pond;
    // The water is level, so its height comes from the site's base ground level and not from the
    // terrain sampled at the pond.
    float surface = SiteLayout::ground - SiteLayout::waterLevelBelowGround;
    auto water = SceneKit::textured("water", sw::Color(0.55f, 0.85f, 0.82f, 0.85f),
                                    sw::TextureFactory::water());
    water->setTransparent(true);
    water->specular = 0.6f;
    sw::GameObject& w = SceneKit::shape(scene, &parent, "Water",
                                        sw::MeshFactory::plane(2.4f * p.radius, 2.4f * p.radius, 8),
                                        water, {p.x, surface, p.z});
    w.getComponent<sw::MeshRenderer>()->castShadows = false;
    // The component gets the very material the plane draws with, so what it changes there shows on
    // the water.
    w.addComponent<WaterMovement>().water = water;
    // The hazard: a trigger just under the surface, so a machine that drives in touches it.
    sw::GameObject& vol = scene.createObject("WaterVolume", &parent);
    vol.setTag("water");
    // The box is 0.8 high and centred 0.6 below the surface, so it spans from 0.2 to 1.0 under the
    // water. A machine at the edge that stays above that does not set it off.
    vol.transform().setPosition({p.x, surface - 0.6f, p.z});
    auto& trigger =
        vol.addComponent<sw::BoxCollider>(Vector3{1.6f * p.radius, 0.8f, 1.6f * p.radius});
    // As a trigger it reports contact without holding machines up on an invisible block.
    trigger.setIsTrigger(true);
}

}  // namespace

// The static is filled on the first call only, which makes the first load the slow one. Callers
// must get the copy: handing out the pristine data would carry one load's changes to the ground
// into the next.
std::shared_ptr<sw::TerrainData> SiteBuilder::freshTerrain() {
    // Generating 513^2 samples takes a moment; keep the pristine site and copy it per load.
    static std::shared_ptr<sw::TerrainData> pristine = SiteTerrain::generate();
    return std::make_shared<sw::TerrainData>(*pristine);
}

sw::GameObject& SiteBuilder::build(sw::Scene& scene) {
    sw::GameObject& terrain = scene.createObject("Terrain");
    terrain.setTag("terrain");
    // Terrain, collider and renderer share this one copy, so what is drawn and what machines stand
    // on come from the same heights.
    auto data = freshTerrain();
    terrain.addComponent<sw::Terrain>(data);
    terrain.addComponent<sw::TerrainCollider>(data);
    terrain.addComponent<sw::TerrainRenderer>(data);

    sw::GameObject& site = scene.createObject("Site");
    buildFence(scene, site);
    buildHuts(scene, site);
    buildFrameBuilding(scene, site);
    buildStacks(scene, site);
    buildCrane(scene, site);
    buildFloodlights(scene, site);
    buildTrees(scene, site);
    buildCones(scene, site);
    buildPond(scene, site);
    SiteBoundary::build(scene, site);
    // The terrain is returned, not the "Site" object that holds the props.
    return terrain;
}

}  // namespace game
