// Level 1 played from the command line's entry point as a tester plays it: the truck is driven
// from its start pose into the parking zone with the on-screen pedals and steering buttons,
// and the level completes.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The route: up the gate road, a left turn onto the centre pad, into the zone, brake.
const char* kLevelOneDrive = R"(# level 1: park the truck on the centre pad
{"at": 0.2, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 0.4, "do": "click", "path": "Canvas/HowToPlayDialoge/Buttons"}
{"at": 0.6, "do": "dump"}
{"at": 1.0, "do": "press", "path": "Canvas/VehicleControls/Race"}
{"at": 3.0, "do": "release", "path": "Canvas/VehicleControls/Race"}
{"at": 13.6, "do": "press", "path": "Canvas/VehicleControls/SteerButtons/Left"}
{"at": 13.6, "do": "press", "path": "Canvas/VehicleControls/Race"}
{"at": 15.2, "do": "release", "path": "Canvas/VehicleControls/Race"}
{"at": 16.0, "do": "release", "path": "Canvas/VehicleControls/SteerButtons/Left"}
{"at": 16.5, "do": "dump"}
{"at": 19.3, "do": "press", "path": "Canvas/VehicleControls/Break"}
{"at": 21.3, "do": "release", "path": "Canvas/VehicleControls/Break"}
{"at": 21.8, "do": "dump"}
{"at": 21.9, "do": "quit"}
)";

bool logHas(const std::vector<json>& dumps, const std::string& text) {
    for (const json& d : dumps)
        for (const json& line : d["log"])
            if (line.get<std::string>().find(text) != std::string::npos)
                return true;
    return false;
}

}  // namespace

TEST(DrivingLevelOne, ThePedalsAndSteeringButtonsParkTheTruckAndCompleteTheLevel) {
    e2e::RunResult run = e2e::play(e2e::scratch("level1-drive"), kLevelOneDrive, {"--level", "1"});
    ASSERT_EQ(run.code, 0);
    const std::vector<json>& dumps = run.dumps;
    ASSERT_EQ(dumps.size(), 4u);  // three dumps and the closing one

    const json& start = dumps[0];
    EXPECT_EQ(start["store"]["levelno"], 1);
    EXPECT_EQ(start["timeScale"], 1.0);
    EXPECT_EQ(start["vehicle"]["name"], "DumpTruck");
    EXPECT_NEAR(start["vehicle"]["position"][0].get<float>(), 128.0f, 0.5f);
    EXPECT_NEAR(start["vehicle"]["position"][2].get<float>(), 58.0f, 0.5f);
    std::vector<std::string> ui = start["ui"];
    for (const char* control :
         {"Canvas/VehicleControls/Race", "Canvas/VehicleControls/Reverse",
          "Canvas/VehicleControls/Break", "Canvas/VehicleControls/SteerButtons/Left",
          "Canvas/VehicleControls/SteerButtons/Right", "Canvas/CameraButton"})
        EXPECT_NE(std::find(ui.begin(), ui.end(), control), ui.end()) << control;

    // After the turn the truck heads west along the pad, still running.
    const json& turned = dumps[1];
    EXPECT_LT(turned["vehicle"]["position"][0].get<float>(), 121.0f);
    EXPECT_GT(turned["vehicle"]["position"][2].get<float>(), 110.0f);
    EXPECT_EQ(turned["store"]["levelno"], 1);

    // Parked: the level ended (the game froze) and the next level is the saved one.
    const json& end = dumps[2];
    EXPECT_EQ(end["timeScale"], 0.0);
    EXPECT_EQ(end["store"]["levelno"], 2);
    EXPECT_EQ(end["level"]["dumperTasks"], 1);
    const json& p = end["vehicle"]["position"];
    EXPECT_GT(p[0].get<float>(), 103.0f);
    EXPECT_LT(p[0].get<float>(), 113.0f);
    EXPECT_GT(p[2].get<float>(), 116.0f);
    EXPECT_LT(p[2].get<float>(), 120.0f);
    EXPECT_TRUE(logHas(dumps, "parked in : ParkingZone0"));
}
