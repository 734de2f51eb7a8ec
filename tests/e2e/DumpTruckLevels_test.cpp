// Levels 4 and 8 played from the command line's entry point as a tester plays them: the truck
// is driven from its start pose into the dumping area with the on-screen pedal, parks, and the
// bed is raised with the work-mode panel's button; tipping level 4's sand early fails.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ScriptedRun.h"

using nlohmann::json;

namespace {

bool logHas(const std::vector<json>& dumps, const std::string& text) {
    for (const json& d : dumps)
        for (const json& line : d["log"])
            if (line.get<std::string>().find(text) != std::string::npos)
                return true;
    return false;
}

bool uiHas(const json& dump, const std::string& path) {
    const auto& ui = dump["ui"];
    return std::find(ui.begin(), ui.end(), path) != ui.end();
}

// Straight on to the zone at full throttle (parking stops the truck, hides the pedals and
// freezes the game under the next objective), close the work-mode help and the objective,
// then hold the raise button until the bed is up.
const char* kLevelFour = R"(# level 4: drive the sand to the dumping area and tip it there
{"at": 0.2, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 0.4, "do": "click", "path": "Canvas/HowToPlayDialoge/Buttons"}
{"at": 0.5, "do": "dump"}
{"at": 1.0, "do": "press", "path": "Canvas/VehicleControls/Race"}
{"at": 20.0, "do": "dump"}
{"at": 20.2, "do": "click", "path": "Canvas/helpScreen/Close"}
{"at": 20.4, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 20.6, "do": "press", "path": "Canvas/VehicleToolControls/DumperTool/Raise"}
{"at": 21.7, "do": "dump"}
{"at": 23.1, "do": "release", "path": "Canvas/VehicleToolControls/DumperTool/Raise"}
{"at": 23.1, "do": "dump"}
{"at": 29.0, "do": "dump"}
{"at": 29.1, "do": "quit"}
)";

// On the way, the switch button puts the truck in work mode and the sand is tipped there.
const char* kLevelFourEarly = R"(# level 4: tip the sand before reaching the dumping area
{"at": 0.2, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 0.4, "do": "click", "path": "Canvas/HowToPlayDialoge/Buttons"}
{"at": 1.0, "do": "press", "path": "Canvas/VehicleControls/Race"}
{"at": 3.0, "do": "release", "path": "Canvas/VehicleControls/Race"}
{"at": 3.2, "do": "press", "path": "Canvas/VehicleControls/Break"}
{"at": 5.0, "do": "release", "path": "Canvas/VehicleControls/Break"}
{"at": 5.5, "do": "click", "path": "Canvas/SwitchButton"}
{"at": 6.0, "do": "click", "path": "Canvas/helpScreen/Close"}
{"at": 6.5, "do": "press", "path": "Canvas/VehicleToolControls/DumperTool/Raise"}
{"at": 7.6, "do": "dump"}
{"at": 9.0, "do": "release", "path": "Canvas/VehicleToolControls/DumperTool/Raise"}
{"at": 9.0, "do": "dump"}
{"at": 9.1, "do": "quit"}
)";

const char* kLevelEight = R"(# level 8: drive the stones to the dumping area and tip them out
{"at": 0.2, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 0.4, "do": "click", "path": "Canvas/HowToPlayDialoge/Buttons"}
{"at": 0.5, "do": "dump"}
{"at": 1.0, "do": "press", "path": "Canvas/VehicleControls/Race"}
{"at": 26.0, "do": "dump"}
{"at": 26.2, "do": "click", "path": "Canvas/helpScreen/Close"}
{"at": 26.4, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 26.6, "do": "press", "path": "Canvas/VehicleToolControls/DumperTool/Raise"}
{"at": 27.6, "do": "dump"}
{"at": 29.1, "do": "release", "path": "Canvas/VehicleToolControls/DumperTool/Raise"}
{"at": 29.1, "do": "dump"}
{"at": 32.6, "do": "dump"}
{"at": 32.7, "do": "quit"}
)";

}  // namespace

TEST(DumpTruckLevels, LevelFourParksPoursTheSandAndCompletesFourSecondsLater) {
    e2e::RunResult run = e2e::play(e2e::scratch("level4"), kLevelFour, {"--level", "4"});
    ASSERT_EQ(run.code, 0);
    const auto& d = run.dumps;
    ASSERT_EQ(d.size(), 6u);

    // Loaded with a full heap, bed down, two truck tasks to do.
    EXPECT_EQ(d[0]["level"]["dumperTotalTasks"], 2);
    EXPECT_EQ(d[0]["tools"]["bedSand"], true);
    EXPECT_EQ(d[0]["tools"]["bedSandScale"], json::array({1.0, 1.0, 1.0}));
    EXPECT_EQ(d[0]["tools"]["bed"], 0.0);

    // Parked in the zone: one task, work mode with the truck's panel.
    EXPECT_EQ(d[1]["level"]["dumperTasks"], 1);
    EXPECT_EQ(d[1]["vehicle"]["speed"], 0.0);
    EXPECT_GT(d[1]["vehicle"]["position"][0].get<float>(), 164.0f);
    EXPECT_FALSE(uiHas(d[1], "Canvas/VehicleControls/Race"));
    EXPECT_TRUE(uiHas(d[1], "Canvas/VehicleToolControls/DumperTool/Raise"));
    EXPECT_TRUE(logHas(d, "parked in : ParkingZone0"));

    // Up past 20 degrees: the sand is pouring, the heap flattening.
    EXPECT_GT(d[2]["tools"]["bed"].get<float>(), 20.0f);
    float pouringY = d[2]["tools"]["bedSandScale"][1].get<float>();
    EXPECT_LT(pouringY, 1.0f);
    EXPECT_GT(pouringY, 0.29f);
    EXPECT_EQ(d[2]["level"]["dumperTasks"], 1);

    // Poured: the second task, the heap 0.71 lower; the level ends 4 s later.
    EXPECT_EQ(d[3]["level"]["dumperTasks"], 2);
    EXPECT_NEAR(d[3]["tools"]["bedSandScale"][1].get<float>(), 0.29f, 1e-3f);
    EXPECT_EQ(d[3]["timeScale"], 1.0);
    EXPECT_EQ(d[4]["timeScale"], 0.0);
    EXPECT_EQ(d[4]["store"]["levelno"], 5);
}

TEST(DumpTruckLevels, LevelFourTippedBeforeTheDumpingAreaFails) {
    e2e::RunResult run = e2e::play(e2e::scratch("level4-early"), kLevelFourEarly, {"--level", "4"});
    ASSERT_EQ(run.code, 0);
    const auto& d = run.dumps;
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["timeScale"], 1.0);  // pouring
    EXPECT_LT(d[0]["vehicle"]["position"][0].get<float>(), 150.0f);
    EXPECT_EQ(d[0]["level"]["dumperTasks"], 0);
    // The pour counted the level's task early and the level was lost.
    EXPECT_EQ(d[1]["level"]["dumperTasks"], 1);
    EXPECT_EQ(d[1]["timeScale"], 0.0);
    EXPECT_EQ(d[1]["store"]["levelno"], 4);
    EXPECT_NEAR(d[1]["tools"]["bedSandScale"][1].get<float>(), 0.29f, 1e-3f);
    EXPECT_FALSE(logHas(d, "parked in"));
}

TEST(DumpTruckLevels, LevelEightParksAndTipsTheStonesOut) {
    e2e::RunResult run = e2e::play(e2e::scratch("level8"), kLevelEight, {"--level", "8"});
    ASSERT_EQ(run.code, 0);
    const auto& d = run.dumps;
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[0]["tools"]["bedStones"], true);
    EXPECT_EQ(d[0]["tools"]["bedSand"], false);
    EXPECT_EQ(d[1]["level"]["dumperTasks"], 1);
    EXPECT_TRUE(logHas(d, "parked in : ParkingZone0"));
    // Past 20 degrees the stones count at once; past 30 they slide out of the bed.
    EXPECT_EQ(d[2]["level"]["dumperTasks"], 2);
    EXPECT_EQ(d[2]["timeScale"], 1.0);
    EXPECT_EQ(d[3]["tools"]["bedStones"], false);
    EXPECT_EQ(d[4]["timeScale"], 0.0);
    EXPECT_EQ(d[4]["store"]["levelno"], 9);
}
