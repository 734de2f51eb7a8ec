// Keyboard driving of the active vehicle.

#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "game/core/EventManager.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/vehicle/KeyboardDriving.h"

using namespace game;

namespace {

// Puts a tagged truck, an untagged excavator and a KeyboardDriving component in one scene and
// checks which controller's inputs the keys reach. Key events are queued by pressKey and
// releaseKey and take effect in the next frame(), so a test changes keys, runs a frame and then
// reads the inputs.
struct Keys : game::test::DrivingFixture {
    CarController* truck = nullptr;
    CarController* excavator = nullptr;
    void SetUp() override {
        DrivingFixture::SetUp();
        load([&](sw::Scene& s) {
            flatGround(s);
            sw::GameObject& t = DumpTruckBuilder::build(s, nullptr);
            t.setTag("Vehicle");
            truck = t.getComponent<CarController>();
            sw::GameObject& e = ExcavatorBuilder::build(s, nullptr);
            e.transform().setPosition({20, 0, 0});
            excavator = e.getComponent<CarController>();
            s.createObject("Keyboard").addComponent<KeyboardDriving>();
        });
    }
    void TearDown() override { sw::Input::reset(); }
    // One frame with the queued key events applied.
    void frame() {
        // Comes before the step so that the component sees the key change within the same frame.
        sw::Input::beginFrame(0.02f);
        run(1);
    }
};

}  // namespace

TEST_F(Keys, ThrottleReverseAndBrakeKeysWriteTheTaggedVehiclesInputs) {
    struct Case {
        const char* key;
        float yAxis;
        bool brake;
    };
    const Case cases[] = {{"W", 1, false},
                          {"Up", 1, false},
                          {"S", -1, false},
                          {"Down", -1, false},
                          {"Space", 0, true}};
    for (const Case& c : cases) {
        sw::Input::pressKey(c.key);
        frame();
        EXPECT_EQ(truck->inputs.yAxis, c.yAxis) << c.key;
        EXPECT_EQ(truck->inputs.BreakPress, c.brake) << c.key;
        sw::Input::releaseKey(c.key);
        // Letting go must write the neutral values back, which also gives the next key a clean
        // start.
        frame();
        EXPECT_EQ(truck->inputs.yAxis, 0.0f) << c.key;
        EXPECT_FALSE(truck->inputs.BreakPress) << c.key;
    }
}

TEST_F(Keys, LeavesOtherControlsAloneWhileNoKeyChangesAndFollowsTheActivatedVehicle) {
    truck->inputs.yAxis = -1;  // an on-screen pedal
    // No key changes in these two frames, so the component must not write, and the pedal's -1 has
    // to survive both.
    frame();
    frame();
    EXPECT_EQ(truck->inputs.yAxis, -1.0f);
    truck->inputs.yAxis = 0;

    // The fixture leaves the excavator untagged, so it is this event that makes it the one the
    // keys drive. The truck's pedal was zeroed first, so a W that still reached the truck would
    // show.
    EventManager::SwitchVehicleControlsEvent.raise(&excavator->gameObject());
    sw::Input::pressKey("W");
    frame();
    EXPECT_EQ(excavator->inputs.yAxis, 1.0f);
    EXPECT_EQ(truck->inputs.yAxis, 0.0f);
}
