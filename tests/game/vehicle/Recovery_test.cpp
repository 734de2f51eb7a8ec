// Recovering the active machine: an upended truck is set back on its wheels where it lay, one
// caught in a building is moved to the nearest clear spot, one by the terrain's border is
// moved in, and one that fell through the ground is recovered without being asked.

#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/vehicle/VehicleRecovery.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

struct Recovery : DrivingFixture {
    sw::GameObject* truck = nullptr;
    VehicleRecovery* recovery = nullptr;

    void build(sw::Vector3 at, sw::Quaternion rotation,
               std::function<void(sw::Scene&)> extra = {}) {
        load([&](sw::Scene& s) {
            flatTerrain(s);
            if (extra)
                extra(s);
            truck = &DumpTruckBuilder::build(s, nullptr);
            truck->transform().setPositionAndRotation(at, rotation);
            truck->setTag("Vehicle");
            recovery = &s.createObject("Recovery").addComponent<VehicleRecovery>();
            recovery->SetVehicle(truck);
        });
    }
    float upright() const { return sw::Vector3::Dot(truck->transform().up(), sw::Vector3::up()); }
    sw::Vector3 at() const { return truck->transform().position(); }
};

}  // namespace

TEST_F(Recovery, AnUpendedTruckIsSetOnItsWheelsWhereItLayWithItsHeading) {
    build({128, 11.5f, 128}, sw::Quaternion::Euler(0, 30, 170));
    run(60);
    ASSERT_LT(upright(), -0.5f) << "it should lie on its roof";
    EXPECT_FALSE(recovery->hasFallenOff());
    ASSERT_TRUE(recovery->Recover());
    EXPECT_GT(upright(), 0.999f);
    EXPECT_NEAR(at().x, 128, 0.6f);
    EXPECT_NEAR(at().z, 128, 0.6f);
    EXPECT_NEAR(at().y, 10.3f, 0.01f);
    // An upended truck faces the other way along the ground; its heading is kept as it lay.
    float yaw = truck->transform().eulerAngles().y;
    EXPECT_TRUE(std::fabs(yaw - 210) < 3 || std::fabs(yaw - 30) < 3) << yaw;
    run(100);
    EXPECT_GT(upright(), 0.999f);
    EXPECT_LT(truck->getComponent<CarController>()->body()->velocity().magnitude(), 0.05f);
}

TEST_F(Recovery, ATruckCaughtInABuildingGoesToTheNearestClearSpotOutsideIt) {
    // A hut of 12 x 12 m around the truck: no spot under its roof is clear.
    build({128, 10.3f, 128}, sw::Quaternion::identity(), [](sw::Scene& s) {
        sw::GameObject& hut = s.createObject("hut");
        hut.transform().setPosition({128, 14, 128});
        hut.addComponent<sw::BoxCollider>(sw::Vector3{12, 2, 12});
    });
    EXPECT_FALSE(recovery->isClearSpot(128, 128));
    ASSERT_TRUE(recovery->Recover());
    float dx = std::fabs(at().x - 128), dz = std::fabs(at().z - 128);
    EXPECT_GT(std::max(dx, dz), 6 + recovery->footprintRadius - 1.0f) << at();
    EXPECT_LT(std::hypot(dx, dz), 6 + recovery->footprintRadius + 4.0f) << "not the nearest";
    EXPECT_TRUE(recovery->isClearSpot(at().x, at().z));
}

TEST_F(Recovery, OffTheEdgeOrThroughTheGroundItIsRecoveredWithoutAsking) {
    struct Case {
        const char* what;
        sw::Vector3 at;
    } cases[] = {{"under the ground", {60, 4, 60}},
                 {"past the border", {-20, 10.5f, 100}},
                 {"on the border", {2, 10.3f, 250}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build(c.at, sw::Quaternion::identity());
        bool outside = c.at.x < 0;
        EXPECT_EQ(recovery->hasFallenOff(), outside || c.at.y < 8) << "before the step";
        run(2);
        // The truck on the border stands where it may: only the button moves it in.
        if (!outside && c.at.y >= 8) {
            ASSERT_TRUE(recovery->Recover());
        }
        EXPECT_FALSE(recovery->hasFallenOff());
        EXPECT_GE(at().x, recovery->edgeMargin - 0.01f);
        EXPECT_LE(at().z, 256 - recovery->edgeMargin + 0.01f);
        EXPECT_NEAR(at().y, 10.3f, 0.2f);
        EXPECT_GT(upright(), 0.99f);
        engine.scenes().shutdown();
    }
}

TEST_F(Recovery, ATruckFlippedOnASlopeIsSetDownOnLevelGroundBesideIt) {
    // On its roof, half way up a 15 degree bank standing on the flat terrain.
    build({128, 16, 128}, sw::Quaternion::Euler(-15, 0, 180), [](sw::Scene& s) {
        sw::GameObject& bank = s.createObject("bank");
        bank.transform().setPositionAndRotation({128, 10 + 4 * 0.5f, 128},
                                                sw::Quaternion::Euler(-15, 0, 0));
        bank.addComponent<sw::BoxCollider>(sw::Vector3{30, 1, 40});
    });
    run(80);
    ASSERT_LT(upright(), -0.5f) << "it should lie on its roof";
    EXPECT_FALSE(recovery->isClearSpot(at().x, at().z));
    ASSERT_TRUE(recovery->Recover());
    EXPECT_GT(upright(), 0.999f);
    EXPECT_NEAR(at().y, 10.3f, 0.05f) << "on the terrain beside the bank, not on it";
    EXPECT_TRUE(recovery->isClearSpot(at().x, at().z)) << at();
    run(100);
    EXPECT_GT(upright(), 0.999f);
}
