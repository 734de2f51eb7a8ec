/*
 * Drives the camera rig through real engine frames and checks where the camera ends up. One camera
 * object carries the follow camera, the orbit camera and the controller that switches between
 * them, and a vehicle holds the anchors they look at. A test first raises the vehicle switch
 * event, which gives both cameras their target, then picks a view, feeds input axes and runs
 * frames at 60 a second. The last test calls the angle clamp directly and needs no scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/camera/CameraControler.h"
#include "game/camera/CameraDefault.h"
#include "game/camera/SmoothFollow.h"
#include "game/core/EventManager.h"

using namespace game;

namespace {

// The raw pointers are filled in by the scene builder and refer to objects the scene owns, so they
// are good only while that scene is loaded.
struct Rig : ::testing::Test {
    sw::Engine engine;
    SmoothFollow* follow = nullptr;
    CameraDefault* orbit = nullptr;
    CameraControler* rig = nullptr;
    sw::GameObject* vehicle = nullptr;

    void SetUp() override {
        sw::Input::reset();
        engine.scenes().registerScene(0, "Rig", [this](sw::Scene& s) {
            sw::GameObject& cam = s.createObject("Main Camera");
            follow = &cam.addComponent<SmoothFollow>();
            orbit = &cam.addComponent<CameraDefault>();
            // Both cameras sit on the same object, so only one may be enabled at a time or they
            // would compete for its transform.
            orbit->setEnabled(false);
            rig = &cam.addComponent<CameraControler>();
            rig->cam = follow;
            rig->orbitCam = orbit;
            vehicle = &s.createObject("Truck");
            // The order of the children matters: the tests reach the chase anchor as child(0) and
            // the cab anchor as child(1).
            sw::GameObject& campos = s.createObject("campos", vehicle);
            s.createObject("chase", &campos).transform().setLocalPosition({0, 2, 0});
            s.createObject("cab", &campos).transform().setLocalPosition({0, 2.5f, 2});
        });
        engine.scenes().loadSceneNow(0);
        engine.frame(1.0f / 60.0f);
    }
    // Input is shared by the whole process, so an axis still held when a test ends would otherwise
    // reach the next one.
    void TearDown() override { sw::Input::reset(); }
};

}  // namespace

TEST_F(Rig, ActivatingAVehicleShowsTheChaseViewAndTheButtonCyclesTheViews) {
    sw::LogCapture log;
    EventManager::SwitchVehicleControlsEvent.raise(vehicle);
    EXPECT_TRUE(log.contains("player name : Truck"));
    EXPECT_EQ(follow->target.get(), vehicle->child("campos")->child(0));
    // The orbit camera gets its target too, although it is still disabled, so it is ready when its
    // view comes up.
    EXPECT_EQ(orbit->TargetLookAt.get(), vehicle->child("campos")->child(0));
    EXPECT_EQ(follow->distance, 10.0f);
    EXPECT_EQ(follow->height, 5.0f);
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(orbit->enabled());

    rig->ChangeCamera();  // close
    EXPECT_EQ(follow->target.get(), vehicle->child("campos")->child(1));
    EXPECT_EQ(follow->distance, 1.0f);
    EXPECT_FLOAT_EQ(follow->height, 0.1f);
    rig->ChangeCamera();  // orbit
    EXPECT_FALSE(follow->enabled());
    EXPECT_TRUE(orbit->enabled());
    rig->ChangeCamera();  // chase
    // Three presses take the count through 1 and 2 and back to 0.
    EXPECT_EQ(rig->count, 0);
    EXPECT_TRUE(follow->enabled());
    EXPECT_EQ(follow->distance, 10.0f);

    // A new activation returns to the chase view but keeps the button's count.
    rig->ChangeCamera();
    EventManager::SwitchVehicleControlsEvent.raise(vehicle);
    EXPECT_EQ(rig->count, 1);
    EXPECT_EQ(follow->target.get(), vehicle->child("campos")->child(0));
}

TEST_F(Rig, ChaseViewSettlesBehindAndAboveTheAnchor) {
    vehicle->transform().setRotation(sw::Quaternion::Euler(0, 90, 0));  // facing east
    EventManager::SwitchVehicleControlsEvent.raise(vehicle);
    // Two seconds, enough for the smoothed motion to come within the 0.05 tolerance.
    engine.runFrames(120, 1.0f / 60.0f);
    sw::Vector3 anchor = vehicle->child("campos")->child(0)->transform().position();
    sw::Vector3 cam = follow->transform().position();
    // Facing east the vehicle looks along +x, so 10 units behind it is -x, with z unchanged.
    EXPECT_NEAR(cam.x, anchor.x - 10.0f, 0.05f);
    EXPECT_NEAR(cam.z, anchor.z, 0.05f);
    EXPECT_NEAR(cam.y, anchor.y + 5.0f, 0.05f);
    EXPECT_GT(sw::Vector3::Dot(follow->transform().forward(), (anchor - cam).normalized()), 0.999f);
}

TEST_F(Rig, OrbitPitchClampsAndTheWheelZoomsOutsideItsDeadBand) {
    EventManager::SwitchVehicleControlsEvent.raise(vehicle);
    rig->CameraPos(2);
    engine.frame(1.0f / 60.0f);  // the orbit camera starts: pitch 10, distance 3
    ASSERT_EQ(orbit->mouseY, 10.0f);
    EXPECT_EQ(orbit->Distance, 3.0f);

    // The override is held for 10 seconds, longer than the 31 frames that rely on it.
    sw::Input::setAxis("Vertical2", -1.0f, 10.0f);
    engine.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(orbit->mouseY, 15.0f);  // 5 degrees per frame
    // Unclamped, 15 + 30 * 5 would reach 165; the pitch stops at 80.
    engine.runFrames(30, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(orbit->mouseY, 80.0f);
    sw::Input::setAxis("Vertical2", 1.0f, 10.0f);
    // From 80 down to -40 takes 24 frames at 5 degrees, so the rest push against the lower limit.
    engine.runFrames(40, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(orbit->mouseY, -40.0f);
    sw::Input::clearAxisOverrides();

    // Setting both values leaves no zoom in progress that could disturb the dead band check.
    orbit->Distance = orbit->desiredDistance = 6.0f;
    // Held for 0.02 s, the wheel covers one frame of 0.0167 s and lapses during the next.
    sw::Input::setAxis("Mouse ScrollWheel", 0.005f, 0.02f);
    engine.frame(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(orbit->desiredDistance, 6.0f);
    sw::Input::setAxis("Mouse ScrollWheel", 0.1f, 0.02f);
    float before = orbit->Distance;
    engine.frame(1.0f / 60.0f);
    // A scroll of 0.1 takes 0.5 off the distance, 5 units per unit of axis.
    EXPECT_NEAR(orbit->desiredDistance, before - 0.5f, 1e-4f);
    sw::Input::setAxis("Mouse ScrollWheel", -10.0f, 0.02f);
    engine.frame(1.0f / 60.0f);
    // At that rate -10 would add 50, so this shows the upper limit of 10.
    EXPECT_FLOAT_EQ(orbit->desiredDistance, 10.0f);
}

TEST_F(Rig, OrbitJoystickTurnsTheViewRoundAndUpAndTheCameraSettlesOnItsCircle) {
    // Yaw grows with the horizontal axis and pitch with the vertical axis pulled down; the
    // camera sits `Distance` from the anchor behind the heading the two angles give.
    struct Case {
        const char* what;
        float horizontal, vertical;
        int frames;
        // Full deflection turns 5 degrees a frame: 18 frames give a yaw of 90, and 7 frames take
        // the pitch from 10 to 45.
        float yaw, pitch;    // degrees after the frames
        // At yaw 0 and pitch 10 this is (0, sin 10, -cos 10); a yaw of 90 swings the horizontal
        // part round to -x.
        sw::Vector3 offset;  // the settled camera from the anchor, in units of Distance
    } cases[] = {
        {"no input", 0, 0, 1, 0, 10, {0, 0.17365f, -0.98481f}},
        {"right", 1, 0, 18, 90, 10, {-0.98481f, 0.17365f, 0}},
        {"left", -1, 0, 18, -90, 10, {0.98481f, 0.17365f, 0}},
        {"pulled down", 0, -1, 7, 0, 45, {0, 0.70711f, -0.70711f}},
    };
    EventManager::SwitchVehicleControlsEvent.raise(vehicle);
    rig->CameraPos(2);
    engine.frame(1.0f / 60.0f);
    sw::Transform& anchor = vehicle->child("campos")->child(0)->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Returns yaw to 0 and pitch to 10, so a case does not build on the turn made by the one
        // before.
        orbit->Reset();
        // The hold ends within the last counted frame: for 18 frames it is 0.299 s, while the
        // first 17 take 0.283 s.
        sw::Input::setAxis("Horizontal2", c.horizontal, c.frames / 60.0f - 0.001f);
        sw::Input::setAxis("Vertical2", c.vertical, c.frames / 60.0f - 0.001f);
        engine.runFrames(c.frames, 1.0f / 60.0f);
        sw::Input::clearAxisOverrides();
        EXPECT_NEAR(orbit->mouseX, c.yaw, 1e-3f);
        EXPECT_NEAR(orbit->mouseY, c.pitch, 1e-3f);
        // Three seconds without input let the camera glide to its place; the angles themselves
        // were already reached above.
        engine.runFrames(180, 1.0f / 60.0f);
        sw::Vector3 cam = orbit->transform().position();
        sw::Vector3 expected = anchor.position() + c.offset * orbit->Distance;
        EXPECT_LT(sw::Vector3::Distance(cam, expected), 0.02f) << cam << " vs " << expected;
        EXPECT_GT(
            sw::Vector3::Dot(orbit->transform().forward(), (anchor.position() - cam).normalized()),
            0.9999f);
    }
}

// 730 loses two turns and gives 10, and -400 gains one and lands on the limit of -40. 200 is
// within a turn, so it is not read as -160 and clamps to 80, not -40.
TEST(CameraDefaultMath, ClampAngleWrapsIntoOneTurnThenClamps) {
    EXPECT_FLOAT_EQ(CameraDefault::ClampAngle(730.0f, -40.0f, 80.0f), 10.0f);
    EXPECT_FLOAT_EQ(CameraDefault::ClampAngle(-400.0f, -40.0f, 80.0f), -40.0f);
    EXPECT_FLOAT_EQ(CameraDefault::ClampAngle(200.0f, -40.0f, 80.0f), 80.0f);
}
