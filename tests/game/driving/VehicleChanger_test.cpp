// Only the vehicle the orbit camera looks at runs and sounds; a right click picks another.

#include <gtest/gtest.h>

#include <SDL.h>

#include "DrivingScene.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "game/vehicle/VehicleChanger.h"

using namespace game;

namespace {

struct Changer : game::test::DrivingScene {
    CarController* other = nullptr;     // a second tagged truck
    CarController* untagged = nullptr;  // a truck that is not a vehicle in play
    sw::Camera* camera = nullptr;
    CameraDefault* orbit = nullptr;
    void SetUp() override {
        DrivingScene::SetUp();
        load(false, [this](sw::Scene& s) {
            sw::GameObject& b = DumpTruckBuilder::build(s, nullptr);
            b.transform().setPosition({12, 0, 0});
            b.setTag("Vehicle");
            other = b.getComponent<CarController>();
            sw::GameObject& c = DumpTruckBuilder::build(s, nullptr);
            c.transform().setPosition({-12, 0, 0});
            untagged = c.getComponent<CarController>();
            sw::GameObject& cam = s.createObject("Main Camera");
            cam.setTag("MainCamera");
            camera = &cam.addComponent<sw::Camera>();
            cam.transform().setPosition({0, 25, -30});
            cam.transform().lookAt(sw::Vector3{0, 0, 0});
            orbit = &cam.addComponent<CameraDefault>();
            orbit->setEnabled(false);  // only its target matters here
            orbit->TargetLookAt = &truck->gameObject();
            s.createObject("VehicleChanger").addComponent<VehicleChanger>();
        });
        frame();
    }
    void rightClick(sw::Vector3 world) {
        sw::Vector3 p = camera->worldToScreenPoint(world);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_RIGHT;
        e.button.x = static_cast<int>(p.x);
        e.button.y = static_cast<int>(sw::Screen::height() - p.y);  // SDL: from the top
        sw::Input::handleEvent(e);
        frame();
        e.type = SDL_MOUSEBUTTONUP;
        sw::Input::handleEvent(e);
        frame();
    }
};

}  // namespace

TEST_F(Changer, OnlyTheOrbitTargetRunsAndSoundsAndUntaggedVehiclesAreLeftAlone) {
    EXPECT_TRUE(truck->enabled());
    EXPECT_FALSE(other->enabled());
    EXPECT_TRUE(other->getComponent<sw::AudioSource>()->mute());
    EXPECT_TRUE(untagged->enabled());  // not tagged: never touched

    rightClick(other->transform().position() + sw::Vector3{0, 1.5f, 0});
    EXPECT_EQ(orbit->TargetLookAt.get(), &other->gameObject());
    frame();
    EXPECT_FALSE(truck->enabled());
    EXPECT_TRUE(truck->getComponent<sw::AudioSource>()->mute());
    EXPECT_TRUE(other->enabled());

    // A click on an untagged truck changes nothing.
    rightClick(untagged->transform().position() + sw::Vector3{0, 1.5f, 0});
    EXPECT_EQ(orbit->TargetLookAt.get(), &other->gameObject());
}
