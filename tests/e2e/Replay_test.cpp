// A run's inputs recorded with --record replay, from the recording alone, to the same end state.

#include <gtest/gtest.h>

#include "ScriptedRun.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Level 1 driven with every kind of input the recorder keeps: pointer presses (one off the
// centre, dragged across its button), a click, a key hold, axis holds, a host message, a saved
// value; the truck goes up the gate road, turns onto the centre pad and parks.
const char* kPlayed = R"(# level 1, the known inputs
{"at": 0.1, "do": "save", "key": "coin1", "int": 350}
{"at": 0.2, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 0.4, "do": "click", "path": "Canvas/HowToPlayDialoge/Buttons"}
{"at": 0.5, "do": "key", "key": "Space", "for": 0.3}
{"at": 0.6, "do": "dump"}
{"at": 1.0, "do": "press", "path": "Canvas/VehicleControls/Race", "dx": 20, "dy": -15}
{"at": 1.7, "do": "drag", "path": "Canvas/VehicleControls/Race", "dx": -10, "dy": 25}
{"at": 2.0, "do": "axis", "name": "Horizontal2", "value": 0.6, "for": 0.5}
{"at": 2.2, "do": "host", "object": "AdsManager", "op": "setGGType", "arg": "2"}
{"at": 3.0, "do": "release", "path": "Canvas/VehicleControls/Race"}
{"at": 5.0, "do": "click", "path": "Canvas/CameraButton"}
{"at": 8.0, "do": "axis", "name": "Horizontal", "value": -0.3, "for": 0.3}
{"at": 12.0, "do": "axis", "name": "Vertical2", "value": -1, "for": 0.25}
{"at": 13.6, "do": "press", "path": "Canvas/VehicleControls/SteerButtons/Left"}
{"at": 13.6, "do": "press", "path": "Canvas/VehicleControls/Race"}
{"at": 15.2, "do": "release", "path": "Canvas/VehicleControls/Race"}
{"at": 16.0, "do": "release", "path": "Canvas/VehicleControls/SteerButtons/Left"}
{"at": 19.3, "do": "press", "path": "Canvas/VehicleControls/Break"}
{"at": 21.3, "do": "release", "path": "Canvas/VehicleControls/Break"}
{"at": 21.8, "do": "quit"}
)";

std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A run's end state: the machine, the saves (less the keys that hold wall-clock stamps, the
// free-coins timer and the day of a reward), the level's counters, the clocks, the scene, the
// advert mode, the HUD and the tools.
json runState(const json& d) {
    json store = d["store"];
    for (auto it = store.begin(); it != store.end();)
        it = it.key() == "freeCoinsTime" || it.key().rfind("addMoneyByGG", 0) == 0 ? store.erase(it)
                                                                                   : std::next(it);
    return {{"vehicle", d["vehicle"]},
            {"store", store},
            {"level", d["level"]},
            {"time", d["time"]},
            {"unscaledTime", d["unscaledTime"]},
            {"frame", d["frame"]},
            {"timeScale", d["timeScale"]},
            {"scene", d["scene"]},
            {"ggType", d["ads"]["ggType"]},
            {"hud", d["hud"]},
            {"tools", d["tools"]}};
}

}  // namespace

TEST(Replay, ARecordedRunOfLevelOneReplaysToTheSameEndStateAndTheSameRecording) {
    // The route is driven at 60 Hz; the other frame time checks the times of another clock.
    for (const char* frameDt : {"0.016666668", "0.025"}) {
        SCOPED_TRACE(frameDt);
        const bool routeClock = std::string(frameDt) == "0.016666668";
        const std::vector<std::string> run = {"--level", "1", "--frame-dt", frameDt, "--seed", "7"};
        fs::path played = e2e::scratch("replay-played");
        std::vector<std::string> args = run;
        args.insert(args.end(), {"--record", (played / "rec.jsonl").string()});
        e2e::RunResult first = e2e::play(played, kPlayed, args);
        ASSERT_EQ(first.code, 0);
        ASSERT_FALSE(first.dumps.empty());
        // The played route parks the truck: the comparison covers a finished level.
        if (routeClock) {
            EXPECT_EQ(first.dumps.back()["store"]["levelno"], 2);
        }
        const std::string recording = readFile(played / "rec.jsonl");
        ASSERT_FALSE(recording.empty());

        // The recording alone, on fresh saves, recorded again.
        fs::path replayed = e2e::scratch("replay-replayed");
        args = run;
        args.insert(args.end(), {"--record", (replayed / "rec.jsonl").string()});
        e2e::RunResult second = e2e::play(replayed, recording, args);
        EXPECT_EQ(second.code, 0);
        ASSERT_FALSE(second.dumps.empty());
        EXPECT_EQ(runState(second.dumps.back()).dump(1), runState(first.dumps.back()).dump(1));
        // A replay's inputs are the recorded ones, frame for frame.
        EXPECT_EQ(readFile(replayed / "rec.jsonl"), recording);
    }
}

TEST(Replay, TheRecordingNamesEachInputAsTheQaScriptDoes) {
    fs::path dir = e2e::scratch("replay-lines");
    e2e::RunResult r =
        e2e::play(dir, kPlayed, {"--level", "1", "--record", (dir / "rec.jsonl").string()});
    ASSERT_EQ(r.code, 0);
    std::vector<json> lines;
    std::ifstream in(dir / "rec.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            lines.push_back(json::parse(line));
    auto count = [&](const std::string& what, const std::string& path = {}) {
        int n = 0;
        for (const json& l : lines)
            if (l["do"] == what && (path.empty() || l.value("path", "") == path ||
                                    l.value("name", "") == path || l.value("key", "") == path))
                ++n;
        return n;
    };
    // The dialogs' two clicks and the camera's as their halves, the pedal twice, the steering
    // and the brake.
    EXPECT_EQ(count("press", "Canvas/VehicleControls/Race"), 2);
    EXPECT_EQ(count("release", "Canvas/VehicleControls/Race"), 2);
    EXPECT_EQ(count("press", "Canvas/CameraButton"), 1);
    EXPECT_EQ(count("release", "Canvas/CameraButton"), 1);
    EXPECT_EQ(count("press"), 7);
    EXPECT_EQ(count("release"), 7);
    EXPECT_EQ(count("drag", "Canvas/VehicleControls/Race"), 1);
    EXPECT_EQ(count("key", "Space"), 1);
    EXPECT_EQ(count("axis", "Vertical2"), 1);
    EXPECT_EQ(count("axis", "Horizontal"), 1);
    EXPECT_EQ(count("axis", "Horizontal2"), 1);
    EXPECT_EQ(count("host"), 1);
    EXPECT_EQ(count("save"), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["do"], "quit");
    EXPECT_EQ(lines.back()["at"], 21.8);
    for (const json& l : lines) {
        if (l["do"] == "press" && l["path"] == "Canvas/VehicleControls/Race" && l.contains("dx")) {
            EXPECT_EQ(l["dx"], 20);
            EXPECT_EQ(l["dy"], -15);
        }
        if (l["do"] == "key") {
            EXPECT_EQ(l["at"], 0.5);
        }
        if (l["do"] == "host") {
            EXPECT_EQ(l["at"], 2.2);
            EXPECT_EQ(l["arg"], "2");
        }
    }
}

TEST(Replay, ARecordingThatWouldOverwriteTheRunsOwnFilesIsRefused) {
    fs::path dir = e2e::scratch("replay-refused");
    const std::string script = (dir / "script.jsonl").string();
    const std::string dump = (dir / "dump.jsonl").string();
    fs::create_directories(dir / "folder");
    struct Case {
        std::string record;
        const char* message;
    } cases[] = {
        {script, "is the --script file of this run"},
        {(dir / "." / "script.jsonl").string(), "is the --script file of this run"},
        {dump, "is the --dump file of this run"},
        {(dir / "folder").string(), "is a folder, not a file"},
        {(dir / "missing" / "rec.jsonl").string(), "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        sw::LogCapture log;
        e2e::RunResult r = e2e::play(dir, "{\"at\": 0.1, \"do\": \"quit\"}\n",
                                     {"--level", "1", "--record", c.record});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(log.contains(c.message));
        // The script the run was given is still whole.
        EXPECT_EQ(readFile(script), "{\"at\": 0.1, \"do\": \"quit\"}\n");
    }
}
