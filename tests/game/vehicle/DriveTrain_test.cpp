// The gearbox, engine and turbo models, stepped with explicit values.

#include <gtest/gtest.h>

#include <cmath>

#include "game/menus/ShopManager.h"
#include "game/vehicle/Engine.h"
#include "game/vehicle/Transmission.h"
#include "game/vehicle/Turbine.h"

using namespace game;

namespace {

// Steps the gearbox, engine and turbo by hand with chosen inputs, so that shifts, engine speed and
// torque can be checked without a vehicle. The gearbox and engine exchange values through the
// Transmission object: the engine reads toEngineRpm and writes fromEngineTorque, which the gearbox
// multiplies into toWheelTorque. Gears are indices into gearRatios, with 0 for reverse, 1 for
// neutral and 2 for first gear. Timers advance only by the step time passed in, so the tests count
// steps to measure seconds.
constexpr float kDt = 0.02f;

// A vehicle with one driven axle on wheels of radius 0.5.
Transmission::StepInput drive(float direction, float velocity, float axleRpm = 0.0f) {
    Transmission::StepInput in;
    // This is a sum over the driven axles; with the single axle set below, it equals that axle's
    // own speed.
    in.drivenAxleRpmSum = axleRpm;
    in.motorAxleCount = 1;
    in.wheelRadius = 0.5f;
    in.direction = direction;
    in.velocity = velocity;
    // Velocity keeps its sign to tell rolling backwards from forwards, while speed is its
    // magnitude.
    in.speed = std::fabs(velocity);
    in.dt = kDt;
    return in;
}

// The skin ids are static and scale the power of every Engine, so they go back to 0 after each
// test or later torque checks would be multiplied.
struct ShopSkins : ::testing::Test {
    void TearDown() override {
        ShopManager::carSkinID = 0;
        ShopManager::wjjSkinID = 0;
    }
};

}  // namespace

TEST(Transmission, StandingWithoutInputSelectsNeutralThenTimersFreeShiftingAt04And07Seconds) {
    Transmission t;
    ASSERT_EQ(t.gear, 0);
    t.step(drive(0, 0));
    EXPECT_EQ(t.gear, 1);
    EXPECT_TRUE(t.isShifting);
    // Step k runs the timers with k-1 steps of shift time behind them.
    int shiftEnded = -1, freed = -1;
    // Sixty steps are 1.2 s, enough for both timers. The loop notes the first step at which each
    // flag is seen cleared: about step 21 for 0.4 s and step 36 for 0.7 s.
    for (int k = 2; k <= 60; ++k) {
        t.step(drive(0, 0));
        if (shiftEnded < 0 && !t.isShifting)
            shiftEnded = k;
        if (freed < 0 && !t.isDisabled)
            freed = k;
    }
    EXPECT_NEAR((shiftEnded - 1) * kDt, 0.4f, kDt + 1e-4f);
    EXPECT_NEAR((freed - 1) * kDt, 0.7f, kDt + 1e-4f);
    EXPECT_EQ(t.gear, 1);
}

TEST(Transmission, ThrottleFromNeutralEngagesFirstGearWithNoTorqueWhileShifting) {
    Transmission t;
    t.gear = 1;
    t.fromEngineTorque = 300.0f;
    t.step(drive(1, 0));
    EXPECT_EQ(t.gear, 2);
    EXPECT_TRUE(t.isShifting);
    t.step(drive(1, 0, 10));
    EXPECT_EQ(t.toWheelTorque, 0.0f);
    // The down-shift attempt at low speed is refused and so ends the shift: torque flows.
    t.step(drive(1, 0.1f, 10));
    // Engine torque times the final ratio 3.7 times first gear's 7, which is 7770.
    EXPECT_FLOAT_EQ(t.toWheelTorque, 300.0f * 3.7f * 7.0f);
    EXPECT_EQ(t.gear, 2);
}

TEST(Transmission, ShiftSpeedsOfFirstAndSecondGearOnHalfMetreWheels) {
    Transmission t;
    t.gear = 2;
    // 5.46 m/s on a 0.5 m wheel is about 104.3 rpm, and times 7 x 3.7 that is close to 2700 engine
    // rpm.
    EXPECT_NEAR(t.upShiftSpeed(0.5f, 0.0f), 5.46f, 0.005f);
    t.gear = 3;
    // Second gear lets go well below the speed at which first shifts up, so at 4.5 m/s either gear
    // stays in and the box does not hunt between them.
    EXPECT_NEAR(t.downShiftSpeed(0.5f, 0.0f), 3.96f, 0.005f);
    // Full load raises both by 10 %.
    EXPECT_NEAR(t.downShiftSpeed(0.5f, 1.0f), 3.96f * 1.1f, 0.005f);
}

TEST(Transmission, GearFollowsRoadSpeed) {
    struct Case {
        int gear;
        float speed;
        int expected;
    };
    const Case cases[] = {
        {2, 5.50f, 3},  // faster than 5.46 in first: up
        {2, 5.40f, 2},  // not yet
        {3, 3.90f, 2},  // slower than 3.96 in second: down
        {3, 4.00f, 3},  // not yet
        {2, 0.50f, 2},  // first never shifts down
        {6, 40.0f, 6},  // fifth never shifts up
    };
    for (const Case& c : cases) {
        // A new gearbox for each row, since a shift made in one would block shifting in the next
        // for 0.7 s.
        Transmission t;
        t.gear = c.gear;
        t.step(drive(1, c.speed, 100));
        EXPECT_EQ(t.gear, c.expected) << "gear " << c.gear << " at " << c.speed << " m/s";
    }
}

TEST(Transmission, UpShiftNeedsMoreThanFourMetresPerSecond) {
    Transmission t;
    // Doubling first gear's ratio from 7 to 14 halves its shift speed to about 2.73 m/s. At 3.9
    // m/s that speed is already passed, so only the separate 4 m/s minimum can hold the shift
    // back.
    t.gearRatios = {-6, 0, 14, 10};
    t.gear = 2;
    ASSERT_LT(t.upShiftSpeed(0.5f, 0.0f), 4.0f);
    t.step(drive(1, 3.9f, 100));
    EXPECT_EQ(t.gear, 2);
    t.step(drive(1, 4.1f, 100));
    EXPECT_EQ(t.gear, 3);
}

TEST(Transmission, ShiftIsRefusedWhileShiftingAndWithin07SecondsOfTheLastShift) {
    Transmission t;
    t.gear = 2;
    t.step(drive(1, 6.0f, 100));
    ASSERT_EQ(t.gear, 3);
    // Second gear's up-shift speed is about 7.64 m/s; 8 m/s asks for third at once.
    int steps = 1;
    // The cap of 100 steps, 2 s, ends the loop if the shift never comes.
    while (t.gear == 3 && steps < 100) {
        t.step(drive(1, 8.0f, 100));
        ++steps;
    }
    EXPECT_EQ(t.gear, 4);
    // The count includes the step that made the first shift, so the next one is expected at about
    // step 36 or 37.
    EXPECT_GT(steps * kDt, 0.7f);
    EXPECT_LT(steps * kDt, 0.7f + 3 * kDt);
}

TEST(Transmission, ReverseAndNeutralSelection) {
    struct Case {
        const char* what;
        int gear;
        float direction;
        float velocity;
        float axleRpm;
        int expected;
    };
    // With the pedal released, engine speed decides whether first gear stays in: 10 rpm at the
    // axle is 10 x 7 x 3.7 = 259 engine rpm and drops to neutral, while 20 rpm is 518 and holds.
    const Case cases[] = {
        {"reverse pedal in first below 0.4 m/s", 2, -1, 0.3f, 50, 0},
        {"reverse pedal in first while still rolling on", 2, -1, 0.5f, 50, 2},
        {"reverse pedal in neutral below 1 m/s", 1, -1, 0.9f, 0, 0},
        {"reverse pedal in neutral at 1 m/s", 1, -1, 1.0f, 0, 1},
        {"throttle in reverse goes to neutral", 0, 1, -0.5f, 10, 1},
        {"pedal released in reverse", 0, 0, 0.0f, 100, 1},
        {"pedal released in first at low engine speed", 2, 0, 0.5f, 10, 1},
        {"pedal released in first at speed", 2, 0, 0.5f, 20, 2},
        {"rolling backwards in first without input", 2, 0, -0.3f, 10, 1},
    };
    for (const Case& c : cases) {
        Transmission t;
        t.gear = c.gear;
        t.step(drive(c.direction, c.velocity, c.axleRpm));
        EXPECT_EQ(t.gear, c.expected) << c.what;
    }
}

TEST(Transmission, ReverseAboveMaxRpmCutsTheDrive) {
    Transmission t;
    t.gear = 0;
    t.fromEngineTorque = 200.0f;
    Transmission::StepInput in = drive(-1, -3.0f, 400);  // 400 x 6 x 3.7 = 8880 rpm
    t.step(in);
    EXPECT_EQ(t.toWheelTorque, 0.0f);
    // Gear and shift flag are put back because a gearbox in mid-shift passes no torque, which
    // would hide the result of the second step.
    t.gear = 0;
    t.isShifting = false;
    in.drivenAxleRpmSum = 300;  // 6660 rpm
    t.step(in);
    // Reverse has a negative ratio, so positive engine torque reaches the wheels as -4440 and
    // drives them backwards.
    EXPECT_FLOAT_EQ(t.toWheelTorque, 200.0f * 3.7f * -6.0f);
}

TEST(Transmission, EngineSpeedFromTheDrivenAxles) {
    Transmission t;
    t.gear = 2;
    Transmission::StepInput in = drive(1, 1.0f, 300);
    in.motorAxleCount = 2;  // two driven axles at 100 and 200 rpm
    t.step(in);
    // The axles' average counts, not their sum: 300 / 2 = 150 rpm, which gives 3885 at the engine.
    EXPECT_FLOAT_EQ(t.toEngineRpm, 150.0f * 7.0f * 3.7f);
    Transmission none;
    none.gear = 2;
    Transmission::StepInput noAxle = drive(1, 1.0f, 0);
    // With no driven axle the average would be 0 / 0, which is not a number; the engine speed has
    // to come out as plain zero.
    noAxle.motorAxleCount = 0;
    none.step(noAxle);
    EXPECT_EQ(none.toEngineRpm, 0.0f);
}

TEST(Engine, IdleTorqueOfTheDefaultCurve) {
    Engine e;
    Transmission t;
    e.step(t, 0, 0, 0, 0, 0, kDt);
    EXPECT_FLOAT_EQ(e.currentRpm, 700.0f);
    // As a check on the units, 286 Nm at 700 rpm is about 21 kW.
    EXPECT_NEAR(t.fromEngineTorque, 286.0f, 0.5f);
}

TEST(Engine, PowerCurveAddsTheNextEntryByFractionAndStaysAtItsLastEntryPastTheEnd) {
    struct Case {
        float rpm;
        float kw;
    };
    // Entries are 1000 rpm apart, and the next one is added in proportion, not blended in: 5500
    // rpm gives 105 + 0.5 x 100 = 155. On a whole thousand the fraction is zero and the entry
    // stands alone.
    const Case cases[] = {
        {1999, 30 + 0.999f * 60},
        {2000, 60},
        {5500, 105 + 0.5f * 100},
        {6000, 100},
        {6999, 100},
        {8000, 100},
    };
    Engine e;
    for (const Case& c : cases) {
        e.currentRpm = c.rpm;
        EXPECT_NEAR(e.getPowerAtRpm(e.powerArray, c.rpm, 0), c.kw, 0.01f) << c.rpm << " rpm";
    }
}

TEST_F(ShopSkins, SkinFactorScalesPowerPerVehicleKind) {
    Engine e;
    e.currentRpm = 3000;
    // Taken with both ids at 0, where the factor is 1, so the later results are plain multiples of
    // it.
    float base = e.getPowerAtRpm(e.powerArray, 3000, 0);
    ShopManager::carSkinID = 3;
    EXPECT_FLOAT_EQ(e.getPowerAtRpm(e.powerArray, 3000, 0), 4 * base);
    // The last argument picks whose skin counts: 0 reads carSkinID and 1 reads wjjSkinID, so a car
    // skin leaves the other kind's power alone.
    EXPECT_FLOAT_EQ(e.getPowerAtRpm(e.powerArray, 3000, 1), base);  // the excavator's is 0
    ShopManager::wjjSkinID = 6;
    EXPECT_FLOAT_EQ(e.getPowerAtRpm(e.powerArray, 3000, 1), 3 * base);
    ShopManager::carSkinID = 12;  // not a skin: factor 1
    EXPECT_FLOAT_EQ(e.getPowerAtRpm(e.powerArray, 3000, 0), base);
}

TEST(Engine, ThrottleRevsAStandingEngineAndTheReversePedalGivesNoLoad) {
    Engine e;
    Transmission t;
    e.step(t, 0, 0, 0, 1, 1, kDt);
    EXPECT_FLOAT_EQ(e.load, 1.0f);
    // The throttle's 1000 rpm is added afresh in each step and does not pile up, which is why the
    // next step falls straight back to 700.
    EXPECT_FLOAT_EQ(e.currentRpm, 700.0f + 1000.0f);
    e.step(t, 0, 0, 0, -1, -1, kDt);
    EXPECT_EQ(e.load, 0.0f);
    EXPECT_FLOAT_EQ(e.currentRpm, 700.0f);
    // While shifting the engine drops to idle before the throttle term.
    t.isShifting = true;
    t.toEngineRpm = 3000;
    e.step(t, 0, 10, 10, 1, 1, kDt);
    // The throttle term fits 2000 / (2 + 10 x 10), about 19.6 rpm, against 2000 / 2 = 1000 when
    // standing. The 3000 rpm from the gearbox plays no part during the shift.
    EXPECT_NEAR(e.currentRpm, 700.0f + 2000.0f / 102.0f, 0.01f);
}

TEST(Turbine, BlendsTowardsTheEngineSpeedScaledToItsRange) {
    Engine e;
    e.currentRpm = 4000;  // target 50000
    Turbine full;
    full.Main(e, kDt);
    // Starting from rest, one step covers dt x 0.5 = 0.01 of the way to the target: 50000 x 0.01 =
    // 500 rpm.
    EXPECT_FLOAT_EQ(full.rpm, 50000.0f * kDt * 0.5f);
    Turbine half;
    half.spinupSpeedMod = 0.25f;
    half.Main(e, kDt);
    EXPECT_FLOAT_EQ(half.rpm, full.rpm / 2);
    half.startRpm = 4000;  // at or below the start speed the turbo stops
    half.Main(e, kDt);
    EXPECT_EQ(half.rpm, 0.0f);
}

TEST(Turbine, AddsItsShareOfTorqueAtFullSpeed) {
    Engine plain;
    // Both gearboxes report the same 3000 rpm, which leaves the turbo as the only difference
    // between the two torques.
    Transmission a;
    a.toEngineRpm = 3000;
    plain.step(a, 0, 0, 0, 0, 0, kDt);
    Engine turbo;
    turbo.hasTurbine = true;
    turbo.turbine.rpm = turbo.turbine.maxRpm;
    turbo.currentRpm = turbo.maxRpm;  // keeps the turbo at its top speed through its step
    Transmission b;
    b.toEngineRpm = 3000;
    turbo.step(b, 0, 0, 0, 0, 0, kDt);
    // A turbo at its top speed adds 30 % to the engine's torque; a slower one would fall short of
    // this exact factor.
    EXPECT_FLOAT_EQ(b.fromEngineTorque, a.fromEngineTorque * 1.3f);
}
