// Whole machines in the real physics: the truck and the excavator as the game builds them,
// driven through their controllers' input records.

#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/SaveKeys.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/scenes/MachineTuning.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

// Drives the built truck and excavator over box ground, a terrain or a ramp and checks gear
// changes, braking, climbing, steering, sound muting and the track texture. A test builds a scene,
// in most cases lets the machine settle for 60 steps, then writes the controller's inputs and
// steps the engine until a condition holds or a step limit runs out. One step is 0.02 s, so step
// counts become seconds by that factor. Gears are indices: 0 is reverse, 1 neutral, 2 first and 3
// second. Input counts only on a machine tagged Vehicle, so both build helpers set the tag.
struct TruckDriving : DrivingFixture {
    sw::GameObject* truck = nullptr;
    CarController* car = nullptr;

    // Loading runs the lambda at once, so the truck pointer is set when load returns and the
    // controller can be fetched. The extra 0.05 m of height starts the truck just above the
    // ground, to drop onto its springs.
    void build(std::function<void(sw::Scene&)> ground, sw::Vector3 at = {}) {
        load([&](sw::Scene& s) {
            ground(s);
            truck = &DumpTruckBuilder::build(s, nullptr);
            truck->transform().setPosition(at + sw::Vector3{0, 0.05f, 0});
            truck->setTag("Vehicle");
        });
        car = truck->getComponent<CarController>();
        ASSERT_NE(car, nullptr);
    }
    // Lets the truck settle on its springs with no input: the box ends in neutral.
    void settle() {
        run(60);
        ASSERT_EQ(car->transmission.gear, 1);
        ASSERT_LT(car->speed, 0.05f);
    }
    // Works on a copy of the gearbox, so asking for the shift speed of first gear does not change
    // the gear the truck is in. The 0 leaves out the engine load, which can raise the shift point.
    float upShiftSpeedOfFirst() const {
        Transmission t = car->transmission;
        t.gear = 2;
        return t.upShiftSpeed(car->firstWheelRadius(), 0.0f);
    }
};

}  // namespace

TEST_F(TruckDriving, FullThrottleEngagesFirstShiftsToSecondPastItsShiftSpeedAndKeepsGoing) {
    for (auto ground : {&DrivingFixture::flatGround, &DrivingFixture::flatTerrain}) {
        SCOPED_TRACE(ground == &DrivingFixture::flatGround ? "box ground" : "flat terrain");
        // The box is centred on the origin with its top at y = 0. The terrain has its corner there
        // and its surface at y = 10, so the truck starts midway across it with 196 m ahead before
        // the edge.
        build(ground,
              ground == &DrivingFixture::flatGround ? sw::Vector3{} : sw::Vector3{128, 10, 60});
        settle();
        car->inputs.yAxis = 1;
        int toFirst = runUntil(100, [&] { return car->transmission.gear == 2; });
        ASSERT_GT(toFirst, 0);
        EXPECT_LE(toFirst * 0.02f, 0.5f);

        // 1800 rpm in first (7 x 2.64) on 0.5 m wheels.
        const float shiftSpeed = upShiftSpeedOfFirst();
        // 0.10472 turns rpm into rad/s, so 1800 rpm is 188.5 rad/s; divided by the ratio 18.48 and
        // times the 0.5 m radius that gives about 5.10 m/s.
        ASSERT_NEAR(shiftSpeed, 1800 * 0.5f * 0.10472f / (7 * 2.64f), 0.01f);
        float speedAtShift = 0;
        int toSecond = runUntil(1000, [&] {
            // Stored before the gear is tested, so it ends as the speed in the very step that
            // second gear is first seen.
            speedAtShift = car->speed;
            return car->transmission.gear == 3;
        });
        ASSERT_GT(toSecond, 0) << "still in gear " << car->transmission.gear << " at " << car->speed
                               << " m/s";
        // The engine's load may raise the shift point by up to 10 %.
        EXPECT_GT(speedAtShift, shiftSpeed);
        // With the 5.10 m/s from above the upper bound is about 5.81 m/s; the 0.2 leaves room for
        // speed gained in the step of the shift.
        EXPECT_LT(speedAtShift, shiftSpeed * 1.1f + 0.2f);
        EXPECT_GT(forwardSpeed(*car), 0.0f);

        run(150);
        EXPECT_GT(car->speed, speedAtShift + 1.0f);
        EXPECT_GE(car->transmission.gear, 3);
        // It drove straight ahead.
        EXPECT_NEAR(truck->transform().position().x,
                    ground == &DrivingFixture::flatGround ? 0 : 128, 0.5f);
        // Both rounds share one engine and build registers its scene under index 0 again, so the
        // first scene is shut down before the next is loaded.
        engine.scenes().shutdown();
    }
}

// The same pedal value of -1 means brake while the truck rolls forward and reverse drive once it
// has stopped. The test follows that change from the first braking step to gear 0.
TEST_F(TruckDriving, HoldingReverseWhileRollingForwardBrakesToAStopThenBacksUp) {
    build(&DrivingFixture::flatGround);
    settle();
    car->inputs.yAxis = 1;
    ASSERT_GT(runUntil(1000, [&] { return car->speed > 5.0f; }), 0);
    car->inputs.yAxis = -1;
    run(1);
    EXPECT_TRUE(car->brake);
    EXPECT_EQ(car->brakeTorque, car->maxBrakeTorque);
    // The wheels turn with the truck, so anti-lock lets the brakes bite: a quarter each.
    EXPECT_FLOAT_EQ(car->axleInfos[0].leftWheel.collider->brakeTorque(),
                    car->maxBrakeTorque * 0.25f);

    float previous = car->speed;
    int stopped = runUntil(500, [&] {
        // Below 1 m/s the comparison is dropped, so the passage through standstill into reverse
        // does not count as speeding up.
        if (car->speed > 1.0f) {
            EXPECT_LE(car->speed, previous) << "it must not speed up while braking";
        }
        previous = car->speed;
        return forwardSpeed(*car) < 0.0f;
    });
    ASSERT_GT(stopped, 0);
    // A 12 t truck on the brakes stops from 5 m/s well within 3 s.
    EXPECT_LT(stopped * 0.02f, 3.0f);
    // By now the pedal must have changed its meaning: the brake is released and reverse gear
    // pushes the truck past 1.5 m/s backwards.
    ASSERT_GT(runUntil(500, [&] { return forwardSpeed(*car) < -1.5f; }), 0);
    EXPECT_EQ(car->transmission.gear, 0);
    EXPECT_FALSE(car->brake);
    EXPECT_EQ(car->direction, -1);
}

// The ramp is 80 m long and so rises to about 16.6 m, which leaves the 8 m mark well short of its
// upper end. The speed check then shows the truck is still pulling there, not just creeping over
// the mark.
TEST_F(TruckDriving, ClimbsTheSteepestRampOfTheSite) {
    build([](sw::Scene& s) {
        flatGround(s);
        ramp(s, 12.0f, 8.0f);
    });
    settle();
    car->inputs.yAxis = 1;
    // Up the slope until 8 m above the ground (38 m along it).
    int top = runUntil(2000, [&] { return truck->transform().position().y > 8.0f; });
    ASSERT_GT(top, 0) << "stuck at " << truck->transform().position() << " in gear "
                      << car->transmission.gear;
    EXPECT_GT(forwardSpeed(*car), 2.0f);
}

TEST_F(TruckDriving, BrakeButtonHoldsItOnTheRampAndReleasingItRollsBack) {
    // On the site's steepest ramp and on a 15 degree slope, 20 m up, facing uphill.
    for (float degrees : {12.0f, 15.0f}) {
        SCOPED_TRACE(degrees);
        const float a = degrees * 3.14159265f / 180.0f;
        load([&](sw::Scene& s) {
            flatGround(s);
            ramp(s, degrees, 0.0f);
            truck = &DumpTruckBuilder::build(s, nullptr);
            // A point 20 m up the slope is 20 sin(a) high and 20 cos(a) along z: about 4.16 m and
            // 19.56 m at 12 degrees. The negative pitch lifts the nose to match the ramp.
            truck->transform().setPositionAndRotation(
                {0, 20 * std::sin(a) + 0.05f, 20 * std::cos(a)},
                sw::Quaternion::Euler(-degrees, 0, 0));
            truck->setTag("Vehicle");
        });
        car = truck->getComponent<CarController>();
        // Set before the first step, so the truck is braked from the start and does not roll while
        // it settles.
        car->inputs.BreakPress = true;
        run(60);
        // Taken after 1.2 s on the springs, so the settling itself is not measured as creep in the
        // 2 s that follow.
        sw::Vector3 held = truck->transform().position();
        run(100);
        EXPECT_LT(sw::Vector3::Distance(truck->transform().position(), held), 0.02f);
        EXPECT_FLOAT_EQ(car->axleInfos[1].rightWheel.collider->brakeTorque(),
                        car->maxBrakeTorque * 0.25f);
        car->inputs.BreakPress = false;
        run(100);
        EXPECT_LT(forwardSpeed(*car), -0.5f) << "in neutral it rolls back down";
        engine.scenes().shutdown();
    }
}

// Covers rest twice: a truck that never moved, and one that coasted down from 2 m/s. In the second
// case the gearbox must fall back to neutral before the truck is expected to stop.
TEST_F(TruckDriving, WithNoInputItRollsToNeutralAndComesToRest) {
    build(&DrivingFixture::flatGround);
    settle();
    sw::Vector3 parked = truck->transform().position();
    run(100);
    EXPECT_LT(sw::Vector3::Distance(truck->transform().position(), parked), 0.01f)
        << "a standing truck must not creep";

    car->inputs.yAxis = 1;
    ASSERT_GT(runUntil(500, [&] { return car->speed > 2.0f; }), 0);
    car->inputs.yAxis = 0;
    ASSERT_GT(runUntil(1500, [&] { return car->transmission.gear == 1; }), 0);
    ASSERT_GT(runUntil(2500, [&] { return car->speed < 0.02f; }), 0);
    parked = truck->transform().position();
    run(50);
    EXPECT_LT(sw::Vector3::Distance(truck->transform().position(), parked), 0.01f);
}

// The tag is taken away after settling, so the only thing that changes is whether the controller
// obeys. Gear, position and wheel visual must all stay as they were although full throttle is set.
TEST_F(TruckDriving, UntaggedVehicleIgnoresItsInput) {
    build(&DrivingFixture::flatGround);
    settle();
    truck->setTag("Untagged");
    car->inputs.yAxis = 1;
    // A visual turned away from its collider's pose shows whether the step placed it.
    sw::Transform& visual = *car->axleInfos[0].leftWheel.visual;
    const sw::Quaternion turned = sw::Quaternion::Euler(45, 0, 0);
    visual.setLocalRotation(turned);
    sw::Vector3 parked = truck->transform().position();
    run(50);
    EXPECT_EQ(car->transmission.gear, 1);
    EXPECT_LT(sw::Vector3::Distance(truck->transform().position(), parked), 0.01f);
    EXPECT_EQ(visual.localRotation(), turned);

    truck->setTag("Vehicle");
    run(2);  // the first step sees the input, the second the gearbox acts on it
    // Placing the visual from its collider undoes the 45 degree turn; the bound is 40 because the
    // wheel itself may have rolled slightly.
    EXPECT_GT(sw::Quaternion::Angle(visual.localRotation(), turned), 40.0f);
    EXPECT_EQ(car->transmission.gear, 2);  // and the throttle is obeyed from then on
}

TEST_F(TruckDriving, SteeringTurnsTheFrontWheelsLessAtSpeed) {
    build(&DrivingFixture::flatGround);
    settle();
    car->inputs.xAxis = 1;  // the buttons' value, as a pad or on-screen button writes it
    // The input step writes xAxis anew from the steering source, so the axis must be held as well
    // for full lock to last.
    sw::Input::setAxis("Horizontal", 1.0f, 100.0f);
    run(2);
    const AxleInfo& front = car->axleInfos[0];
    float standing = front.leftWheel.collider->steerAngle();
    EXPECT_FLOAT_EQ(standing, car->steerAngle(1, car->speed) * front.steerCoeff);
    EXPECT_NEAR(standing, 400.0f * front.steerCoeff, 1.5f);  // (scrubbing tyres creep a little)
    EXPECT_EQ(car->axleInfos[1].leftWheel.collider->steerAngle(), 0.0f);
    car->inputs.yAxis = 1;
    ASSERT_GT(runUntil(1000, [&] { return car->speed > 4.0f; }), 0);
    // Full input is still held, so the drop of at least 15 % comes from speed alone.
    EXPECT_LT(front.leftWheel.collider->steerAngle(), standing * 0.85f);
    EXPECT_FLOAT_EQ(front.leftWheel.collider->steerAngle(),
                    car->steerAngle(1, car->speed) * front.steerCoeff);
    run(100);
    float yaw = truck->transform().eulerAngles().y;
    EXPECT_GT(yaw, 30.0f) << "it turns right";
    // A left turn would read as a negative yaw or as one above 180, and either fails one of the
    // two bounds.
    EXPECT_LT(yaw, 180.0f);
    sw::Input::clearAxisOverrides();
}

TEST_F(TruckDriving, MusicSettingMutesAndUnmutesTheEngineOnTheNextFrame) {
    build(&DrivingFixture::flatGround);
    sw::AudioSource* engineSound = car->engine.sound;
    ASSERT_NE(engineSound, nullptr);
    auto& extra = truck->addComponent<sw::AudioSource>();
    // The setting must reach the listed sources as well as the engine's own sound, so a second
    // source is added to the list.
    car->musics.push_back(&extra);
    // The stored value reads as muted: 1 silences the sources and 0 lets them sound.
    SaveKeys::music.write(1);
    run(1);
    EXPECT_TRUE(engineSound->mute());
    EXPECT_TRUE(extra.mute());
    SaveKeys::music.write(0);
    run(1);
    EXPECT_FALSE(engineSound->mute());
    EXPECT_FALSE(extra.mute());
}

namespace {

struct ExcavatorDriving : DrivingFixture {
    sw::GameObject* machine = nullptr;
    CarController* car = nullptr;

    void build(std::function<void(sw::Scene&)> ground) {
        load([&](sw::Scene& s) {
            ground(s);
            machine = &ExcavatorBuilder::build(s, nullptr);
            machine->transform().setPosition({0, 0.05f, 0});
            machine->setTag("Vehicle");
        });
        car = machine->getComponent<CarController>();
        ASSERT_NE(car, nullptr);
    }
};

}  // namespace

TEST_F(ExcavatorDriving, CrawlsAtATrackedMachinesPaceAndClimbsTheRamp) {
    build([](sw::Scene& s) {
        flatGround(s);
        ramp(s, 12.0f, 6.0f);
    });
    run(60);
    ASSERT_EQ(car->transmission.gear, 1);
    car->inputs.yAxis = 1;
    ASSERT_GT(runUntil(100, [&] { return car->transmission.gear == 2; }), 0);
    run(300);
    // On the flat: walking pace, never faster than its low gear allows; one gear only.
    EXPECT_GT(car->speed, 1.0f);
    EXPECT_LT(car->speed, 2.0f);
    EXPECT_EQ(car->transmission.gear, 2);
    // A height of 2 m on 12 degrees is about 9.6 m along the slope, and 1500 steps allow 30 s for
    // it.
    int up = runUntil(1500, [&] { return machine->transform().position().y > 2.0f; });
    ASSERT_GT(up, 0) << "stuck at " << machine->transform().position();
}

TEST_F(ExcavatorDriving, TrackTextureFollowsTheSpeed) {
    build(&DrivingFixture::flatGround);
    run(60);
    car->inputs.yAxis = 1;
    run(200);
    auto* tracks = machine->transform()
                       .find("Undercarriage/TrackL")
                       ->gameObject()
                       .getComponent<sw::MeshRenderer>();
    ASSERT_NE(tracks, nullptr);
    // The offset equals the current speed, not the distance covered: at 1.4 m/s it is 1.4, however
    // long the machine has driven.
    EXPECT_NEAR(tracks->drawnMaterial()->mainTextureOffset.y, car->body()->velocity().magnitude(),
                1e-4f);
    // Without this a standing machine would pass, since offset and speed would both be 0.
    EXPECT_GT(tracks->drawnMaterial()->mainTextureOffset.y, 0.5f);
}
