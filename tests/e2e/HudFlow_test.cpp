// The in-game interface played from the command line's entry point with the committed QA
// scripts (tests/e2e/qa): a level from objective to next level with the doubled reward, a
// time-out with its replay, a pause by Esc, and the free-coins button.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "ScriptedRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A committed QA script, found from the working directory upwards (tests run in the build
// folder inside the source tree).
std::string qaScript(const std::string& name) {
    // The search climbs one folder at a time, for example from /src/build to /src, and takes the
    // first match. The root's parent is the root itself, so without the break below, a missing
    // script would loop forever.
    for (fs::path dir = fs::current_path(); !dir.empty(); dir = dir.parent_path()) {
        fs::path file = dir / "tests" / "e2e" / "qa" / name;
        if (fs::exists(file)) {
            std::ifstream in(file);
            std::stringstream s;
            s << in.rdbuf();
            return s.str();
        }
        if (dir == dir.root_path())
            break;
    }
    // ADD_FAILURE is used because FAIL returns without a value and cannot stand in a function that
    // returns a string. The test is marked failed and the caller gets an empty script.
    ADD_FAILURE() << "no QA script " << name;
    return {};
}

bool has(const json& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Calls are gathered from every dump, so this tells that a call was made at some point in the run,
// but not before which dump.
bool hostCalled(const std::vector<json>& dumps, const std::string& method, int value) {
    for (const json& d : dumps)
        for (const json& c : d["ads"]["hostCalls"])
            if (c["method"] == method && c["value"] == value)
                return true;
    return false;
}

}  // namespace

TEST(HudFlow, LevelOneFromObjectiveToTheNextLevelWithTheDoubledReward) {
    e2e::RunResult run = e2e::play(e2e::scratch("hud-level1"),
                                   qaScript("level1-complete-double-next.jsonl"), {"--level", "1"});
    ASSERT_EQ(run.code, 0);
    // The checks below index up to 4, so a run with fewer dumps has to stop here.
    ASSERT_EQ(run.dumps.size(), 6u);
    const json& start = run.dumps[0];
    // Comparing with a whole array also proves that no second dialog is open, which a search for
    // one name would miss.
    EXPECT_EQ(start["hud"]["dialogs"], json::array({"ObjectiveDialoge"}));
    EXPECT_EQ(start["hud"]["objective"], "将自卸车停放在施工现场.");
    EXPECT_EQ(start["timeScale"], 0.0);
    EXPECT_EQ(start["store"]["isFristComplete"],
              "true,true,true,true,true,true,true,true,true,true");

    const json& choose = run.dumps[1];
    EXPECT_EQ(choose["hud"]["dialogs"], json::array({"HowToPlayDialoge"}));
    // The clock runs again here, though a dialog is still open: the objective freezes the game,
    // the how-to-play dialog does not.
    EXPECT_EQ(choose["timeScale"], 1.0);

    const json& done = run.dumps[2];
    EXPECT_EQ(done["hud"]["dialogs"], json::array({"GameCompleteDialoge"}));
    EXPECT_EQ(done["hud"]["reward"], "100钞票");
    EXPECT_EQ(done["store"]["coin1"], 100);
    EXPECT_EQ(done["store"]["levelno"], 2);
    // Only the first of the ten flags has changed since the start, matching the one level
    // completed.
    EXPECT_EQ(done["store"]["isFristComplete"],
              "false,true,true,true,true,true,true,true,true,true");
    EXPECT_TRUE(has(done["ui"], "Canvas/GameCompleteDialoge/Double"));
    EXPECT_TRUE(has(done["ui"], "Canvas/GameCompleteDialoge/Next"));

    const json& doubled = run.dumps[3];
    // The doubling video is asked for with 7; the free coins in the last test use 1. The number
    // tells the two rewards apart.
    EXPECT_TRUE(hostCalled(run.dumps, "showVideo", 7));
    EXPECT_EQ(doubled["store"]["coin1"], 200);
    EXPECT_EQ(doubled["hud"]["money"], "200");
    // With the button gone the reward cannot be doubled a second time, so 100 becomes 200 and
    // stays there.
    EXPECT_FALSE(has(doubled["ui"], "Canvas/GameCompleteDialoge/Double"));

    const json& next = run.dumps[4];
    EXPECT_EQ(next["scene"]["index"], 3);
    EXPECT_EQ(next["store"]["levelno"], 2);
    EXPECT_EQ(next["vehicle"]["name"], "Excavator");
    EXPECT_EQ(next["level"]["excavatorTotalTasks"], 1);
    EXPECT_EQ(next["hud"]["dialogs"], json::array({"ObjectiveDialoge"}));
    // The 200 is checked again after the next level has loaded, to show that the money outlives
    // the scene change.
    EXPECT_EQ(next["store"]["coin1"], 200);
}

TEST(HudFlow, ALevelLeftToRunOutShowsTheFailDialogAndItsRestartPlaysItAgain) {
    // Steps of 0.1 s bring the 120 s clock to its end in about 1200 frames, which keeps the test
    // short.
    e2e::RunResult run =
        e2e::play(e2e::scratch("hud-timeout"), qaScript("level1-timeout-replay.jsonl"),
                  {"--level", "1", "--frame-dt", "0.1"});
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.dumps.size(), 3u);
    const json& failed = run.dumps[0];
    EXPECT_EQ(failed["hud"]["dialogs"], json::array({"GameFailDialoge"}));
    EXPECT_EQ(failed["timeScale"], 0.0);
    // The comparison is strict: the level is lost with the clock already below zero, not exactly
    // on it.
    EXPECT_LT(failed["level"]["times"].get<float>(), 0.0f);
    EXPECT_FALSE(has(failed["ui"], "Canvas/AddTime"));

    const json& again = run.dumps[1];
    EXPECT_EQ(again["store"]["levelno"], 1);
    EXPECT_EQ(again["hud"]["dialogs"], json::array({"ObjectiveDialoge"}));
    // The replay starts from a full clock again. The 0.5 s margin allows for the little time that
    // may pass before the dump.
    EXPECT_NEAR(again["level"]["times"].get<float>(), 120.0f, 0.5f);
    EXPECT_EQ(again["store"]["coin1"], 0);
}

TEST(HudFlow, EscPausesOnceAndResumeContinuesTheClock) {
    e2e::RunResult run = e2e::play(e2e::scratch("hud-pause"), qaScript("level1-pause-resume.jsonl"),
                                   {"--level", "1"});
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.dumps.size(), 4u);
    const json& paused = run.dumps[0];
    EXPECT_EQ(paused["hud"]["dialogs"], json::array({"PauseDialoge"}));
    EXPECT_EQ(paused["timeScale"], 0.0);
    const float stopped = paused["level"]["times"];
    // At least a second must have been played before the pause. Otherwise a clock that had not
    // started would pass the equality check below.
    EXPECT_LT(stopped, 119.0f);
    const json& still = run.dumps[1];
    // Exact equality is right for floats here, because a frozen clock is not recalculated and both
    // values are read the same way.
    EXPECT_EQ(still["level"]["times"].get<float>(), stopped);
    const json& resumed = run.dumps[2];
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_EQ(resumed["hud"]["dialogs"], json::array());
    // About two seconds on from where it stopped, not from the level's start.
    EXPECT_NEAR(resumed["level"]["times"].get<float>(), stopped - 2.0f, 0.3f);
    // The steering wheel on screen shows that the driving controls are usable again after the
    // pause.
    EXPECT_TRUE(has(resumed["ui"], "Canvas/VehicleControls/SteeringWheel/Wheel"));
}

TEST(HudFlow, TheHudsCoinButtonEarnsTheFreeCoins) {
    e2e::RunResult run = e2e::play(e2e::scratch("hud-free-coins"), qaScript("free-coins-hud.jsonl"),
                                   {"--level", "1"});
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.dumps.size(), 4u);
    // The in-game button has its own path, different from the main menu's Canvas/FreeCoins/Button,
    // but leads to the same video call and the same 500.
    EXPECT_TRUE(has(run.dumps[0]["ui"], "Canvas/AddCoins/Button"));
    EXPECT_TRUE(hostCalled(run.dumps, "showVideo", 1));
    const json& paid = run.dumps[2];
    EXPECT_EQ(paid["store"]["coin1"], 500);
    // The store and the money text are checked separately, since a paid reward could still leave
    // an old figure on screen.
    EXPECT_EQ(paid["hud"]["money"], "500");
    bool toast = false;
    // Which dump catches the toast depends on timing, so finding it in one of them is enough.
    for (const json& d : run.dumps)
        toast = toast || has(d["toasts"], "成功领取500钞票!");
    EXPECT_TRUE(toast);
}
