/*
 * Adds the free-play machines to a scene: an excavator making its rounds and a parked tractor with
 * a trailer hitched behind. build() reads the saved level number and adds nothing on career
 * levels. buildTractorTrailer() does not make that check and takes its pose and ground height from
 * the caller, so the pair can also be set up elsewhere. The two vehicles are separate bodies under
 * the same parent, held together only by a hinge, and they must be in position before that hinge
 * is made.
 */
#include "game/scenes/FreeModeExtras.h"

#include <string>

#include "engine/physics/HingeJoint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFactory.h"
#include "game/core/SaveKeys.h"
#include "game/levels/LevelManager.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/scenes/MachineParts.h"
#include "game/scenes/MachineTuning.h"
#include "game/scenes/SiteLayout.h"
#include "game/tools/SiteExcavatorRounds.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CentreOfMass.h"
#include "game/vehicle/TrailerController.h"

namespace game {

namespace {

using sw::Vector3;
using C = MachineColours;

// Tuning of the pair, in the machines' style: each body's centre of mass lies over the middle
// of its wheels so that it rests level on its springs.
struct TractorTuning {
    static constexpr float mass = 5200.0f;
    static constexpr float frontZ = 1.35f, rearZ = -1.05f, halfTrack = 0.95f;
    // The hitch lies 1.15 m behind the rear axle. The drawn hitch, the trailer's position and the
    // hinge anchor all use these two values, so they move together when one is changed.
    static constexpr float hitchZ = -2.2f, hitchY = 0.75f;
    static inline const WheelTuning front{0.45f, 40.0f, 0.25f, 110000.0f, 11000.0f,
                                          0.5f,  0.4f,  1.1f,  1.0f,      0.8f,
                                          0.3f,  1.1f,  0.8f,  0.9f,      1.5f};
    static inline const WheelTuning rear{0.7f, 70.0f, 0.25f, 110000.0f, 11000.0f, 0.5f, 0.4f, 1.1f,
                                         1.0f, 0.8f,  0.3f,  1.1f,      0.8f,     0.9f, 2.0f};
    static inline const DriveTuning drive{{-5.0f, 0.0f, 6.0f, 4.2f, 3.0f},
                                          4.0f,
                                          {0, 30, 60, 80, 90, 95, 85, 60, 0, 0},
                                          8000.0f,
                                          700.0f,
                                          false,
                                          16000.0f,
                                          400.0f,
                                          25.0f};
};

struct TrailerTuning {
    static constexpr float mass = 2600.0f;
    // The middle of the two axles is z = -2.9, which is also the middle of the bed. Moving an axle
    // shifts the centre of mass, but the bed's numbers in buildTrailer() are written out and must
    // be changed by hand.
    static constexpr float axleZ0 = -2.2f, axleZ1 = -3.6f, halfTrack = 0.9f;
    static inline const WheelTuning wheel{0.42f, 30.0f, 0.2f, 80000.0f, 8000.0f, 0.5f, 0.4f, 1.1f,
                                          1.0f,  0.8f,  0.3f, 1.1f,     0.8f,    0.9f, 1.0f};
};

// Only the yaw of the pose is applied, so the object stands upright even where the ground slopes.
void place(sw::Transform& t, const LevelPose& p, float y) {
    t.setPosition({p.x, y, p.z});
    t.setRotation(sw::Quaternion::Euler(0, p.yaw, 0));
}

sw::GameObject& buildTractor(sw::Scene& s, sw::GameObject* parent) {
    using T = TractorTuning;
    sw::GameObject& root = s.createObject("Tractor", parent);
    // The centre of mass comes out at z = (1.35 - 1.05) / 2 = 0.15, midway between the axles.
    MachineParts::body(root,
                       {T::mass, Vector3{0, 0.9f, (T::frontZ + T::rearZ) * 0.5f}, 0.05f, 0.5f, {}});

    // Bonnet in front, cab over the rear axle, mudguards over the big rear tyres.
    MachineParts::box(s, root, "Chassis", {0.9f, 0.45f, 3.8f}, {0, 0.75f, 0.1f}, C::trim, true);
    MachineParts::box(s, root, "Bonnet", {1.0f, 0.8f, 1.9f}, {0, 1.3f, 1.0f}, C::yellow, true);
    MachineParts::part(s, root, "Cab", sw::MeshFactory::roundedBox({1.6f, 1.6f, 1.5f}, 0.1f),
                       MachineParts::paint(C::yellow), {0, 2.05f, -0.75f});
    // The cab's front face is at z = 0 and the pane is 0.04 thick, centred at 0.02, so it sits on
    // the face instead of inside the cab.
    MachineParts::box(s, root, "Windscreen", {1.4f, 0.8f, 0.04f}, {0, 2.3f, 0.02f}, C::glass,
                      false);
    MachineParts::box(s, root, "Roof", {1.7f, 0.1f, 1.6f}, {0, 2.9f, -0.75f}, C::trim, false);
    // The cab is drawn as a rounded mesh; a plain box of the same size and centre serves as its
    // collision shape.
    MachineParts::collider(s, root, "CabCollider", {1.6f, 1.6f, 1.5f}, {0, 2.05f, -0.75f});
    // Here x is only a sign, giving the side and the name; the real offset is x times halfTrack,
    // or 0.95 m either way.
    for (float x : {-1.0f, 1.0f})
        MachineParts::box(s, root, x < 0 ? "MudguardL" : "MudguardR", {0.5f, 0.08f, 1.5f},
                          {x * T::halfTrack, 1.5f, T::rearZ}, C::trim, false);
    // The bar runs from z = -2.2, the hitch point, forward to -1.7, where it overlaps the chassis
    // end at -1.8.
    MachineParts::box(s, root, "Hitch", {0.2f, 0.15f, 0.5f}, {0, T::hitchY, T::hitchZ + 0.25f},
                      C::steel, false);
    MachineParts::box(s, root, "Exhaust", {0.1f, 0.9f, 0.1f}, {0.4f, 2.0f, 1.6f}, C::trim, false);

    // The children keep the order of the excavator's campos: 0 is the chase anchor, 1 the close
    // view.
    sw::GameObject& campos = MachineParts::node(s, root, "campos", {});
    MachineParts::node(s, campos, "ChaseAnchor", {0, 1.8f, 0});
    MachineParts::node(s, campos, "CloseAnchor", {0, 2.5f, -0.5f});

    auto& car = root.addComponent<CarController>();
    sw::GameObject& visuals = MachineParts::node(s, root, "Wheels", {});
    // The first pass makes the front axle, which steers, and the second the rear axle, which
    // drives. Wheel centres are set one radius above the root's origin, so the tyres' lowest
    // points are level with it.
    for (int i = 0; i < 2; ++i) {
        bool front = i == 0;
        const WheelTuning& t = front ? T::front : T::rear;
        float z = front ? T::frontZ : T::rearZ;
        AxleInfo axle;
        axle.motor = !front;
        axle.steering = front;
        axle.steerCoeff = front ? 0.1f : 0.0f;
        for (int side : {-1, 1}) {
            std::string name = std::string(front ? "Front" : "Rear") + (side < 0 ? "L" : "R");
            WheelInfo w =
                MachineParts::wheel(s, root, visuals, name, t, {side * T::halfTrack, t.radius, z},
                                    front ? 0.35f : 0.5f);
            // Parked: the brakes hold it until a driver takes over.
            w.collider->setBrakeTorque(car.maxBrakeTorque);
            (side < 0 ? axle.leftWheel : axle.rightWheel) = w;
        }
        // The list takes a copy, so both wheels have to be in the axle before this point.
        car.axleInfos.push_back(axle);
    }
    const DriveTuning& d = T::drive;
    MachineParts::drive(car, d);
    // Each of the four wheels gets a quarter of the tuned brake torque. This replaces the torque
    // set in the loop above, which was read from the controller before the tuning was applied.
    for (AxleInfo& axle : car.axleInfos) {
        axle.leftWheel.collider->setBrakeTorque(d.maxBrakeTorque / 4);
        axle.rightWheel.collider->setBrakeTorque(d.maxBrakeTorque / 4);
    }
    return root;
}

// The trailer's root sits at the tractor's hitch; its body reaches back from there.
sw::GameObject& buildTrailer(sw::Scene& s, sw::GameObject* parent) {
    using T = TrailerTuning;
    sw::GameObject& root = s.createObject("Trailer", parent);
    MachineParts::body(
        root, {T::mass, Vector3{0, 0.8f, (T::axleZ0 + T::axleZ1) * 0.5f}, 0.05f, 0.5f, {}});

    // Reaches from the root's origin, the hitch point, back to z = -1.6, under the front of the
    // bed, which starts at -0.8.
    MachineParts::box(s, root, "Drawbar", {0.15f, 0.12f, 1.6f}, {0, 0.75f, -0.8f}, C::trim, false);
    MachineParts::box(s, root, "Bed", {2.1f, 0.25f, 4.2f}, {0, 1.0f, -2.9f}, C::yellow, true);
    for (float x : {-1.0f, 1.0f})
        MachineParts::box(s, root, x < 0 ? "SideL" : "SideR", {0.08f, 0.6f, 4.2f},
                          {x * 1.03f, 1.4f, -2.9f}, C::yellow, true);
    MachineParts::box(s, root, "Front", {2.1f, 0.6f, 0.08f}, {0, 1.4f, -0.82f}, C::yellow, true);
    MachineParts::box(s, root, "Tail", {2.1f, 0.6f, 0.08f}, {0, 1.4f, -4.98f}, C::yellow, true);

    auto& trailer = root.addComponent<TrailerController>();
    sw::GameObject& visuals = MachineParts::node(s, root, "Wheels", {});
    for (int i = 0; i < 2; ++i) {
        float z = i == 0 ? T::axleZ0 : T::axleZ1;
        TrailerAxleInfo axle;
        for (int side : {-1, 1}) {
            std::string name = std::to_string(i) + (side < 0 ? "L" : "R");
            (side < 0 ? axle.leftWheel : axle.rightWheel) = MachineParts::wheel(
                s, root, visuals, name, T::wheel, {side * T::halfTrack, T::wheel.radius, z}, 0.35f);
        }
        trailer.trailerAxleInfos.push_back(axle);
    }
    return root;
}

}  // namespace

LevelPose FreeModeExtras::siteExcavatorPose() {
    // East of the sand pit, on the flat ground between the pit and the centre pad.
    return {112, 142, 0};
}

LevelPose FreeModeExtras::tractorPose() {
    // North of the huts' pad, facing west along it, the trailer towards the east.
    return {150, 92, 270};
}

// Puts the tractor at the pose and lines the trailer up straight behind it. groundY is called
// without a check, so it must not be null; it is asked only for the height at the pose, and both
// vehicles use that height.
TractorTrailer FreeModeExtras::buildTractorTrailer(sw::Scene& scene, sw::GameObject* parent,
                                                   const LevelPose& pose,
                                                   float (*groundY)(float x, float z)) {
    TractorTrailer pair;
    sw::GameObject& tractor = buildTractor(scene, parent);
    // The extra 0.05 m starts the wheels just clear of the ground, so the machine settles onto its
    // springs.
    place(tractor.transform(), pose, groundY(pose.x, pose.z) + 0.05f);
    // Needs the tractor's final position and rotation, so it comes after place(). With the pose
    // (150, 92) and yaw 270, the 2.2 m behind the tractor point east and the hitch is at x =
    // 152.2, z = 92.
    sw::Vector3 hitch =
        tractor.transform().transformPoint({0, TractorTuning::hitchY, TractorTuning::hitchZ});

    sw::GameObject& trailer = buildTrailer(scene, parent);
    // This gives the trailer the tractor's heading; its x and z are then replaced by those of the
    // hitch.
    place(trailer.transform(), pose, groundY(pose.x, pose.z) + 0.05f);
    // The trailer's root (its drawbar's eye) on the tractor's hitch pin.
    trailer.transform().setPosition({hitch.x, tractor.transform().position().y, hitch.z});
    // The hinge turns about the vertical at the hitch, so the trailer swings behind in turns.
    auto& joint = trailer.addComponent<sw::HingeJoint>();
    // The anchor is in the trailer's own frame. The trailer's root has the tractor's height, not
    // the hitch's, so adding hitchY here brings the anchor exactly onto the hitch; a root placed
    // at hitch.y would count that height twice.
    joint.setAnchor({0, TractorTuning::hitchY, 0});
    joint.setAxis({0, 1, 0});
    joint.setConnectedBody(tractor.getComponent<sw::RigidBody>());
    pair.tractor = &tractor;
    pair.trailer = &trailer;
    return pair;
}

TractorTrailer FreeModeExtras::build(sw::Scene& scene) {
    // Checked before anything is created, so a career level does not even get the empty parent
    // object.
    if (LevelManager::isCareerLevel(SaveKeys::levelno.read()))
        return {};
    sw::GameObject& parent = scene.createObject("FreeModeExtras");
    // A second excavator at work by the sand pit: it trundles about on its treads.
    sw::GameObject& worker = ExcavatorBuilder::buildSiteExcavator(scene, &parent);
    const LevelPose p = siteExcavatorPose();
    // Set straight on the ground without the tractor's 0.05 m of clearance, since this model has
    // no physics to settle it.
    place(worker.transform(), p, siteHeight(p.x, p.z));
    worker.addComponent<SiteExcavatorRounds>();
    return buildTractorTrailer(scene, &parent, tractorPose(), &siteHeight);
}

}  // namespace game
