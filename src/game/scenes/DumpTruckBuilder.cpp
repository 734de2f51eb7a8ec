#include "game/scenes/DumpTruckBuilder.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureFactory.h"
#include "game/scenes/MachineParts.h"
#include "game/scenes/MachineTuning.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CentreOfMass.h"

namespace game {

namespace {

using sw::Vector3;
using C = MachineColours;
using T = DumpTruckTuning;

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

void buildBed(sw::Scene& s, sw::GameObject& root) {
    const float L = T::bedLength, W = T::bedWidth, H = T::bedWallHeight;
    // Turned half round about y so that a positive angle about its x raises the front end;
    // the bed extends along its local -z (the truck's forward) from the hinge at the tail.
    sw::GameObject& bed =
        MachineParts::node(s, root, "dumperBack", {0, T::bedFloorY, T::bedHingeZ}, {0, 180, 0});
    MachineParts::box(s, bed, "BedFloor", {W + 0.2f, 0.12f, L}, {0, -0.06f, -L / 2}, C::yellow,
                      true);
    MachineParts::box(s, bed, "BedSideL", {0.1f, H, L}, {W / 2 + 0.05f, H / 2, -L / 2}, C::yellow,
                      true);
    MachineParts::box(s, bed, "BedSideR", {0.1f, H, L}, {-W / 2 - 0.05f, H / 2, -L / 2}, C::yellow,
                      true);
    MachineParts::box(s, bed, "BedFront", {W + 0.2f, H + 0.4f, 0.1f},
                      {0, (H + 0.4f) / 2, -L - 0.05f}, C::yellow, true);
    // Cab guard over the roof's rear edge and a low lip at the open tail.
    MachineParts::box(s, bed, "CabGuard", {W + 0.2f, 0.08f, 0.7f}, {0, H + 0.36f, -L - 0.4f},
                      C::yellow, false);
    MachineParts::box(s, bed, "TailLip", {W, 0.25f, 0.08f}, {0, 0.12f, 0.04f}, C::trim, true);
    MachineParts::box(s, bed, "RimL", {0.14f, 0.1f, L}, {W / 2 + 0.05f, H, -L / 2}, C::trim, false);
    MachineParts::box(s, bed, "RimR", {0.14f, 0.1f, L}, {-W / 2 - 0.05f, H, -L / 2}, C::trim,
                      false);

    // The load. Its y scale grows with what the excavator pours in; the heap's base stays on
    // the floor because the mesh sits above the scaled object's origin.
    sw::GameObject& sand = MachineParts::node(s, bed, "DumperSand", {0, 0, -L / 2});
    auto sandMaterial = std::make_shared<sw::Material>(sw::Color::white(), "truck sand");
    sandMaterial->mainTexture = sw::TextureFactory::sand();
    MachineParts::part(s, sand, "SandHeap",
                       sw::MeshFactory::roundedBox({W - 0.1f, 1.0f, L - 0.2f}, 0.3f), sandMaterial,
                       {0, 0.5f, 0});
    sand.setActive(false);

    sw::GameObject& stones = MachineParts::node(s, bed, "DumperStones", {0, 0, -L / 2});
    const Vector3 stoneSpots[] = {{-0.6f, 0.3f, -1.5f},
                                  {0.5f, 0.3f, -0.6f},
                                  {-0.3f, 0.3f, 0.5f},
                                  {0.6f, 0.3f, 1.4f},
                                  {0.0f, 0.55f, -0.2f}};
    int n = 0;
    for (Vector3 p : stoneSpots)
        MachineParts::part(s, stones, "Stone" + std::to_string(n++),
                           sw::MeshFactory::sphere(0.35f, 10, 7), MachineParts::paint(C::stone), p);
    stones.setActive(false);

    // Walls above the rim that keep dropped material in the bed.
    sw::GameObject& upper = MachineParts::node(s, bed, "UperCollider", {0, H, -L / 2});
    MachineParts::collider(s, upper, "UpperL", {0.1f, 1.2f, L}, {W / 2 + 0.05f, 0.6f, 0});
    MachineParts::collider(s, upper, "UpperR", {0.1f, 1.2f, L}, {-W / 2 - 0.05f, 0.6f, 0});
    MachineParts::collider(s, upper, "UpperFront", {W, 1.2f, 0.1f}, {0, 0.6f, -L / 2 - 0.05f});
    MachineParts::collider(s, upper, "UpperTail", {W, 1.2f, 0.1f}, {0, 0.6f, L / 2 + 0.05f});
    upper.setActive(false);

    sw::GameObject& trigger = MachineParts::node(s, bed, "dumpertrigger", {0, H / 2, -L / 2});
    trigger.setTag("dumpertrigger");
    trigger.addComponent<sw::BoxCollider>(Vector3{W - 0.2f, H, L - 0.2f}).setIsTrigger(true);

    // Sand pouring off the tail; the bed's local +z is the truck's rear.
    sw::GameObject& pour = MachineParts::node(s, bed, "dumperParticles", {0, 0.2f, 0.3f});
    auto& ps = pour.addComponent<sw::ParticleSystem>();
    ps.startColor = C::sand;
    ps.startSpeed = 1.5f;
    ps.startSize = 0.35f;
    ps.startLifetime = 1.5f;
    ps.emissionRate = 60.0f;
    ps.coneAngle = 25.0f;
    ps.emitterRadius = 0.9f;
    ps.gravityModifier = 1.0f;
    ps.endAlpha = 0.6f;
    pour.setActive(false);

    // Hydraulic ram from the frame to under the bed's front; lies forward at 0, stands at 90.
    sw::GameObject& bar =
        MachineParts::node(s, root, "dumperBackBar", {0, 1.05f, -0.6f}, {0, 180, 0});
    MachineParts::part(s, bar, "RamBarrel", sw::MeshFactory::cylinder(0.11f, 1.4f, 12),
                       MachineParts::paint(C::trim), {0, 0, -0.7f}, {90, 0, 0});
    MachineParts::part(s, bar, "RamRod", sw::MeshFactory::cylinder(0.06f, 1.4f, 10),
                       MachineParts::paint(C::steel), {0, 0, -1.9f}, {90, 0, 0});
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
    buildBed(s, root);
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
    return root;
}

}  // namespace game
