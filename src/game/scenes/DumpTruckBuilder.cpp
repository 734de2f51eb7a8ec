#include "game/scenes/DumpTruckBuilder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureFactory.h"
#include "game/core/PhysicsLayers.h"
#include "game/levels/DumperTruckTasks.h"
#include "game/scenes/DumpBedTuning.h"
#include "game/scenes/MachineParts.h"
#include "game/scenes/MachineTuning.h"
#include "game/tools/DumpBedLinkage.h"
#include "game/tools/DumperToolWorking.h"
#include "game/tools/SandSpill.h"
#include "game/tools/StonesLoad.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CentreOfMass.h"

namespace game {

namespace {

using sw::Vector3;
using C = MachineColours;
using T = DumpTruckTuning;
using B = DumpBedTuning;

void buildCab(sw::Scene& s, sw::GameObject& root) {
    sw::GameObject& body = MachineParts::node(s, root, "Body", {});
    // Frame rails under everything.
    MachineParts::box(s, body, "Frame", {1.1f, 0.35f, 7.7f}, {0, 0.9f, 0.05f}, C::trim, false);
    // Cab: y 1.2..3.2, z 2.35..3.95.
    MachineParts::part(s, body, "Cab", sw::MeshFactory::roundedBox({2.4f, 2.0f, 1.6f}, 0.12f),
                       MachineParts::paint(C::yellow), {0, 2.2f, 3.15f});
    MachineParts::box(s, body, "Windscreen", {2.1f, 0.75f, 0.04f}, {0, 2.55f, 3.96f}, C::glass,
                      false);
    MachineParts::box(s, body, "WindowL", {0.04f, 0.7f, 1.0f}, {-1.21f, 2.55f, 3.2f}, C::glass,
                      false);
    MachineParts::box(s, body, "WindowR", {0.04f, 0.7f, 1.0f}, {1.21f, 2.55f, 3.2f}, C::glass,
                      false);
    MachineParts::box(s, body, "Grille", {1.6f, 0.6f, 0.05f}, {0, 1.6f, 3.97f}, C::trim, false);
    MachineParts::box(s, body, "Bumper", {2.5f, 0.3f, 0.25f}, {0, 0.85f, 3.87f}, C::trim, false);
    for (float x : {-0.95f, 0.95f}) {
        auto& lamp = MachineParts::box(s, body, x < 0 ? "HeadLampL" : "HeadLampR",
                                       {0.3f, 0.18f, 0.04f}, {x, 1.35f, 3.98f}, C::lamp, false);
        lamp.getComponent<sw::MeshRenderer>()->material().emission = C::lamp * 0.6f;
    }
    // Front mudguards over the steering wheels, fuel tank and the exhaust stack.
    for (float x : {-1.05f, 1.05f})
        MachineParts::box(s, body, x < 0 ? "GuardL" : "GuardR", {0.5f, 0.08f, 1.3f},
                          {x, 1.12f, 2.55f}, C::trim, false);
    MachineParts::part(s, body, "FuelTank", sw::MeshFactory::cylinder(0.3f, 1.0f, 16),
                       MachineParts::paint(C::steel), {-0.85f, 0.95f, 1.0f}, {90, 0, 0});
    MachineParts::part(s, body, "Stack", sw::MeshFactory::cylinder(0.08f, 1.6f, 10),
                       MachineParts::paint(C::trim), {0.95f, 2.6f, 2.25f});
}

// A heap of loose sand filling the bed at scale 1: a flat-topped mound over a rounded
// rectangle, meeting the floor at the walls, with a little unevenness so it reads as sand.
// Its base is at the object's origin, so scaling y flattens it onto the floor.
sw::MeshPtr sandHeapMesh(float width, float length, float height) {
    sw::MeshPtr m = sw::MeshFactory::plane(width, length, 24);
    for (sw::Vector3& p : m->positions()) {
        float u = std::fabs(2.0f * p.x / width), v = std::fabs(2.0f * p.z / length);
        float d = std::pow(std::pow(u, 4.0f) + std::pow(v, 4.0f), 0.25f);
        float mound = std::clamp(1.0f - std::pow(d, 2.4f), 0.0f, 1.0f);
        float ripple = 0.05f * std::sin(p.x * 5.1f + p.z * 2.3f) * std::sin(p.z * 3.7f - p.x);
        p.y = height * std::min(1.0f, 1.12f * mound) + ripple * mound + 0.02f;
    }
    m->recalculateNormals();
    m->markDirty();
    return m;
}

struct BedParts {
    sw::GameObject* bed;
    sw::GameObject* bar;
    sw::GameObject* sand;
    sw::GameObject* stones;
    sw::GameObject* upper;
    sw::GameObject* particles;
    sw::GameObject* tailgate;
    std::vector<sw::GameObject*> ramStages;
};

BedParts buildBed(sw::Scene& s, sw::GameObject& root) {
    const float L = T::bedLength, W = T::bedWidth, H = T::bedWallHeight;
    BedParts parts{};
    // Turned half round about y so that a positive angle about its x raises the front end;
    // the bed extends along its local -z (the truck's forward) from the hinge at the tail.
    sw::GameObject& bed =
        MachineParts::node(s, root, "dumperBack", {0, T::bedFloorY, T::bedHingeZ}, {0, 180, 0});
    parts.bed = &bed;
    MachineParts::box(s, bed, "BedFloor", {W + 0.2f, 0.12f, L}, {0, -0.06f, -L / 2}, C::yellow,
                      true);
    MachineParts::box(s, bed, "BedSideL", {0.1f, H, L}, {W / 2 + 0.05f, H / 2, -L / 2}, C::yellow,
                      true);
    MachineParts::box(s, bed, "BedSideR", {0.1f, H, L}, {-W / 2 - 0.05f, H / 2, -L / 2}, C::yellow,
                      true);
    MachineParts::box(s, bed, "BedFront", {W + 0.2f, H + 0.4f, 0.1f},
                      {0, (H + 0.4f) / 2, -L - 0.05f}, C::yellow, true);
    // Cab guard over the roof's rear edge, ribs along the sides and the rims.
    MachineParts::box(s, bed, "CabGuard", {W + 0.2f, 0.08f, 0.7f}, {0, H + 0.36f, -L - 0.4f},
                      C::yellow, false);
    for (int i = 0; i < 4; ++i) {
        float z = -0.6f - i * (L - 1.2f) / 3.0f;
        for (float side : {-1.0f, 1.0f})
            MachineParts::box(s, bed, "Rib", {0.08f, H, 0.12f}, {side * (W / 2 + 0.14f), H / 2, z},
                              C::trim, false);
    }
    MachineParts::box(s, bed, "RimL", {0.14f, 0.1f, L}, {W / 2 + 0.05f, H, -L / 2}, C::trim, false);
    MachineParts::box(s, bed, "RimR", {0.14f, 0.1f, L}, {-W / 2 - 0.05f, H, -L / 2}, C::trim,
                      false);
    // The tailgate hangs from a hinge at the rear top edge; as the bed tips it stays plumb, so
    // its foot swings clear of the floor and the load slides out under it.
    sw::GameObject& gate = MachineParts::node(s, bed, "Tailgate", {0, H, 0.06f});
    MachineParts::box(s, gate, "TailgatePanel", {W, H - 0.02f, 0.08f}, {0, -(H - 0.02f) / 2, 0},
                      C::yellow, true);
    MachineParts::box(s, gate, "TailgateBar", {W + 0.1f, 0.12f, 0.12f}, {0, -0.06f, 0.02f}, C::trim,
                      false);
    parts.tailgate = &gate;

    // The sand load. Its scale is the load: it grows in all three dimensions with each bucket
    // and flattens in y as it pours. It starts as a small pile so that three buckets fill it.
    sw::GameObject& sand = MachineParts::node(s, bed, "DumperSand", {0, 0, -L / 2});
    auto sandMaterial = std::make_shared<sw::Material>(sw::Color::white(), "truck sand");
    sandMaterial->mainTexture = sw::TextureFactory::sand();
    sandMaterial->mainTextureScale = {2.0f, 4.0f};
    MachineParts::part(s, sand, "SandHeap", sandHeapMesh(W - 0.06f, L - 0.12f, 1.0f), sandMaterial,
                       {0, 0, 0});
    sand.transform().setLocalScale(B::sandStartScale);
    sand.setActive(false);
    parts.sand = &sand;

    // The stones load: five stones resting on the floor; they ride as part of the truck
    // until the bed tips them out (StonesLoad).
    sw::GameObject& stones = MachineParts::node(s, bed, "DumperStones", {0, 0, -L / 2});
    struct Spot {
        Vector3 p;
        float yaw;
    } const spots[] = {{{-0.55f, 0, -1.7f}, 20},
                       {{0.5f, 0, -0.9f}, -35},
                       {{-0.35f, 0, 0.1f}, 60},
                       {{0.55f, 0, 0.9f}, 10},
                       {{-0.45f, 0, 1.75f}, -70}};
    auto stoneMesh = sw::MeshFactory::roundedBox(B::stoneSize, 0.15f, 3);
    int n = 0;
    for (const Spot& spot : spots) {
        sw::GameObject& stone = MachineParts::part(
            s, stones, "Stone" + std::to_string(n++), stoneMesh, MachineParts::paint(C::stone),
            spot.p + Vector3{0, B::stoneSize.y / 2 + 0.02f, 0}, {0, spot.yaw, 0});
        stone.setLayer(kStoneLayer);  // loose once tipped out: the bucket can carry it
    }
    stones.setActive(false);
    parts.stones = &stones;

    // Walls above the rim that keep dropped material in the bed: 0.6 m, so a stone dropped
    // from the excavator's bucket does not bounce out, while the bucket carrying it passes
    // over them (3.05 m above the ground).
    const float upperH = 0.6f;
    sw::GameObject& upper = MachineParts::node(s, bed, "UperCollider", {0, H, -L / 2});
    MachineParts::collider(s, upper, "UpperL", {0.1f, upperH, L}, {W / 2 + 0.05f, upperH / 2, 0});
    MachineParts::collider(s, upper, "UpperR", {0.1f, upperH, L}, {-W / 2 - 0.05f, upperH / 2, 0});
    MachineParts::collider(s, upper, "UpperFront", {W, upperH, 0.1f},
                           {0, upperH / 2, -L / 2 - 0.05f});
    MachineParts::collider(s, upper, "UpperTail", {W, upperH, 0.1f},
                           {0, upperH / 2, L / 2 + 0.05f});
    // Skirts round the bed's footprint from under its floor down to 0.3 m above the ground,
    // in the levels where the truck waits for the excavator: a stone pushed against the
    // truck's side meets the truck instead of sliding under its narrow chassis.
    const float skirtTop = -H - 0.05f, skirtBottom = 0.3f - T::bedFloorY - H;
    const float skirtH = skirtTop - skirtBottom, skirtY = (skirtTop + skirtBottom) / 2;
    MachineParts::collider(s, upper, "SkirtL", {0.1f, skirtH, L}, {W / 2 + 0.05f, skirtY, 0});
    MachineParts::collider(s, upper, "SkirtR", {0.1f, skirtH, L}, {-W / 2 - 0.05f, skirtY, 0});
    MachineParts::collider(s, upper, "SkirtTail", {W, skirtH, 0.1f}, {0, skirtY, L / 2 + 0.05f});
    upper.setActive(false);
    parts.upper = &upper;

    // The bed's volume, up to the top of the walls above the rim: a stone that comes to rest
    // on the others is still in it.
    sw::GameObject& trigger =
        MachineParts::node(s, bed, "dumpertrigger", {0, (H + upperH) / 2, -L / 2});
    trigger.setTag("dumpertrigger");
    trigger.addComponent<sw::BoxCollider>(Vector3{W - 0.2f, H + upperH, L - 0.2f})
        .setIsTrigger(true);

    // Sand pouring off the tail: a broad curtain leaving the floor's rear edge backwards and
    // falling; the emitter looks along the bed's local +z (the truck's rear), pitched down.
    sw::GameObject& pour =
        MachineParts::node(s, bed, "dumperParticles", {0, 0.15f, 0.2f}, {40, 0, 0});
    auto& ps = pour.addComponent<sw::ParticleSystem>();
    ps.startColor = C::sand;
    ps.startSpeed = 2.0f;
    ps.startSize = 0.45f;
    ps.startLifetime = 1.3f;
    ps.emissionRate = 260.0f;
    ps.coneAngle = 18.0f;
    ps.emitterRadius = 1.05f;
    ps.gravityModifier = 1.0f;
    ps.drag = 0.3f;
    ps.sizeOverLifetime = 2.2f;
    ps.endAlpha = 0.35f;
    pour.setActive(false);
    parts.particles = &pour;

    // Telescopic ram from the frame to the bed's underside: the bar lies forward at 0 and
    // stands at 90; its stages slide out to meet the floor (DumpBedLinkage).
    sw::GameObject& bar =
        MachineParts::node(s, root, "dumperBackBar", {0, 1.02f, -0.6f}, {0, 180, 0});
    parts.bar = &bar;
    const float stage = B::ramStageLength;
    MachineParts::part(s, bar, "RamBarrel", sw::MeshFactory::cylinder(0.13f, stage, 14),
                       MachineParts::paint(C::trim), {0, 0, -stage / 2}, {90, 0, 0});
    const float radii[] = {0.1f, 0.075f};
    const sw::Color colours[] = {C::steel, sw::Color::hex(0xB8C0C8)};
    for (int k = 0; k < 2; ++k) {
        sw::GameObject& st =
            MachineParts::node(s, bar, "RamStage" + std::to_string(k + 1), {0, 0, -stage / 2});
        MachineParts::part(s, st, "Tube", sw::MeshFactory::cylinder(radii[k], stage, 12),
                           MachineParts::paint(colours[k]), {}, {90, 0, 0});
        parts.ramStages.push_back(&st);
    }
    return parts;
}

void buildMarkers(sw::Scene& s, sw::GameObject& root) {
    sw::GameObject& campos = MachineParts::node(s, root, "campos", {});
    MachineParts::node(s, campos, "ChaseAnchor", T::chaseAnchor);
    MachineParts::node(s, campos, "CloseAnchor", T::closeAnchor);

    MachineParts::mapPoint(s, root);
}

}  // namespace

sw::GameObject& DumpTruckBuilder::build(sw::Scene& s, sw::GameObject* parent) {
    sw::GameObject& root = s.createObject("DumpTruck", parent);

    MachineParts::body(root, T::body);

    buildCab(s, root);
    sw::GameObject& colliders = MachineParts::node(s, root, "Colliders", {});
    MachineParts::collider(s, colliders, "ChassisCollider", {1.2f, 0.5f, 7.6f}, {0, 0.95f, 0});
    MachineParts::collider(s, colliders, "CabCollider", {2.4f, 2.0f, 1.6f}, {0, 2.2f, 3.15f});
    BedParts bed = buildBed(s, root);
    buildMarkers(s, root);

    auto& car = root.addComponent<CarController>();
    car.carOrWjj = 0;
    sw::GameObject& wheels = MachineParts::node(s, root, "Wheels", {});
    const char* axleNames[] = {"Front", "Middle", "Rear"};
    for (size_t i = 0; i < T::axles.size(); ++i) {
        const AxleTuning& a = T::axles[i];
        AxleInfo axle;
        axle.motor = a.motor;
        axle.steering = a.steering;
        axle.steerCoeff = a.steerCoeff;
        // Driven rear axles carry twin tyres: a wider tyre reads as a pair.
        float width = a.motor ? 0.55f : 0.4f;
        for (int side : {-1, 1}) {
            std::string name = std::string(axleNames[i]) + (side < 0 ? "L" : "R");
            Vector3 centre{side * a.halfTrack, T::wheel.radius, a.z};
            (side < 0 ? axle.leftWheel : axle.rightWheel) =
                MachineParts::wheel(s, root, wheels, name, T::wheel, centre, width);
        }
        car.axleInfos.push_back(axle);
    }

    MachineParts::drive(car, T::drive);

    // Exhaust smoke at the top of the stack.
    sw::GameObject& exhaust =
        MachineParts::node(s, root, "Exhaust", {0.95f, 3.45f, 2.25f}, {-90, 0, 0});
    auto& smoke = exhaust.addComponent<sw::ParticleSystem>();
    smoke.startColor = sw::Color(0.5f, 0.5f, 0.5f, 0.5f);
    smoke.startSize = 0.3f;
    smoke.startLifetime = 2.0f;
    smoke.sizeOverLifetime = 4.0f;
    smoke.gravityModifier = -0.05f;
    smoke.drag = 0.5f;
    car.smoke.exhaust = &smoke;

    // Rear lamps.
    MachineParts::rearLamps(s, root, car, 1.0f, {0.3f, 0.15f, 0.05f}, 1.0f, -3.98f);

    MachineParts::engineSound(root, car);

    // The bed at work and the truck's tasks and loads.
    auto& tool = root.addComponent<DumperToolWorking>();
    tool.dumperBack = bed.bed;
    tool.dumperBackBar = bed.bar;
    tool.dumperSand = bed.sand;
    tool.dumperParticles = bed.particles;
    tool.DumperStones = bed.stones;
    auto& linkage = root.addComponent<DumpBedLinkage>();
    linkage.bed = bed.bed;
    linkage.bar = bed.bar;
    for (sw::GameObject* st : bed.ramStages)
        linkage.stages.emplace_back(st);
    linkage.tailgate = bed.tailgate;
    linkage.barrelLength = B::ramStageLength;
    linkage.maxExtension = 2.0f * B::ramStageLength;
    auto& load = bed.stones->addComponent<StonesLoad>();
    load.bed = bed.bed;
    load.releaseAngle = DumperToolWorking::kStonesFail;
    auto& spill = root.addComponent<SandSpill>();
    spill.sand = bed.sand;
    spill.pour = bed.particles;
    spill.pileMesh = sandHeapMesh(2.6f, 3.2f, 0.9f);
    spill.pileMaterial = bed.sand->transform()
                             .getChild(0)
                             ->gameObject()
                             .getComponent<sw::MeshRenderer>()
                             ->sharedMaterial();
    auto& tasks = root.addComponent<DumperTruckTasks>();
    tasks.DumperSand = bed.sand;
    tasks.UperCollider = bed.upper;
    tasks.stones = bed.stones;
    tasks.musucs.emplace_back(root.getComponent<sw::AudioSource>());
    return root;
}

}  // namespace game
