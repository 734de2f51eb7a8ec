#include "game/scenes/ExcavatorBuilder.h"

#include <cmath>
#include <string>
#include <tuple>
#include <utility>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TextureFactory.h"
#include "game/core/PhysicsLayers.h"
#include "game/levels/Digg.h"
#include "game/levels/ExcavatorDiging.h"
#include "game/levels/ExcavatorTasks.h"
#include "game/levels/TextureChanger.h"
#include "game/scenes/MachineParts.h"
#include "game/scenes/MachineTuning.h"
#include "game/tools/ExcavatorScript.h"
#include "game/tools/ExcavatorToolsWorking.h"
#include "game/tools/HydraulicRam.h"
#include "game/tools/ResetSpeed.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CentreOfMass.h"
#include "game/vehicle/Excavatorchain.h"

namespace game {

namespace {

using sw::Vector3;
using C = MachineColours;
using T = ExcavatorTuning;

// Directions of the arm's parts in their joint's frame at joint angle 0 (degrees from the
// joint frame's x, counter-clockwise seen from the machine's left): the boom points forward
// and down, the stick folds back under the boom. The bucket's teeth lie at kTeethDir from its
// pivot, so at angle 0 the bucket is curled in under the stick (opening up) and at 125 it is
// opened out (opening down): angles 0..80 hold a load.
constexpr float kBoomRest = -20.0f;
constexpr float kBoomKnee = 16.0f;  // the boom's bend above its chord
constexpr float kStickRest = -160.0f;
constexpr float kTeethDir = 110.0f;

Vector3 along(float degrees, float length) {
    float r = degrees * sw::Mathf::Deg2Rad;
    return {std::cos(r) * length, std::sin(r) * length, 0.0f};
}

sw::MaterialPtr trackPaint(const char* name) {
    auto m = std::make_shared<sw::Material>(sw::Color::white(), name);
    m->mainTexture = sw::TextureFactory::tracks();
    m->mainTextureScale = {1.0f, 4.0f};
    return m;
}

// A point given in a frame turned by `degrees` about z.
Vector3 turned(float degrees, float x, float y, float z = 0.0f) {
    float r = degrees * sw::Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {x * c - y * s, x * s + y * c, z};
}

// A box from a to b (in the xy plane of the parent), `thick` across and `deep` along z.
sw::GameObject& beam(sw::Scene& s, sw::GameObject& parent, const std::string& name, Vector3 a,
                     Vector3 b, float thick, float deep, sw::Color colour) {
    Vector3 d = b - a;
    float len = std::hypot(d.x, d.y);
    float deg = std::atan2(d.y, d.x) * sw::Mathf::Rad2Deg;
    return MachineParts::box(s, parent, name, {len, thick, deep}, (a + b) * 0.5f, colour, false,
                             {0, 0, deg});
}

// A pin for a hydraulic cylinder's end.
sw::GameObject& pin(sw::Scene& s, sw::GameObject& parent, const std::string& name, Vector3 at) {
    return MachineParts::node(s, parent, name, at);
}

// A hydraulic cylinder between two pins: barrel on `from`'s side, chromed rod to `to`.
void ram(sw::Scene& s, sw::GameObject& holder, const std::string& name, sw::GameObject& from,
         sw::GameObject& to, float radius, float barrel, float rod) {
    sw::GameObject& r = MachineParts::node(s, holder, name, {});
    auto& h = r.addComponent<HydraulicRam>();
    h.from = &from;
    h.to = &to;
    h.barrelLength = barrel;
    h.rodLength = rod;
    h.barrel = &MachineParts::part(s, r, "Barrel", sw::MeshFactory::cylinder(radius, barrel, 12),
                                   MachineParts::paint(C::yellow), {});
    h.rod = &MachineParts::part(s, r, "Rod", sw::MeshFactory::cylinder(radius * 0.55f, rod, 10),
                                MachineParts::paint(C::steel), {});
}

// Tracks, their frames, rollers and sprockets; returns the two track meshes.
std::pair<sw::GameObject*, sw::GameObject*> buildUndercarriage(sw::Scene& s, sw::GameObject& root,
                                                               sw::MaterialPtr left,
                                                               sw::MaterialPtr right) {
    sw::GameObject& under = MachineParts::node(s, root, "Undercarriage", {});
    sw::GameObject* tracks[2] = {};
    for (float x : {-1.2f, 1.2f}) {
        std::string side = x < 0 ? "L" : "R";
        tracks[x < 0 ? 0 : 1] = &MachineParts::part(
            s, under, "Track" + side, sw::MeshFactory::roundedBox({0.62f, 0.9f, 4.5f}, 0.42f, 6),
            x < 0 ? left : right, {x, 0.45f, 0});
        // The track frame inside the loop: a side beam with rollers under it, a top plate.
        float inner = x - std::copysign(0.33f, x);
        MachineParts::box(s, under, "TrackFrame" + side, {0.12f, 0.42f, 3.5f}, {inner, 0.5f, 0},
                          C::yellow, false);
        MachineParts::box(s, under, "TrackGuard" + side, {0.5f, 0.06f, 3.1f}, {x, 0.93f, 0},
                          C::yellow, false);
        for (int i = 0; i < 5; ++i)
            MachineParts::part(
                s, under, "Roller" + side + std::to_string(i),
                sw::MeshFactory::cylinder(0.13f, 0.1f, 10), MachineParts::paint(C::steel),
                {inner - std::copysign(0.03f, x), 0.22f, -1.4f + 0.7f * i}, {0, 0, 90});
        // Idler in front, drive sprocket behind, showing through the track's ends.
        for (float z : {-1.95f, 1.95f})
            MachineParts::part(s, under, (z < 0 ? "Sprocket" : "Idler") + side,
                               sw::MeshFactory::cylinder(z < 0 ? 0.36f : 0.32f, 0.5f, 16),
                               MachineParts::paint(z < 0 ? C::trim : C::steel), {x, 0.45f, z},
                               {0, 0, 90});
    }
    MachineParts::box(s, under, "CarBody", {1.7f, 0.45f, 2.2f}, {0, 0.78f, 0}, C::trim, false);
    MachineParts::part(s, under, "SwingBearing", sw::MeshFactory::cylinder(0.95f, 0.25f, 24),
                       MachineParts::paint(C::steel), {0, 1.1f, 0});
    return {tracks[0], tracks[1]};
}

// The bucket's solid inside for loose stones: a kinematic body of its own that follows the
// bucket, with plates along the shell's back, floor and belly and its two sides. Its layer meets
// only stones, so it carries and pushes them while the bucket's tool colliders are triggers in
// the ground, and it never rests on the terrain, the machines or anything else.
void buildStoneCatcher(sw::Scene& s, sw::GameObject& bucket) {
    const float w = T::bucketWidth;
    auto at = [](float x, float y, float z = 0.0f) { return turned(kTeethDir, x, y, z); };
    sw::GameObject& catcher = MachineParts::node(s, bucket, "StoneCatcher", {});
    catcher.setLayer(kBucketCatchLayer);
    auto& body = catcher.addComponent<sw::RigidBody>();
    body.setIsKinematic(true);
    auto plate = [&](const char* name, Vector3 a, Vector3 b, float width) {
        Vector3 d = b - a;
        auto& g = MachineParts::node(s, catcher, name, (a + b) * 0.5f,
                                     {0, 0, std::atan2(d.y, d.x) * sw::Mathf::Rad2Deg});
        g.setLayer(kBucketCatchLayer);
        g.addComponent<sw::BoxCollider>(Vector3{std::hypot(d.x, d.y) + 0.1f, 0.12f, width});
    };
    plate("CatchBack", at(0.0f, 0.05f), at(0.2f, 0.82f), w);
    plate("CatchFloor", at(0.15f, 0.84f), at(0.75f, 0.94f), w);
    plate("CatchBelly", at(0.72f, 0.95f), at(1.3f, 0.0f), w);
    for (float z : {-w / 2 - 0.06f, w / 2 + 0.06f}) {
        auto& side = MachineParts::node(s, catcher, z < 0 ? "CatchSideL" : "CatchSideR",
                                        at(0.62f, 0.46f, z), {0, 0, kTeethDir});
        side.setLayer(kBucketCatchLayer);
        side.addComponent<sw::BoxCollider>(Vector3{1.1f, 0.8f, 0.12f});
    }
    // The plates meet stones and nothing else.
    auto& physics = s.system<sw::PhysicsWorld>();
    for (int layer = 0; layer < 32; ++layer)
        if (layer != kStoneLayer)
            physics.ignoreLayerCollision(kBucketCatchLayer, layer);
}

// The toothed bucket. In the shell's own frame (turned by kTeethDir) the teeth lie along +x
// from the pivot and the bucket's body bulges towards +y.
void buildBucket(sw::Scene& s, sw::GameObject& bucket, bool physical) {
    const float w = T::bucketWidth;
    auto at = [](float x, float y, float z = 0.0f) { return turned(kTeethDir, x, y, z); };
    // Children 0..2 in this order; the shell's parts come after them.
    sw::GameObject& particles = MachineParts::node(s, bucket, "particles", at(0.6f, -0.15f));
    auto& ps = particles.addComponent<sw::ParticleSystem>();
    ps.startColor = C::sand;
    ps.startSpeed = 1.0f;
    ps.startSize = 0.28f;
    ps.startLifetime = 1.2f;
    ps.emissionRate = 70.0f;
    ps.emitterRadius = 0.45f;
    ps.gravityModifier = 1.0f;
    particles.setActive(false);

    sw::GameObject& tools = MachineParts::node(s, bucket, "toolColliders", {});
    if (physical) {
        for (auto [name, a, b] : {std::tuple{"ToolBack", at(0.0f, 0.1f), at(0.25f, 0.8f)},
                                  std::tuple{"ToolBottom", at(0.3f, 0.85f), at(1.2f, 0.15f)}}) {
            Vector3 d = b - a;
            auto& g = MachineParts::node(s, tools, name, (a + b) * 0.5f,
                                         {0, 0, std::atan2(d.y, d.x) * sw::Mathf::Rad2Deg});
            g.addComponent<sw::BoxCollider>(Vector3{std::hypot(d.x, d.y), 0.12f, w});
        }
    }

    sw::GameObject& sand =
        MachineParts::node(s, bucket, "sand", at(0.62f, 0.45f), {0, 0, kTeethDir});
    auto sandMaterial = std::make_shared<sw::Material>(sw::Color::white(), "bucket sand");
    sandMaterial->mainTexture = sw::TextureFactory::sand();
    MachineParts::part(s, sand, "SandLump",
                       sw::MeshFactory::roundedBox({0.95f, 0.62f, w - 0.12f}, 0.22f), sandMaterial,
                       {0, -0.08f, 0});
    sand.setActive(false);

    // Shell: back plate from the pivot, a bent floor to the lip, side plates, teeth.
    sw::GameObject& shell = MachineParts::node(s, bucket, "Shell", {});
    beam(s, shell, "BucketBack", at(0.0f, 0.05f), at(0.2f, 0.82f), 0.08f, w, C::yellow);
    beam(s, shell, "BucketFloor", at(0.15f, 0.82f), at(0.75f, 0.92f), 0.08f, w, C::yellow);
    beam(s, shell, "BucketBelly", at(0.72f, 0.93f), at(1.25f, 0.05f), 0.08f, w, C::yellow);
    beam(s, shell, "Lip", at(1.2f, 0.1f), at(1.3f, -0.06f), 0.1f, w + 0.04f, C::trim);
    for (float z : {-w / 2, w / 2}) {
        sw::GameObject& side =
            MachineParts::box(s, shell, z < 0 ? "BucketSideL" : "BucketSideR", {1.0f, 0.72f, 0.05f},
                              at(0.62f, 0.46f, z), C::yellow, false, {0, 0, kTeethDir});
        (void)side;
    }
    // Five teeth along the lip, pointing on past it.
    for (int i = 0; i < 5; ++i) {
        float z = -w * 0.4f + w * 0.2f * i;
        MachineParts::part(
            s, shell, "Tooth" + std::to_string(i), sw::MeshFactory::wedge({0.12f, 0.08f, 0.26f}),
            MachineParts::paint(C::steel), at(1.38f, -0.2f, z), {0, 90, kTeethDir - 58.0f});
    }
    MachineParts::box(s, shell, "Knuckle", {0.3f, 0.3f, 0.55f}, {}, C::trim, false);
    // The link the bucket cylinder pushes on.
    MachineParts::box(s, shell, "Link", {0.35f, 0.12f, 0.3f}, at(-0.1f, 0.3f), C::trim, false);

    if (physical) {
        // The bucket's volume: what enters the ground, the truck's bed or water first.
        Vector3 lo{1e9f, 1e9f, 0}, hi{-1e9f, -1e9f, 0};
        for (Vector3 p : {at(-0.1f, -0.15f), at(1.45f, -0.15f), at(-0.1f, 1.0f), at(1.45f, 1.0f)}) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), 0};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), 0};
        }
        auto& volume = bucket.addComponent<sw::BoxCollider>(
            Vector3{hi.x - lo.x, hi.y - lo.y, w + 0.3f}, (lo + hi) * 0.5f);
        volume.setIsTrigger(true);
        buildStoneCatcher(s, bucket);
    }
}

struct UpperParts {
    sw::GameObject* base = nullptr;
    sw::GameObject* boom = nullptr;
    sw::GameObject* stick = nullptr;
    sw::GameObject* bucket = nullptr;
    sw::GameObject* house = nullptr;
    sw::GameObject* door = nullptr;
};

UpperParts buildUpper(sw::Scene& s, sw::GameObject& root, bool physical) {
    UpperParts u;
    // The slewing base turns about its own z, so its z must stand vertical (pointing up: a
    // positive turn is then clockwise seen from above, to the right); the upper body under it
    // is turned back into the machine's axes.
    sw::GameObject& base =
        MachineParts::node(s, root, "baseRotate", {0, T::baseHeight, 0}, {-90, 0, 0});
    sw::GameObject& upper = MachineParts::node(s, base, "UpperBody", {}, {90, 0, 0});
    u.base = &base;
    u.house = &upper;
    MachineParts::part(s, upper, "SlewRing", sw::MeshFactory::cylinder(1.1f, 0.2f, 24),
                       MachineParts::paint(C::trim), {0, 0.0f, 0});
    MachineParts::box(s, upper, "Deck", {2.9f, 0.25f, 3.7f}, {0, 0.2f, -0.6f}, C::trim, false);
    MachineParts::box(s, upper, "House", {2.8f, 0.9f, 2.4f}, {0.25f, 0.75f, -0.9f}, C::yellow,
                      false);
    // The counterweight in the machine's paint over a dark base, its back rounded.
    MachineParts::part(s, upper, "Counterweight",
                       sw::MeshFactory::roundedBox({2.9f, 0.85f, 0.8f}, 0.2f, 4),
                       MachineParts::paint(C::yellow), {0, 0.85f, -2.25f});
    MachineParts::box(s, upper, "CounterweightBase", {2.92f, 0.22f, 0.82f}, {0, 0.33f, -2.25f},
                      C::trim, false);
    MachineParts::box(s, upper, "EngineHood", {1.6f, 0.35f, 1.4f}, {0.55f, 1.35f, -1.35f},
                      C::yellow, false);
    for (int i = 0; i < 4; ++i)
        MachineParts::box(s, upper, "Louvre" + std::to_string(i), {1.3f, 0.03f, 0.08f},
                          {0.55f, 1.54f, -1.85f + 0.25f * i}, C::trim, false);
    MachineParts::part(s, upper, "ExhaustPipe", sw::MeshFactory::cylinder(0.07f, 0.6f, 8),
                       MachineParts::paint(C::trim), {0.9f, 1.75f, -1.3f});
    // Cab on the left front with a roof, a big front window and side windows.
    MachineParts::part(s, upper, "Cab", sw::MeshFactory::roundedBox({1.0f, 1.7f, 1.6f}, 0.08f),
                       MachineParts::paint(C::yellow), {-0.85f, 1.5f, 0.35f});
    MachineParts::box(s, upper, "CabRoof", {1.08f, 0.08f, 1.7f}, {-0.85f, 2.38f, 0.35f}, C::trim,
                      false);
    MachineParts::box(s, upper, "CabFront", {0.86f, 1.2f, 0.04f}, {-0.85f, 1.65f, 1.16f}, C::glass,
                      false);
    MachineParts::box(s, upper, "CabSideRear", {0.04f, 0.8f, 0.5f}, {-1.36f, 1.85f, -0.1f},
                      C::glass, false);
    // The door: hinged at its rear edge, it swings out when opened.
    sw::GameObject& hinge = MachineParts::node(s, upper, "DoorHinge", {-1.37f, 1.45f, 0.15f});
    MachineParts::box(s, hinge, "Door", {0.04f, 1.45f, 0.8f}, {0, 0.05f, 0.42f}, C::glass, false);
    u.door = &hinge;
    MachineParts::box(s, upper, "Handrail", {0.04f, 0.04f, 1.6f}, {1.3f, 1.7f, -0.9f}, C::trim,
                      false);
    if (physical)
        MachineParts::collider(s, upper, "HouseCollider", {2.8f, 1.0f, 3.6f}, {0, 0.7f, -0.7f});

    // Arm. The mount's yaw of -90 puts its x forward and its z (the hinge axis) to the left.
    sw::GameObject& mount =
        MachineParts::node(s, upper, "BoomMount", {0.35f, 0.6f, 1.2f}, {0, -90, 0});
    MachineParts::box(s, mount, "BoomFoot", {0.6f, 0.5f, 0.7f}, {-0.1f, -0.1f, 0}, C::trim, false);
    sw::GameObject& boomRamFoot = pin(s, mount, "BoomRamFoot", {0.45f, -0.35f, 0});

    sw::GameObject& boom = MachineParts::node(s, mount, "bigArm", {}, {0, 0, T::boomStart});
    u.boom = &boom;
    // A bent boom: up to a knee above the chord, then down to the stick's pin.
    Vector3 knee = along(kBoomRest + kBoomKnee, T::boomLength * 0.5f);
    Vector3 tip = along(kBoomRest, T::boomLength);
    beam(s, boom, "BoomLower", {}, knee, 0.6f, 0.5f, C::yellow);
    beam(s, boom, "BoomUpper", knee, tip, 0.5f, 0.45f, C::yellow);
    MachineParts::box(s, boom, "BoomKnee", {0.62f, 0.62f, 0.5f}, knee, C::yellow, false,
                      {0, 0, kBoomRest});
    sw::GameObject& boomRamHead =
        pin(s, boom, "BoomRamHead", knee * 0.72f + turned(kBoomRest + kBoomKnee, 0, -0.32f));
    sw::GameObject& stickRamFoot =
        pin(s, boom, "StickRamFoot", knee + turned(kBoomRest + kBoomKnee, -0.3f, 0.4f));

    sw::GameObject& stick = MachineParts::node(s, boom, "smallArm", tip, {0, 0, T::stickStart});
    u.stick = &stick;
    Vector3 stickEnd = along(kStickRest, T::stickLength);
    Vector3 heel = along(kStickRest + 180.0f, 0.75f);
    beam(s, stick, "Stick", heel, stickEnd, 0.42f, 0.36f, C::yellow);
    MachineParts::box(s, stick, "StickPin", {0.3f, 0.3f, 0.5f}, {}, C::trim, false);
    sw::GameObject& stickRamHead =
        pin(s, stick, "StickRamHead", heel + turned(kStickRest, 0, -0.25f));
    sw::GameObject& bucketRamFoot =
        pin(s, stick, "BucketRamFoot", along(kStickRest, 0.55f) + turned(kStickRest, 0, -0.3f));

    sw::GameObject& bucket =
        MachineParts::node(s, stick, "scoopTool", stickEnd, {0, 0, T::bucketStart});
    u.bucket = &bucket;
    buildBucket(s, bucket, physical);
    sw::GameObject& bucketRamHead = pin(s, bucket, "BucketRamHead", turned(kTeethDir, -0.1f, 0.3f));

    // The cylinders follow the joints: boom rams on either side of the boom, the stick ram on
    // top of it, the bucket ram along the stick.
    sw::GameObject& rams = MachineParts::node(s, upper, "Cylinders", {});
    for (float z : {-0.38f, 0.38f}) {
        sw::GameObject& f =
            pin(s, mount, z < 0 ? "BoomRamFootL" : "BoomRamFootR", {0.45f, -0.35f, z});
        sw::GameObject& h = pin(s, boom, z < 0 ? "BoomRamHeadL" : "BoomRamHeadR",
                                boomRamHead.transform().localPosition() + Vector3{0, 0, z});
        ram(s, rams, z < 0 ? "BoomRamL" : "BoomRamR", f, h, 0.12f, 1.7f, 1.5f);
    }
    (void)boomRamFoot;
    ram(s, rams, "StickRam", stickRamFoot, stickRamHead, 0.12f, 1.9f, 1.7f);
    ram(s, rams, "BucketRam", bucketRamFoot, bucketRamHead, 0.1f, 1.4f, 1.2f);
    return u;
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
    auto trackMaterial = trackPaint("excavator track");
    buildUndercarriage(s, root, trackMaterial, trackMaterial);
    MachineParts::collider(s, root, "UndercarriageCollider", {3.0f, 0.45f, 4.3f}, {0, 0.75f, 0});
    UpperParts upper = buildUpper(s, root, true);
    buildMarkers(s, root);

    auto& tools = root.addComponent<ExcavatorToolsWorking>();
    tools.bigArm = upper.boom;
    tools.smallArm = upper.stick;
    tools.scoopTool = upper.bucket;
    tools.baseRotate = upper.base;
    root.addComponent<ExcavatorTasks>();
    upper.bucket->addComponent<ExcavatorDiging>();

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
        MachineParts::node(s, *upper.house, "Exhaust", {0.9f, 2.1f, -1.3f}, {-90, 0, 0});
    auto& smoke = exhaust.addComponent<sw::ParticleSystem>();
    smoke.startColor = sw::Color(0.5f, 0.5f, 0.5f, 0.5f);
    smoke.startSize = 0.3f;
    smoke.startLifetime = 2.0f;
    smoke.sizeOverLifetime = 4.0f;
    smoke.gravityModifier = -0.05f;
    smoke.drag = 0.5f;
    car.smoke.exhaust = &smoke;

    // Rear lamps in the counterweight's back: brighter while braking or reversing.
    MachineParts::rearLamps(s, *upper.house, car, 1.15f, {0.3f, 0.12f, 0.04f}, 0.8f, -2.66f);

    MachineParts::engineSound(root, car);

    // The ground gives way where this machine digs (one per scene).
    sw::GameObject& digging = s.createObject("TerrainDigging");
    digging.addComponent<Digg>();
    digging.addComponent<TextureChanger>();
    return root;
}

namespace {

// The arm's animations of the site excavator: the boom rises (state "BigOpen", driven by the
// speed parameter "BigArmSpeed") and reports where it stopped; the cab door opens and closes
// on the bool "DoorOpen".
std::shared_ptr<sw::AnimatorController> siteAnimator() {
    static std::shared_ptr<sw::AnimatorController> c = [] {
        auto c = std::make_shared<sw::AnimatorController>();
        c->addFloat("BigArmSpeed", 1.0f)
            .addFloat("SmallArmSpeed", 1.0f)
            .addFloat("ShovelSpeed", 1.0f)
            .addInteger("BigArmPosition")
            .addInteger("SmallArmPosition")
            .addInteger("ShovelPosition")
            .addBool("DoorOpen");
        const std::string boom = "baseRotate/UpperBody/BoomMount/bigArm";
        // 30 s at speed 1: with "BigArmSpeed" 10 the boom rises in 3 s.
        auto open = std::make_shared<sw::AnimationClip>("BigOpen", 30.0f);
        open->localEulerAngles(boom, {{0.0f, {0, 0, 8}}, {30.0f, {0, 0, 42}}});
        open->addEvent(30.0f, "BigArmPosition", "1");
        auto& arm = c->addLayer("Arm");
        arm.addState("Idle", nullptr, 1.0f);
        arm.addState("BigOpen", open).speedParameter = "BigArmSpeed";
        auto shut = std::make_shared<sw::AnimationClip>("DoorShut", 0.6f);
        shut->localEulerAngles("baseRotate/UpperBody/DoorHinge",
                               {{0.0f, {0, -70, 0}}, {0.6f, {0, 0, 0}}});
        auto opening = std::make_shared<sw::AnimationClip>("DoorOpening", 0.6f);
        opening->localEulerAngles("baseRotate/UpperBody/DoorHinge",
                                  {{0.0f, {0, 0, 0}}, {0.6f, {0, -70, 0}}});
        auto& door = c->addLayer("Door");
        door.addState("DoorClosed", nullptr, 1.0f);
        door.addState("DoorOpening", opening);
        door.addState("DoorShut", shut);
        door.addTransition("", "DoorOpening", {{sw::AnimatorConditionMode::If, "DoorOpen"}});
        door.addTransition("DoorOpening", "DoorShut",
                           {{sw::AnimatorConditionMode::IfNot, "DoorOpen"}});
        return c;
    }();
    return c;
}

}  // namespace

sw::GameObject& ExcavatorBuilder::buildSiteExcavator(sw::Scene& s, sw::GameObject* parent) {
    sw::GameObject& root = s.createObject("SiteExcavator", parent);
    auto left = trackPaint("site excavator track left");
    auto right = trackPaint("site excavator track right");
    auto [trackL, trackR] = buildUndercarriage(s, root, left, right);
    UpperParts upper = buildUpper(s, root, false);
    // A solid shell so machines bump into it rather than through it.
    MachineParts::collider(s, root, "BodyCollider", {3.0f, 2.4f, 4.5f}, {0, 1.2f, 0});

    auto& script = root.addComponent<ExcavatorScript>();
    script.TreadsL = trackL;
    script.TreadsR = trackR;
    // Pivots on the ground under the middle of each track.
    script.leftTread = &MachineParts::node(s, root, "leftTread", {-1.2f, 0, 0});
    script.rightTread = &MachineParts::node(s, root, "rightTread", {1.2f, 0, 0});
    // Track wheels whose forward (z) axis is the axle, so they spin about it.
    sw::GameObject& wheels = MachineParts::node(s, root, "TrackWheels", {});
    sw::GameObject* w[4] = {};
    int i = 0;
    for (float z : {1.95f, -1.95f})
        for (float x : {-1.2f, 1.2f}) {
            sw::GameObject& hub = MachineParts::node(s, wheels, "Wheel" + std::to_string(i),
                                                     {x * 1.29f, 0.45f, z}, {0, 90, 0});
            MachineParts::part(s, hub, "Hub", sw::MeshFactory::cylinder(0.2f, 0.06f, 6),
                               MachineParts::paint(C::yellow), {}, {90, 0, 0});
            w[i++] = &hub;
        }
    script.WheelFrontLeft = w[0];
    script.WheelFrontRight = w[1];
    script.WheelBackLeft = w[2];
    script.WheelBackRight = w[3];

    auto& animator = root.addComponent<sw::Animator>(siteAnimator());
    script.anim = &animator;
    root.addComponent<ResetSpeed>().excav = &script;
    (void)upper;
    return root;
}

}  // namespace game
