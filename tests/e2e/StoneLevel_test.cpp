// Level 7 played from the command line's entry point with a committed QA script
// (tests/e2e/scripts/level7_push_stone.jsonl) through the on-screen controls: the switch
// button, then fingers held on the tool joysticks' arrows.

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

}  // namespace

TEST(StoneLevel, TheBucketPushesTheNearestStoneIntoTheTruckWhereItCountsOnce) {
    e2e::RunResult run =
        e2e::play(e2e::scratch("level7-push"), script("level7_push_stone.jsonl"), {"--level", "7"});
    ASSERT_EQ(run.code, 0);
    const std::vector<json>& d = run.dumps;
    // At the start, with the bucket down, at the truck, with the boom back up, and at quit.
    ASSERT_EQ(d.size(), 5u);

    // The switch button put the excavator in work mode; five stones lie on the ground.
    const json& start = d[0];
    EXPECT_EQ(start["vehicle"]["name"], "Excavator");
    std::vector<std::string> ui = start["ui"];
    EXPECT_NE(
        std::find(ui.begin(), ui.end(), "Canvas/VehicleToolControls/ExcavatorTool/LeftJoystick"),
        ui.end());
    EXPECT_EQ(start["level"]["totalTasks"], 5);
    ASSERT_EQ(start["stones"].size(), 5u);
    for (const json& s : start["stones"]) {
        EXPECT_NEAR(s["position"][1].get<float>(), 10.225f, 0.05f) << s["name"];
        EXPECT_FALSE(s["counted"].get<bool>());
        EXPECT_FALSE(s["inBucket"].get<bool>());
    }

    // Slewed round to the truck: the first stone was pushed from (77.5, 111) against the
    // truck's side (the truck stands at z 104, its sides 1.3 m either way) and counted once;
    // the level goes on. Nothing was dug.
    for (int i : {2, 4}) {
        SCOPED_TRACE(i);
        const json& at = d[i];
        EXPECT_EQ(at["level"]["dumperTasks"], 1);
        EXPECT_EQ(at["timeScale"], 1.0);
        EXPECT_EQ(at["terrain"]["changedSamples"], 0);
        const json& first = at["stones"][0];
        EXPECT_EQ(first["name"], "Stone0");
        EXPECT_TRUE(first["counted"].get<bool>());
        EXPECT_GT(first["position"][0].get<float>(), 82.0f);
        EXPECT_LT(first["position"][2].get<float>(), 106.5f);
        int counted = 0;
        for (const json& s : at["stones"])
            counted += s["counted"].get<bool>() ? 1 : 0;
        EXPECT_EQ(counted, 1);
    }
    EXPECT_GT(d[2]["tools"]["base"].get<float>(), 270.0f);  // turned left, to the truck
}
