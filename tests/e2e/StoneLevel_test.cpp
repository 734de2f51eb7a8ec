// Level 7 played from the command line's entry point with a committed QA script
// (tests/e2e/scripts/level7_five_stones.jsonl) through the on-screen controls: the switch
// button, then fingers on the tool joysticks' arrows and knobs. The excavator scoops the five
// stones one by one, lifts each over the waiting truck's walls and drops it into the bed.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ScriptedRun.h"

using nlohmann::json;

namespace {

std::string script(const char* name) {
    std::filesystem::path p = std::filesystem::path(SITEWORK_TESTS_DIR) / "e2e" / "scripts" / name;
    std::ifstream in(p);
    EXPECT_TRUE(in) << p;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The truck waits at (85, 104) facing east: its bed runs from its tail at x 81.25 to 86.65,
// 2.4 m wide about z 104, its floor 1.35 m and the top of its walls 3.05 m above the ground
// (10 m here). A stone's centre in the bed is at most half its diagonal (0.47 m) above that.
bool inTheBed(const json& stone) {
    float x = stone["position"][0], y = stone["position"][1], z = stone["position"][2];
    return x > 81.25f && x < 86.65f && z > 102.8f && z < 105.2f && y > 11.35f && y < 13.52f;
}

}  // namespace

TEST(StoneLevel, TheExcavatorLoadsTheFiveStonesIntoTheTrucksBedEachCountedOnce) {
    e2e::RunResult run = e2e::play(e2e::scratch("level7-stones"),
                                   script("level7_five_stones.jsonl"), {"--level", "7"});
    ASSERT_EQ(run.code, 0);
    const std::vector<json>& d = run.dumps;
    // In work mode at the start, with the first stone lifted, and at quit.
    ASSERT_EQ(d.size(), 3u);

    const json& start = d[0];
    EXPECT_EQ(start["vehicle"]["name"], "Excavator");
    std::vector<std::string> ui = start["ui"];
    EXPECT_NE(
        std::find(ui.begin(), ui.end(), "Canvas/VehicleToolControls/ExcavatorTool/LeftJoystick"),
        ui.end());
    EXPECT_EQ(start["level"]["totalTasks"], 5);
    EXPECT_EQ(start["level"]["excavatorTotalTasks"], 0);
    ASSERT_EQ(start["stones"].size(), 5u);
    for (const json& s : start["stones"]) {
        EXPECT_NEAR(s["position"][1].get<float>(), 10.225f, 0.05f) << s["name"];
        EXPECT_FALSE(s["counted"].get<bool>());
    }

    // The stone nearest the truck rides in the bucket, its underside above the truck's walls;
    // the others still lie where they were, nothing has counted yet.
    const json& lifted = d[1];
    EXPECT_EQ(lifted["level"]["dumperTasks"], 0);
    int riding = 0;
    for (const json& s : lifted["stones"]) {
        SCOPED_TRACE(s["name"].get<std::string>());
        if (s["name"] == "Stone4") {
            EXPECT_TRUE(s["inBucket"].get<bool>());
            EXPECT_GT(s["position"][1].get<float>() - 0.225f, 13.05f);
        } else {
            EXPECT_NEAR(s["position"][1].get<float>(), 10.225f, 0.05f);
        }
        riding += s["inBucket"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(riding, 1);

    // The fifth stone completed the level at once as it came into the bed's volume, with over
    // a quarter of its two minutes left: all five counted (truck tasks, none of the
    // excavator's), the first four lying on the bed's floor or on each other, and nothing
    // was dug on the way.
    const json& end = d[2];
    EXPECT_EQ(end["level"]["dumperTasks"], 5);
    EXPECT_EQ(end["level"]["excavatorTasks"], 0);
    std::vector<std::string> dialogs = end["hud"]["dialogs"];
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), "GameCompleteDialoge"), dialogs.end());
    EXPECT_GT(end["level"]["times"].get<float>(), 30.0f);
    EXPECT_EQ(end["terrain"]["changedSamples"], 0);
    int lying = 0;
    for (const json& s : end["stones"]) {
        SCOPED_TRACE(s["name"].get<std::string>());
        EXPECT_TRUE(s["counted"].get<bool>());
        EXPECT_TRUE(inTheBed(s)) << s["position"];
        lying += s["inBed"].get<bool>() && s["position"][1].get<float>() < 12.6f ? 1 : 0;
    }
    EXPECT_GE(lying, 4);
}
