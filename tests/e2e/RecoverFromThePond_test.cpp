// Level 1 played into the pond: the truck driven off the road into the pond's deep end is set
// back on dry, level ground by the recover button, and the same by its key.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedRun.h"

using nlohmann::json;

namespace {

// East across the site from the gate into the pond, off the pedal, then recover.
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

TEST(RecoverFromThePond, TheButtonOrItsKeySetsTheTruckOnDryLevelGround) {
    struct Case {
        const char* what;
        std::string action;
    } cases[] = {
        {"button", R"({"at": 22.0, "do": "click", "path": "Canvas/RecoverButton"})"},
        {"key", R"({"at": 22.0, "do": "key", "key": "R", "for": 0.1})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        e2e::RunResult run = e2e::play(e2e::scratch(std::string("recover-") + c.what),
                                       pondRun(c.action), {"--level", "1"});
        ASSERT_EQ(run.code, 0);
        ASSERT_EQ(run.dumps.size(), 3u);
        const json& in = run.dumps[0]["vehicle"];
        std::vector<std::string> ui = run.dumps[0]["ui"];
        EXPECT_NE(std::find(ui.begin(), ui.end(), "Canvas/RecoverButton"), ui.end());
        // In the deep end: well below the ground (10 m), the water over its wheels.
        EXPECT_LT(in["position"][1].get<float>(), 8.5f);
        const json& out = run.dumps[1]["vehicle"];
        EXPECT_NEAR(out["position"][1].get<float>(), 10.0f, 0.4f);
        EXPECT_GT(out["upright"].get<float>(), 0.99f);
        EXPECT_LT(out["speed"].get<float>(), 0.5f);
        // Clear of the pond (9 m across its middle, banks beyond).
        float dx = out["position"][0].get<float>() - 184, dz = out["position"][2].get<float>() - 86;
        EXPECT_GT(std::hypot(dx, dz), 11.0f);
    }
}
