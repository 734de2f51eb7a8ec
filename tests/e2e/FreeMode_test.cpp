// Free mode played from the main menu for three minutes of game time with each machine the
// level can draw (seed 1 draws the dump truck, seed 4 the excavator), through the on-screen
// controls and the tool keys: no clock, no mission that ends, nothing paid, the machine
// driven, its tool worked, a pause that stops the clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "ScriptedRun.h"

using nlohmann::json;

namespace {

std::string committedScript(const std::string& name) {
    std::ifstream in(std::string(SITEWORK_TESTS_DIR) + "/e2e/qa/" + name);
    EXPECT_TRUE(in) << name;
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool has(const json& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

double distance(const json& a, const json& b) {
    const json& p = a["vehicle"]["position"];
    const json& q = b["vehicle"]["position"];
    return std::hypot(p[0].get<double>() - q[0].get<double>(),
                      p[2].get<double>() - q[2].get<double>());
}

struct Machine {
    const char* seed;
    const char* name;
    const char* tool;  // the joint the I and K keys move: the bed or the boom
    double raised;     // where I leaves it after 3 s
};

}  // namespace

TEST(FreeMode, ThreeMinutesWithEitherMachineEndNothingPayNothingAndObeyTheControls) {
    const Machine machines[] = {{"1", "DumpTruck", "bed", 55.0}, {"4", "Excavator", "boom", 55.0}};
    for (const Machine& m : machines) {
        SCOPED_TRACE(m.name);
        e2e::RunResult r =
            e2e::play(e2e::scratch(std::string("free-mode-") + m.name),
                      committedScript("free-mode-tour.jsonl"), {"--ads", "0", "--seed", m.seed});
        ASSERT_EQ(r.code, 0);
        ASSERT_EQ(r.dumps.size(), 11u);  // ten dumps and the closing one
        const json& start = r.dumps[0];
        ASSERT_EQ(start["scene"]["index"], 3);
        EXPECT_EQ(start["store"]["levelno"], 31);
        EXPECT_EQ(start["vehicle"]["name"], m.name);
        EXPECT_EQ(start["hud"]["objective"], "小心驾驶，探索危险的道路！");
        EXPECT_FALSE(has(start["ui"], "Canvas/TimerPanel"));

        const json& forward = r.dumps[1];
        const json& reversed = r.dumps[2];
        EXPECT_GT(distance(forward, start), 4.0);
        EXPECT_LT(distance(reversed, start), distance(forward, start) - 2.0);

        const json& work = r.dumps[3];
        EXPECT_TRUE(has(work["hud"]["dialogs"], "helpScreen"));
        const json& raised = r.dumps[4];
        const json& lowered = r.dumps[5];
        EXPECT_NEAR(raised["tools"][m.tool].get<double>(), m.raised, 0.5);
        EXPECT_NEAR(lowered["tools"][m.tool].get<double>(), 0.0, 0.5);

        // Back to driving: a left turn under throttle moves and turns the machine, and leaves
        // the excavator's bucket where it was.
        const json& turned = r.dumps[6];
        EXPECT_GT(distance(turned, lowered), 3.0);
        EXPECT_GT(std::fabs(turned["vehicle"]["heading"].get<double>() -
                            lowered["vehicle"]["heading"].get<double>()),
                  10.0);
        if (!lowered["tools"]["bucket"].is_null()) {
            EXPECT_EQ(turned["tools"]["bucket"], lowered["tools"]["bucket"]);
        }

        const json& paused = r.dumps[7];
        const json& stillPaused = r.dumps[8];
        EXPECT_EQ(paused["timeScale"], 0.0);
        EXPECT_TRUE(has(paused["hud"]["dialogs"], "PauseDialoge"));
        EXPECT_EQ(stillPaused["time"], paused["time"]);

        // Two and a half minutes later: still playing, nothing ended, nothing paid.
        const json& end = r.dumps[9];
        EXPECT_GT(end["time"].get<double>(), 180.0);
        EXPECT_EQ(end["timeScale"], 1.0);
        EXPECT_TRUE(end["hud"]["dialogs"].empty()) << end["hud"]["dialogs"];
        EXPECT_EQ(end["scene"]["index"], 3);
        EXPECT_EQ(end["store"]["levelno"], 31);
        EXPECT_EQ(end["store"].value("coin1", 0), start["store"].value("coin1", 0));
        EXPECT_EQ(end["store"].value("unlocklevelno", 0), start["store"].value("unlocklevelno", 0));
        EXPECT_EQ(end["level"]["dumperTasks"], 0);
        EXPECT_EQ(end["level"]["excavatorTasks"], 0);
        EXPECT_GT(end["vehicle"]["upright"].get<double>(), 0.9);
    }
}
