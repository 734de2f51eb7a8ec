// Level 1 played from the command line's entry point as a tester plays it: the truck is driven
// from its start pose into the parking zone with the on-screen pedals and steering buttons,
// and the level completes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/QaScript.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path scratchDir(const std::string& name) {
    const char* base = std::getenv("SITEWORK_TEST_TMP");
    fs::path dir = fs::path(base ? base : "/tmp") / "e2e" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::vector<json> runScript(const fs::path& dir, const std::string& script, int& code) {
    std::ofstream(dir / "script.jsonl") << script;
    std::vector<std::string> args = {"--headless",
                                     "--level",
                                     "1",
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--script",
                                     (dir / "script.jsonl").string(),
                                     "--dump",
                                     (dir / "dump.jsonl").string()};
    std::string error;
    auto options = app::parseOptions(args, error);
    EXPECT_TRUE(options) << error;
    code = app::App(*options).run();
    std::vector<json> dumps;
    std::ifstream in(dir / "dump.jsonl");
    for (std::string line; std::getline(in, line);)
        dumps.push_back(json::parse(line));
    return dumps;
}

// The route: up the gate road, a left turn onto the centre pad, into the zone, brake.
const char* kLevelOneDrive = R"(# level 1: park the truck on the centre pad
{"at": 0.5, "do": "dump"}
{"at": 1.0, "do": "press", "path": "Canvas/DrivingControls/Race"}
{"at": 3.5, "do": "release", "path": "Canvas/DrivingControls/Race"}
{"at": 9.4, "do": "press", "path": "Canvas/DrivingControls/SteerButtons/Left"}
{"at": 16.9, "do": "release", "path": "Canvas/DrivingControls/SteerButtons/Left"}
{"at": 16.9, "do": "dump"}
{"at": 17.0, "do": "press", "path": "Canvas/DrivingControls/Race"}
{"at": 17.4, "do": "release", "path": "Canvas/DrivingControls/Race"}
{"at": 20.0, "do": "press", "path": "Canvas/DrivingControls/Break"}
{"at": 22.0, "do": "release", "path": "Canvas/DrivingControls/Break"}
{"at": 22.5, "do": "dump"}
{"at": 22.6, "do": "quit"}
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
    fs::path dir = scratchDir("level1-drive");
    int code = -1;
    std::vector<json> dumps = runScript(dir, kLevelOneDrive, code);
    ASSERT_EQ(code, 0);
    ASSERT_EQ(dumps.size(), 4u);  // three dumps and the closing one

    const json& start = dumps[0];
    EXPECT_EQ(start["store"]["levelno"], 1);
    EXPECT_EQ(start["timeScale"], 1.0);
    EXPECT_EQ(start["vehicle"]["name"], "DumpTruck");
    EXPECT_NEAR(start["vehicle"]["position"][0].get<float>(), 128.0f, 0.5f);
    EXPECT_NEAR(start["vehicle"]["position"][2].get<float>(), 58.0f, 0.5f);
    std::vector<std::string> ui = start["ui"];
    for (const char* control :
         {"Canvas/DrivingControls/Race", "Canvas/DrivingControls/Reverse",
          "Canvas/DrivingControls/Break", "Canvas/DrivingControls/SteerButtons/Left",
          "Canvas/DrivingControls/SteerButtons/Right", "Canvas/CameraButton"})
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
