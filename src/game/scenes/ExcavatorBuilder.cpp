#include "game/scenes/ExcavatorBuilder.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Mathf.h"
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
#include "game/vehicle/Excavatorchain.h"

namespace game {

namespace {

using sw::Vector3;
using C = MachineColours;
using T = ExcavatorTuning;

// Directions of the arm's parts in their joint's frame at joint angle 0 (degrees from the
// joint frame's x, counter-clockwise): the boom points forward and down, the stick folds back
// under the boom, the bucket's tip hangs straight down from the stick.
constexpr float kBoomRest = -20.0f;
constexpr float kStickRest = -160.0f;

Vector3 along(float degrees, float length) {
    float r = degrees * sw::Mathf::Deg2Rad;
    return {std::cos(r) * length, std::sin(r) * length, 0.0f};
}

void buildUndercarriage(sw::Scene& s, sw::GameObject& root, sw::MaterialPtr trackMaterial) {
    sw::GameObject& under = MachineParts::node(s, root, "Undercarriage", {});
    for (float x : {-1.2f, 1.2f}) {
        std::string side = x < 0 ? "L" : "R";
        MachineParts::part(s, under, "Track" + side,
                           sw::MeshFactory::roundedBox({0.6f, 0.85f, 4.5f}, 0.38f), trackMaterial,
                           {x, 0.43f, 0});
        for (float z : {-1.95f, 1.95f})
            MachineParts::part(s, under, "Idler" + side + (z < 0 ? "B" : "F"),
                               sw::MeshFactory::cylinder(0.3f, 0.64f, 16),
                               MachineParts::paint(C::trim), {x, 0.43f, z}, {0, 0, 90});
        MachineParts::box(s, under, "TrackFrame" + side, {0.3f, 0.35f, 3.4f}, {x * 0.78f, 0.55f, 0},
                          C::yellow, false);
    }
    MachineParts::box(s, under, "CarBody", {1.6f, 0.45f, 2.0f}, {0, 0.8f, 0}, C::trim, false);
    MachineParts::collider(s, under, "UndercarriageCollider", {3.0f, 0.45f, 4.3f}, {0, 0.75f, 0});
}

void buildBucket(sw::Scene& s, sw::GameObject& bucket) {
    const float w = T::bucketWidth;
    // Children 0..2 in this order; the shell's parts come after them.
    sw::GameObject& particles = MachineParts::node(s, bucket, "particles", {0, -0.6f, 0});
    auto& ps = particles.addComponent<sw::ParticleSystem>();
    ps.startColor = C::sand;
    ps.startSpeed = 0.8f;
    ps.startSize = 0.3f;
    ps.startLifetime = 1.2f;
    ps.emissionRate = 50.0f;
    ps.emitterRadius = 0.4f;
    ps.gravityModifier = 1.0f;
    particles.setActive(false);

    sw::GameObject& tools = MachineParts::node(s, bucket, "toolColliders", {});
    MachineParts::collider(s, tools, "ToolBottom", {0.7f, 0.1f, w}, {-0.05f, -0.95f, 0});
    MachineParts::collider(s, tools, "ToolBack", {0.1f, 0.95f, w}, {0.3f, -0.5f, 0});

    sw::GameObject& sand = MachineParts::node(s, bucket, "sand", {0, -0.65f, 0});
    auto sandMaterial = std::make_shared<sw::Material>(sw::Color::white(), "bucket sand");
    sandMaterial->mainTexture = sw::TextureFactory::sand();
    MachineParts::part(s, sand, "SandLump",
                       sw::MeshFactory::roundedBox({0.55f, 0.45f, w - 0.1f}, 0.15f), sandMaterial,
                       {});
    sand.setActive(false);

    // The shell opens towards the joint frame's -x, the way the bucket curls while digging.
    MachineParts::box(s, bucket, "BucketBack", {0.08f, 1.0f, w}, {0.32f, -0.5f, 0}, C::yellow,
                      false);
    MachineParts::box(s, bucket, "BucketBottom", {0.75f, 0.08f, w}, {-0.04f, -0.98f, 0}, C::yellow,
                      false);
    for (float z : {-w / 2, w / 2})
        MachineParts::box(s, bucket, z < 0 ? "BucketSideL" : "BucketSideR", {0.7f, 0.95f, 0.05f},
                          {-0.02f, -0.5f, z}, C::yellow, false);
    MachineParts::box(s, bucket, "Teeth", {0.15f, 0.06f, w}, {-0.45f, -0.98f, 0}, C::trim, false);
    MachineParts::box(s, bucket, "Knuckle", {0.3f, 0.3f, 0.5f}, {0, 0, 0}, C::trim, false);
}

void buildUpper(sw::Scene& s, sw::GameObject& root) {
    // The slewing base turns about its own z, so its z must stand vertical; the upper body under
    // it is turned back into the machine's axes.
    sw::GameObject& base =
        MachineParts::node(s, root, "baseRotate", {0, T::baseHeight, 0}, {-90, 0, 0});
    sw::GameObject& upper = MachineParts::node(s, base, "UpperBody", {}, {90, 0, 0});
    MachineParts::part(s, upper, "SlewRing", sw::MeshFactory::cylinder(1.1f, 0.2f, 24),
                       MachineParts::paint(C::trim), {0, 0.0f, 0});
    MachineParts::box(s, upper, "House", {2.8f, 0.9f, 3.0f}, {0, 0.55f, -0.45f}, C::yellow, false);
    MachineParts::part(s, upper, "Counterweight",
                       sw::MeshFactory::roundedBox({2.8f, 0.95f, 0.7f}, 0.2f),
                       MachineParts::paint(C::trim), {0, 0.6f, -2.2f});
    MachineParts::box(s, upper, "EngineHood", {1.5f, 0.45f, 1.4f}, {0.6f, 1.2f, -1.1f}, C::yellow,
                      false);
    MachineParts::part(s, upper, "Cab", sw::MeshFactory::roundedBox({1.0f, 1.6f, 1.5f}, 0.1f),
                       MachineParts::paint(C::yellow), {-0.85f, 1.8f, 0.45f});
    MachineParts::box(s, upper, "CabFront", {0.85f, 1.1f, 0.04f}, {-0.85f, 1.95f, 1.21f}, C::glass,
                      false);
    MachineParts::box(s, upper, "CabSide", {0.04f, 0.9f, 1.1f}, {-1.36f, 2.0f, 0.45f}, C::glass,
                      false);
    MachineParts::collider(s, upper, "HouseCollider", {2.8f, 1.0f, 3.6f}, {0, 0.6f, -0.7f});

    // Arm. The mount's yaw of -90 puts its x forward and its z (the hinge axis) to the left.
    sw::GameObject& mount =
        MachineParts::node(s, upper, "BoomMount", {0.35f, 1.0f, 1.2f}, {0, -90, 0});
    sw::GameObject& boom = MachineParts::node(s, mount, "bigArm", {}, {0, 0, T::boomStart});
    MachineParts::box(s, boom, "Boom", {T::boomLength, 0.5f, 0.45f},
                      along(kBoomRest, T::boomLength / 2), C::yellow, false, {0, 0, kBoomRest});
    MachineParts::part(s, boom, "BoomRam", sw::MeshFactory::cylinder(0.09f, 2.6f, 10),
                       MachineParts::paint(C::steel), along(kBoomRest, 1.6f) + Vector3{0, -0.4f, 0},
                       {0, 0, kBoomRest - 80});

    sw::GameObject& stick = MachineParts::node(s, boom, "smallArm", along(kBoomRest, T::boomLength),
                                               {0, 0, T::stickStart});
    MachineParts::box(s, stick, "Stick", {T::stickLength, 0.4f, 0.35f},
                      along(kStickRest, T::stickLength / 2), C::yellow, false, {0, 0, kStickRest});

    sw::GameObject& bucket = MachineParts::node(
        s, stick, "scoopTool", along(kStickRest, T::stickLength), {0, 0, T::bucketStart});
    buildBucket(s, bucket);
}

void buildMarkers(sw::Scene& s, sw::GameObject& root) {
    sw::GameObject& campos = MachineParts::node(s, root, "campos", {});
    MachineParts::node(s, campos, "ChaseAnchor", T::chaseAnchor);
    MachineParts::node(s, campos, "CloseAnchor", T::closeAnchor);

    MachineParts::mapPoint(s, root);
}

}  // namespace

sw::GameObject& ExcavatorBuilder::build(sw::Scene& s, sw::GameObject* parent) {
    sw::GameObject& root = s.createObject("Excavator", parent);
    MachineParts::body(root, T::body);

    // Both tracks share one material so one offset scrolls them together.
    auto trackMaterial = std::make_shared<sw::Material>(sw::Color::white(), "excavator track");
    trackMaterial->mainTexture = sw::TextureFactory::tracks();
    trackMaterial->mainTextureScale = {1.0f, 4.0f};
    buildUndercarriage(s, root, trackMaterial);
    buildUpper(s, root);
    buildMarkers(s, root);

    auto& car = root.addComponent<CarController>();
    car.carOrWjj = 1;
    // Road wheels under the tracks: colliders and their (invisible) pose followers.
    sw::GameObject& wheels = MachineParts::node(s, root, "RoadWheels", {});
    for (size_t i = 0; i < T::axles.size(); ++i) {
        const AxleTuning& a = T::axles[i];
        AxleInfo axle;
        axle.motor = a.motor;
        axle.steering = a.steering;
        axle.steerCoeff = a.steerCoeff;
        for (int side : {-1, 1}) {
            std::string name = std::to_string(i) + (side < 0 ? "L" : "R");
            Vector3 centre{side * a.halfTrack, T::wheel.radius, a.z};
            WheelInfo w;
            w.collider =
                &MachineParts::wheelCollider(s, root, "WheelCollider" + name, T::wheel, centre);
            w.visual = &MachineParts::node(s, wheels, "RoadWheel" + name, centre).transform();
            (side < 0 ? axle.leftWheel : axle.rightWheel) = w;
        }
        car.axleInfos.push_back(axle);
    }
    MachineParts::drive(car, T::drive);

    root.addComponent<Excavatorchain>().chainMaterial = trackMaterial;

    sw::GameObject& exhaust =
        MachineParts::node(s, root.transform().find("baseRotate/UpperBody")->gameObject(),
                           "Exhaust", {0.9f, 1.9f, -1.3f}, {-90, 0, 0});
    auto& smoke = exhaust.addComponent<sw::ParticleSystem>();
    smoke.startColor = sw::Color(0.5f, 0.5f, 0.5f, 0.5f);
    smoke.startSize = 0.3f;
    smoke.startLifetime = 2.0f;
    smoke.sizeOverLifetime = 4.0f;
    smoke.gravityModifier = -0.05f;
    smoke.drag = 0.5f;
    car.smoke.exhaust = &smoke;

    // Rear lamps in the counterweight's back: brighter while braking or reversing.
    sw::GameObject& house = root.transform().find("baseRotate/UpperBody")->gameObject();
    MachineParts::rearLamps(s, house, car, 1.15f, {0.3f, 0.12f, 0.04f}, 0.8f, -2.57f);

    MachineParts::engineSound(root, car);
    return root;
}

}  // namespace game
