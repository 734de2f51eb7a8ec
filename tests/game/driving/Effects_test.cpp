// Rear lamps and exhaust smoke of a vehicle, from its gear, brakes and engine speed.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/vehicle/CarController.h"

using namespace game;

// The rule is 8 if the brake is on or the gear is 0, and 4 otherwise. Gear 0 is bright with the
// brake off, and gear 3 is bright only because of the brake.
TEST(RearLamps, BrightWhileBrakingOrInReverse) {
    struct Case {
        int gear;
        bool brake;
        float intensity;
    } cases[] = {{0, false, 8}, {0, true, 8}, {3, true, 8}, {1, false, 4}, {2, false, 4}};
    for (const Case& c : cases) {
        // A new car and new lamps for each row keep one result from hiding another. No scene is
        // needed, as Main is called directly on the parts.
        CarController car;
        sw::Light left, right;
        car.lights.rearLeft = &left;
        car.lights.rearRight = &right;
        car.transmission.gear = c.gear;
        car.brake = c.brake;
        car.lights.Main(car);
        EXPECT_EQ(left.intensity, c.intensity) << c.gear << " " << c.brake;
        EXPECT_EQ(right.intensity, c.intensity) << c.gear << " " << c.brake;
    }
}

TEST(RearLamps, NeedBothLamps) {
    CarController car;
    sw::Light left;
    // Main writes 4 or 8, so a start value of 1 shows any write. With the right lamp missing, the
    // left one has to stay untouched even while braking.
    left.intensity = 1.0f;
    car.lights.rearLeft = &left;
    car.brake = true;
    car.lights.Main(car);
    EXPECT_EQ(left.intensity, 1.0f);
}

TEST(ExhaustSmoke, FasterDarkerAndDenserWithEngineSpeed) {
    struct Case {
        float rpm;
        // The numbers follow from x = currentRpm / maxRpm: speed 1 + 4x, grey 0.6 - x/3, opacity 1
        // - grey and rate 25x. At 4000 of 8000, x is 0.5, which gives 3, 0.4333, 0.5667 and 12.5.
        float speed, grey, opacity, rate;
    } cases[] = {{8000, 5.0f, 0.2667f, 0.7333f, 25.0f},
                 {700, 1.35f, 0.5708f, 0.4292f, 2.1875f},
                 {4000, 3.0f, 0.4333f, 0.5667f, 12.5f}};
    for (const Case& c : cases) {
        CarController car;
        sw::ParticleSystem exhaust;
        car.smoke.exhaust = &exhaust;
        car.engine.maxRpm = 8000.0f;
        car.engine.currentRpm = c.rpm;
        car.smoke.Main(car);
        EXPECT_NEAR(exhaust.startSpeed, c.speed, 1e-3f) << c.rpm;
        EXPECT_NEAR(exhaust.startColor.r, c.grey, 1e-3f) << c.rpm;
        EXPECT_NEAR(exhaust.startColor.b, c.grey, 1e-3f) << c.rpm;
        EXPECT_NEAR(exhaust.startColor.a, c.opacity, 1e-3f) << c.rpm;
        EXPECT_NEAR(exhaust.emissionRate, c.rate, 1e-3f) << c.rpm;
    }
    CarController noExhaust;
    noExhaust.smoke.Main(noExhaust);  // absent emitter: nothing to do
}

TEST(MachineEffects, BothMachinesCarryRearLampsExhaustAndEngineSound) {
    sw::Engine engine;
    engine.scenes().registerScene(0, "Machines", [](sw::Scene& s) {
        DumpTruckBuilder::build(s, nullptr);
        // Moved 20 units aside so that the two machines do not stand inside each other.
        ExcavatorBuilder::build(s, nullptr).transform().setPosition({20, 0, 0});
    });
    engine.scenes().loadSceneNow(0);
    for (const char* name : {"DumpTruck", "Excavator"}) {
        auto* car = engine.scenes().activeScene()->find(name)->getComponent<CarController>();
        ASSERT_NE(car, nullptr) << name;
        EXPECT_NE(car->lights.rearLeft, nullptr) << name;
        EXPECT_NE(car->lights.rearRight, nullptr) << name;
        // One lamp assigned to both sides would pass the null checks above, so the two are
        // compared as well.
        EXPECT_NE(car->lights.rearLeft, car->lights.rearRight) << name;
        EXPECT_NE(car->smoke.exhaust, nullptr) << name;
        EXPECT_NE(car->engine.sound, nullptr) << name;
    }
}
