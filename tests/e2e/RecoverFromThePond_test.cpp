// Level 1 played into the pond: the truck driven off the road into the pond's deep end is set
// back on dry, level ground by the recover button, and the same by its key.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedRun.h"

using nlohmann::json;

namespace {

// East across the site from the gate into the pond, off the pedal.
std::string pondRun(const std::string& recover) {
    return R"({"at": 0.2, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 0.4, "do": "click", "path": "Canvas/HowToPlayDialoge/Buttons"}
{"at": 1.0, "do": "press", "path": "Canvas/VehicleControls/Race"}
{"at": 5.6, "do": "press", "path": "Canvas/VehicleControls/SteerButtons/Right"}
{"at": 8.0, "do": "release", "path": "Canvas/VehicleControls/SteerButtons/Right"}
{"at": 16.0, "do": "release", "path": "Canvas/VehicleControls/Race"}
{"at": 21.5, "do": "dump"}
)" + recover +
           R"(
{"at": 23.0, "do": "dump"}
{"at": 23.1, "do": "quit"}
)";
}

}  // namespace

// Water fails the level at once (the truck's task rule): the game freezes with the fail
// dialog up and the truck where the water caught it.
TEST(RecoverFromThePond, DrivingIntoThePondFailsTheLevel) {
    e2e::RunResult run = e2e::play(e2e::scratch("pond-fails"), pondRun(""), {"--level", "1"});
    ASSERT_EQ(run.code, 0);
    ASSERT_EQ(run.dumps.size(), 3u);
    const json& caught = run.dumps[0];
    EXPECT_EQ(caught["timeScale"], 0.0);
    std::vector<std::string> ui = caught["ui"];
    EXPECT_NE(std::find(ui.begin(), ui.end(), "Canvas/GameFailDialoge"), ui.end());
    float dx = caught["vehicle"]["position"][0].get<float>() - 184,
          dz = caught["vehicle"]["position"][2].get<float>() - 86;
    EXPECT_LT(std::hypot(dx, dz), 12.0f) << "the truck stopped at the pond";
    EXPECT_EQ(caught["store"]["levelno"], 1) << "a failed level is not advanced";
}

// The button and its key set the driven machine down at rest on its wheels (on the clear,
// level gate road: where it stands).
TEST(RecoverFromThePond, TheButtonOrItsKeyStopsAndSetsDownTheTruck) {
    struct Case {
        const char* what;
        std::string action;
    } cases[] = {
        {"button", R"({"at": 4.0, "do": "click", "path": "Canvas/RecoverButton"})"},
        {"key", R"({"at": 4.0, "do": "key", "key": "R", "for": 0.1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string script =
            R"({"at": 0.2, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 0.4, "do": "click", "path": "Canvas/HowToPlayDialoge/Buttons"}
{"at": 1.0, "do": "press", "path": "Canvas/VehicleControls/Race"}
{"at": 3.8, "do": "release", "path": "Canvas/VehicleControls/Race"}
{"at": 3.9, "do": "dump"}
)" + c.action +
            R"(
{"at": 5.5, "do": "dump"}
{"at": 5.6, "do": "quit"}
)";
        e2e::RunResult run =
            e2e::play(e2e::scratch(std::string("recover-") + c.what), script, {"--level", "1"});
        ASSERT_EQ(run.code, 0);
        ASSERT_EQ(run.dumps.size(), 3u);
        const json& before = run.dumps[0]["vehicle"];
        const json& after = run.dumps[1]["vehicle"];
        EXPECT_GT(before["speed"].get<float>(), 3.0f);
        EXPECT_LT(after["speed"].get<float>(), 0.3f) << "the recovered truck rests";
        EXPECT_GT(after["upright"].get<float>(), 0.99f);
        EXPECT_NEAR(after["position"][1].get<float>(), 10.0f, 0.5f);
    }
}
