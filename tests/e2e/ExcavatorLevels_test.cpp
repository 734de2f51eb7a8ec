// The excavator's levels played from the command line's entry point with the committed QA
// scripts (tests/e2e/scripts, also runnable by hand with --script), through the on-screen
// controls as a player plays them.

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

bool logHas(const std::vector<json>& dumps, const std::string& text) {
    for (const json& d : dumps)
        for (const json& line : d["log"])
            if (line.get<std::string>().find(text) != std::string::npos)
                return true;
    return false;
}

// The pit's deepest ground before any digging (metres; the site's ground is at 10).
constexpr float kPitFloor = 10.0f - 1.4f;

}  // namespace

TEST(ExcavatorLevels, LevelThreeDigsAtThePitAndLoadsThreeBucketsIntoTheTruck) {
    e2e::RunResult run = e2e::play(e2e::scratch("level3-dig"), script("level3_dig_and_load.jsonl"),
                                   {"--level", "3"});
    ASSERT_EQ(run.code, 0);
    const std::vector<json>& d = run.dumps;
    // One at the start, two per bucket (in the ground; tipped over the bed), one after the
    // last, and the closing one.
    ASSERT_EQ(d.size(), 9u);

    // Work mode came on by itself: the tool joysticks are shown, the driving controls not.
    std::vector<std::string> ui = d[0]["ui"];
    auto shown = [&ui](const std::string& p) {
        return std::find(ui.begin(), ui.end(), p) != ui.end();
    };
    EXPECT_TRUE(shown("Canvas/VehicleToolControls/ExcavatorTool/LeftJoystick"));
    EXPECT_TRUE(shown("Canvas/VehicleToolControls/ExcavatorTool/RightJoystick"));
    EXPECT_FALSE(shown("Canvas/VehicleControls/Race"));
    EXPECT_EQ(d[0]["vehicle"]["name"], "Excavator");
    EXPECT_EQ(d[0]["terrain"]["changedSamples"], 0);
    EXPECT_EQ(d[0]["level"]["totalTasks"], 3);

    for (int bucket = 0; bucket < 3; ++bucket) {
        SCOPED_TRACE(bucket + 1);
        const json& dug = d[1 + 2 * bucket];
        const json& tipped = d[2 + 2 * bucket];
        // In the ground: a crater below the pit's floor, and sand in the bucket.
        EXPECT_GT(dug["terrain"]["changedSamples"].get<int>(), 40);
        EXPECT_LT(dug["terrain"]["lowest"].get<float>(), kPitFloor - 0.3f);
        EXPECT_EQ(dug["tools"]["bucketSand"], true);
        EXPECT_EQ(dug["tools"]["isShovelUp"], true);
        EXPECT_EQ(dug["level"]["excavatorTasks"], bucket);
        // The truck's heap has grown by 0.31 a side for each bucket tipped so far.
        EXPECT_EQ(dug["tools"]["bedSand"], bucket > 0);
        EXPECT_NEAR(dug["tools"]["bedSandScale"][1].get<float>(), 0.07f + 0.31f * bucket, 1e-3f);
        // Slewed round to the truck and tipped: counted once.
        EXPECT_GT(tipped["tools"]["base"].get<float>(), 240.0f);  // turned left, to the truck
        EXPECT_EQ(tipped["tools"]["isShovelUp"], false);
        EXPECT_EQ(tipped["level"]["excavatorTasks"], bucket + 1);
        EXPECT_EQ(tipped["timeScale"], 1.0);
    }
    // Completed a few seconds after the third bucket: the game froze and moved to level 4.
    const json& end = d[7];
    EXPECT_EQ(end["timeScale"], 0.0);
    EXPECT_EQ(end["level"]["excavatorTasks"], 3);
    EXPECT_EQ(end["store"]["levelno"], 4);
    EXPECT_NEAR(end["tools"]["bedSandScale"][0].get<float>(), 1.0f, 1e-3f);  // three fill it
    EXPECT_FALSE(logHas(d, "parked in"));
}

TEST(ExcavatorLevels, LevelTwoDrivesTheExcavatorIntoItsZone) {
    e2e::RunResult run = e2e::play(e2e::scratch("level2-park"),
                                   script("level2_park_excavator.jsonl"), {"--level", "2"});
    ASSERT_EQ(run.code, 0);
    const std::vector<json>& d = run.dumps;
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(d[0]["vehicle"]["name"], "Excavator");
    EXPECT_EQ(d[0]["store"]["levelno"], 2);
    // On the way, still driving.
    EXPECT_EQ(d[1]["timeScale"], 1.0);
    EXPECT_GT(d[1]["vehicle"]["speed"].get<float>(), 1.0f);
    // In the zone: the level completed at once and the next one is saved.
    const json& end = d[2];
    EXPECT_EQ(end["timeScale"], 0.0);
    EXPECT_EQ(end["store"]["levelno"], 3);
    EXPECT_TRUE(logHas(d, "parked in : ParkingZone0"));
    const json& p = end["vehicle"]["position"];
    EXPECT_NEAR(p[0].get<float>(), 108.0f, 5.5f);
    EXPECT_NEAR(p[2].get<float>(), 152.0f, 5.5f);
}
