// The machines' object layout, which the tools, tasks, cameras and minimap find by name and
// child index, and the joints' conventions.

#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/scenes/MachineTuning.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

struct MachineLayout : DrivingFixture {
    sw::GameObject* truck = nullptr;
    sw::GameObject* excavator = nullptr;
    void SetUp() override {
        DrivingFixture::SetUp();
        load([&](sw::Scene& s) {
            flatGround(s);
            sw::GameObject& vehicles = s.createObject("Vehicles");
            truck = &DumpTruckBuilder::build(s, &vehicles);
            excavator = &ExcavatorBuilder::build(s, &vehicles);
            excavator->transform().setPosition({20, 0, 0});
        });
    }
    static sw::GameObject& at(sw::GameObject& root, const char* path) {
        sw::Transform* t = root.transform().find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->gameObject() : root;
    }
};

}  // namespace

TEST_F(MachineLayout, VehiclesAreChildZeroAndOneWithCameraAnchorsAndHiddenMapMarkers) {
    sw::Transform& vehicles = *truck->transform().parent();
    EXPECT_EQ(vehicles.getChild(0), &truck->transform());
    EXPECT_EQ(vehicles.getChild(1), &excavator->transform());
    for (sw::GameObject* v : {truck, excavator}) {
        SCOPED_TRACE(v->name());
        EXPECT_EQ(at(*v, "campos").transform().childCount(), 2);
        sw::GameObject& map = at(*v, "VMapPoint");
        ASSERT_GE(map.transform().childCount(), 1);
        EXPECT_FALSE(map.child(0)->activeSelf());
        EXPECT_EQ(map.child(0)->layer(), kMinimapLayer);
        EXPECT_NE(v->getComponent<CarController>(), nullptr);
    }
}

TEST_F(MachineLayout, TruckBodyAxlesAndCentreOfMass) {
    auto* car = truck->getComponent<CarController>();
    ASSERT_EQ(car->axleInfos.size(), 3u);
    EXPECT_TRUE(car->axleInfos[0].steering);
    EXPECT_FALSE(car->axleInfos[0].motor);
    EXPECT_TRUE(car->axleInfos[1].motor && car->axleInfos[2].motor);
    // The bogie's leading axle runs straight; its trailing axle steers a little against the
    // front, which pulls the truck round a tight corner instead of scrubbing it straight.
    EXPECT_FALSE(car->axleInfos[1].steering);
    EXPECT_TRUE(car->axleInfos[2].steering);
    EXPECT_LT(car->axleInfos[2].steerCoeff, 0.0f);
    EXPECT_LT(-car->axleInfos[2].steerCoeff, car->axleInfos[0].steerCoeff / 2);
    EXPECT_EQ(car->carOrWjj, 0);
    run(1);  // the centre of mass is set when the components start
    EXPECT_EQ(car->body()->mass(), DumpTruckTuning::body.mass);
    EXPECT_EQ(car->body()->centerOfMass(), DumpTruckTuning::body.centreOfMass);
    EXPECT_EQ(car->motorAxleCount, 2);
}

TEST_F(MachineLayout, TruckBedTipsUpAboutItsXAxisAndCarriesItsLoadObjects) {
    sw::GameObject& bed = at(*truck, "dumperBack");
    for (const char* hidden : {"DumperSand", "DumperStones", "UperCollider", "dumperParticles"})
        EXPECT_FALSE(at(bed, hidden).activeSelf()) << hidden;
    sw::GameObject& trigger = at(bed, "dumpertrigger");
    EXPECT_TRUE(trigger.compareTag("dumpertrigger"));
    ASSERT_NE(trigger.getComponent<sw::BoxCollider>(), nullptr);
    EXPECT_TRUE(trigger.getComponent<sw::BoxCollider>()->isTrigger());
    EXPECT_NE(at(bed, "dumperParticles").getComponent<sw::ParticleSystem>(), nullptr);

    // The tools set (angle, current y, 0) and read the x angle back.
    EXPECT_NEAR(bed.transform().localEulerAngles().x, 0.0f, 0.01f);
    float frontAtRest = at(bed, "BedFront").transform().position().y;
    sw::Vector3 e = bed.transform().localEulerAngles();
    bed.transform().setLocalEulerAngles({30, e.y, 0});
    EXPECT_NEAR(bed.transform().localEulerAngles().x, 30.0f, 0.01f);
    EXPECT_GT(at(bed, "BedFront").transform().position().y, frontAtRest + 2.0f);

    sw::GameObject& bar = at(*truck, "dumperBackBar");
    // The ram's innermost stage, retracted: half a stage length out along the bar.
    float rodAtRest = at(bar, "RamStage2").transform().position().y;
    e = bar.transform().localEulerAngles();
    bar.transform().setLocalEulerAngles({90, e.y, 0});
    EXPECT_NEAR(bar.transform().localEulerAngles().x, 90.0f, 0.5f);
    EXPECT_GT(at(bar, "RamStage2").transform().position().y, rodAtRest + 0.7f);
}

TEST_F(MachineLayout, ExcavatorJointsStartInRangeAndReachIntoTheGroundAheadOfTheTracks) {
    sw::GameObject& base = at(*excavator, "baseRotate");
    // The base slews about its own z, which stands vertical.
    EXPECT_NEAR(
        sw::Vector3::Dot(base.transform().rotation() * sw::Vector3::forward(), sw::Vector3::up()),
        1.0f, 1e-4f);
    const char* arm = "baseRotate/UpperBody/BoomMount/bigArm";
    sw::GameObject& boom = at(*excavator, arm);
    sw::GameObject& stick = at(boom, "smallArm");
    sw::GameObject& bucket = at(stick, "scoopTool");
    EXPECT_NEAR(boom.transform().localEulerAngles().z, ExcavatorTuning::boomStart, 0.01f);
    EXPECT_NEAR(stick.transform().localEulerAngles().z, ExcavatorTuning::stickStart, 0.01f);
    EXPECT_NEAR(bucket.transform().localEulerAngles().z, ExcavatorTuning::bucketStart, 0.01f);

    ASSERT_GE(bucket.transform().childCount(), 3);
    EXPECT_EQ(bucket.child(0)->name(), "particles");
    EXPECT_NE(bucket.child(0)->getComponent<sw::ParticleSystem>(), nullptr);
    EXPECT_EQ(bucket.child(1)->name(), "toolColliders");
    EXPECT_FALSE(bucket.child(1)->getComponentsInChildren<sw::BoxCollider>().empty());
    EXPECT_EQ(bucket.child(2)->name(), "sand");
    EXPECT_FALSE(bucket.child(2)->activeSelf());

    // Raising the boom lifts the stick's hinge.
    boom.transform().setLocalEulerAngles({0, 0, 0});
    float stickHinge = stick.transform().position().y;
    boom.transform().setLocalEulerAngles({0, 0, 55});
    EXPECT_GT(stick.transform().position().y, stickHinge + 1.0f);
    // Boom down, stick out: the bucket is below the ground in front of the tracks.
    boom.transform().setLocalEulerAngles({0, 0, 0});
    stick.transform().setLocalEulerAngles({0, 0, 118});
    sw::Vector3 local = excavator->transform().inverseTransformPoint(bucket.transform().position());
    EXPECT_LT(local.y, -0.5f);
    EXPECT_GT(local.z, 2.25f);
    // Slewing half round brings the arm behind the machine.
    base.transform().rotate(sw::Vector3::forward(), 180.0f, sw::Space::Self);
    local = excavator->transform().inverseTransformPoint(bucket.transform().position());
    EXPECT_LT(local.z, -2.25f);
}

TEST_F(MachineLayout, ExcavatorRunsOnFourDrivenAxlesOfHiddenWheelsUnderOneTrackMaterial) {
    auto* car = excavator->getComponent<CarController>();
    ASSERT_EQ(car->axleInfos.size(), 4u);
    EXPECT_EQ(car->carOrWjj, 1);
    for (const AxleInfo& a : car->axleInfos) {
        EXPECT_TRUE(a.motor);
        EXPECT_EQ(a.leftWheel.visual->gameObject().getComponentInChildren<sw::MeshRenderer>(),
                  nullptr);
    }
    // Front and rear pairs steer opposite ways.
    EXPECT_GT(car->axleInfos.front().steerCoeff, 0.0f);
    EXPECT_LT(car->axleInfos.back().steerCoeff, 0.0f);
    auto left = at(*excavator, "Undercarriage/TrackL").getComponent<sw::MeshRenderer>();
    auto right = at(*excavator, "Undercarriage/TrackR").getComponent<sw::MeshRenderer>();
    EXPECT_EQ(left->sharedMaterial(), right->sharedMaterial());
}
