// The committed menu QA scripts (tests/e2e/qa/menus-*.jsonl) played headless from a fresh store,
// as a tester plays them; their screenshot lines need a renderer and are left out here.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "ScriptedRun.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Where the committed script lies: beside this file in the source tree, found from the
// working directory or the test program's folder upwards (builds live inside the tree).
fs::path scriptPath(const std::string& name) {
    const fs::path relative = fs::path("tests") / "e2e" / "qa" / name;
    for (fs::path start : {fs::current_path(), fs::read_symlink("/proc/self/exe").parent_path()})
        for (fs::path dir = start; !dir.empty(); dir = dir.parent_path()) {
            if (fs::exists(dir / relative))
                return dir / relative;
            if (dir == dir.root_path())
                break;
        }
    return fs::path(__FILE__).parent_path() / "qa" / name;
}

// The script's lines without its screenshots.
std::string headlessScript(const std::string& name) {
    const fs::path path = scriptPath(name);
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::string out, line;
    while (std::getline(in, line))
        if (line.find("\"screenshot\"") == std::string::npos)
            out += line + "\n";
    return out;
}

bool has(const json& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

TEST(MenuTour, ANewPlayerSignsInEarnsCoinsAndASkinAndDrivesLevelOneInThePaint) {
    e2e::RunResult r =
        e2e::play(e2e::scratch("menus-career"), headlessScript("menus-career.jsonl"));
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.dumps.size(), 9u);  // eight dumps and the closing one
    const json& splash = r.dumps[0];
    EXPECT_EQ(splash["scene"]["index"], 0);
    EXPECT_TRUE(has(splash["ui"], "Canvas/Splash"));

    const json& signedIn = r.dumps[1];
    EXPECT_EQ(signedIn["store"]["coin1"], 100);
    EXPECT_EQ(signedIn["store"]["signNum"], 1);

    const json& coins = r.dumps[2];
    EXPECT_EQ(coins["store"]["coin1"], 600);
    EXPECT_TRUE(has(coins["toasts"], "成功领取500钞票!"));

    // 600 is short of skin 1's 5000: nothing changes.
    const json& refused = r.dumps[3];
    EXPECT_EQ(refused["store"]["coin1"], 600);
    EXPECT_TRUE(has(refused["toasts"], "金钱不足,购买失败!"));
    EXPECT_EQ(refused["store"]["skinIsHaveGoodsMoney"],
              "true,false,false,false,true,false,false,false");

    // Earned with the skin video and put to use.
    const json& skinned = r.dumps[4];
    EXPECT_EQ(skinned["store"]["skinIsHaveGoodsMoney"],
              "true,true,false,false,true,false,false,false");
    EXPECT_EQ(skinned["store"]["skinIsUseGoods"], "false,true,false,false,true,false,false,false");
    bool skinVideo = false;
    for (const json& d : r.dumps)
        for (const json& c : d["ads"]["hostCalls"])
            skinVideo |= c["method"] == "showadOfSkin" && c["value"] == 1;
    EXPECT_TRUE(skinVideo);

    const json& levels = r.dumps[5];
    EXPECT_EQ(levels["scene"]["index"], 2);
    EXPECT_EQ(levels["store"]["unlocklevelno"], 1);

    const json& level = r.dumps[6];
    EXPECT_EQ(level["scene"]["index"], 3);
    EXPECT_EQ(level["store"]["levelno"], 1);
    EXPECT_EQ(level["vehicle"]["name"], "DumpTruck");

    // The pause dialog's main-menu button leads back to the menu, the level unfinished.
    const json& back = r.dumps[7];
    EXPECT_EQ(back["scene"]["index"], 0);
    EXPECT_EQ(back["store"]["levelno"], 1);
}

TEST(MenuTour, ThreeVideosUnlockFreeModeWhichThenLoadsBehindTheBar) {
    e2e::RunResult r = e2e::play(e2e::scratch("menus-free"), headlessScript("menus-free.jsonl"));
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.dumps.size(), 6u);
    const json& locked = r.dumps[0];
    EXPECT_EQ(locked["scene"]["index"], 1);
    EXPECT_EQ(locked["store"]["luckStrr"], 0);
    EXPECT_TRUE(has(locked["ui"], "Canvas/ModeSelection/Free/Lock"));
    EXPECT_EQ(r.dumps[1]["store"]["luckStrr"], 1);
    const json& unlocked = r.dumps[2];
    EXPECT_EQ(unlocked["store"]["luckStrr"], 3);
    EXPECT_FALSE(has(unlocked["ui"], "Canvas/ModeSelection/Free/Lock"));
    const json& loading = r.dumps[3];
    EXPECT_TRUE(has(loading["ui"], "Canvas/Loading"));
    EXPECT_EQ(loading["store"]["levelno"], 31);
    const json& playing = r.dumps[4];
    EXPECT_EQ(playing["scene"]["index"], 3);
    EXPECT_EQ(playing["store"]["levelno"], 31);
    EXPECT_NE(playing["vehicle"], nullptr);
}

TEST(MenuTour, ThreeVideosOnALevelsLockOpenItAndItLoads) {
    e2e::RunResult r =
        e2e::play(e2e::scratch("menus-unlock-level"), headlessScript("menus-unlock-level.jsonl"));
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.dumps.size(), 6u);
    const json& pop = r.dumps[0];
    EXPECT_TRUE(has(pop["ui"], "Canvas/LevelSelectionScript/UnlockPop"));
    EXPECT_EQ(pop["store"]["unlocklevelno"], 1);
    // A video closed early counts nothing and says so.
    const json& early = r.dumps[1];
    EXPECT_EQ(early["store"].value("unLockOfGG1", 0), 0);
    EXPECT_TRUE(has(early["toasts"], "未成功完整看完视频广告无法解锁!"));
    EXPECT_EQ(r.dumps[2]["store"]["unLockOfGG1"], 1);
    const json& opened = r.dumps[3];
    EXPECT_EQ(opened["store"]["unlocklevelno"], 2);
    EXPECT_FALSE(has(opened["ui"], "Canvas/LevelSelectionScript/Locks/Lock2"));
    EXPECT_TRUE(has(opened["ui"], "Canvas/LevelSelectionScript/Locks/Lock3"));
    const json& level = r.dumps[4];
    EXPECT_EQ(level["scene"]["index"], 3);
    EXPECT_EQ(level["store"]["levelno"], 2);
    EXPECT_EQ(level["vehicle"]["name"], "Excavator");
}

TEST(MenuTour, TheQualityChosenInTheSettingsReachesTheRendererAtOnceAndIsKept) {
    const fs::path dir = e2e::scratch("menus-quality");
    // Drawn for real (a small window's worth), started at high by the command line; the
    // settings row then steps the saved choice from automatic to low and on to medium.
    e2e::RunResult r = e2e::play(
        dir,
        "{\"at\": 3.0, \"do\": \"click\", \"path\": "
        "\"Canvas/MainMenu/Links/Settings\"}\n"
        "{\"at\": 3.5, \"do\": \"dump\"}\n"
        "{\"at\": 4.0, \"do\": \"click\", \"path\": "
        "\"Canvas/Settings/Window/Quality/Toggle\"}\n"
        "{\"at\": 4.5, \"do\": \"click\", \"path\": "
        "\"Canvas/Settings/Window/Quality/Toggle\"}\n"
        "{\"at\": 5.0, \"do\": \"dump\"}\n",
        {"--quality", "high", "--size", "320x180", "--frame-dt", "0.0166667"}, "--offscreen");
    ASSERT_EQ(r.code, 0);
    ASSERT_GE(r.dumps.size(), 2u);
    auto qualityLines = [](const json& dump) {
        std::vector<std::string> out;
        for (const json& line : dump["log"])
            if (line.get<std::string>().rfind("renderer: quality", 0) == 0)
                out.push_back(line.get<std::string>());
        return out;
    };
    // The command line's choice holds until the player makes one.
    EXPECT_TRUE(qualityLines(r.dumps[0]).empty());
    EXPECT_EQ(qualityLines(r.dumps[1]),
              (std::vector<std::string>{"renderer: quality low", "renderer: quality medium"}));
    EXPECT_EQ(r.dumps[1]["store"]["quality"], "medium");
    // The next start reads it.
    e2e::RunResult again = e2e::play(dir, "{\"at\": 0.5, \"do\": \"dump\"}\n");
    ASSERT_EQ(again.code, 0);
    EXPECT_EQ(again.dumps[0]["store"]["quality"], "medium");
}

TEST(MenuTour, ExitQuitsThroughTheHostsConfirmationTheWayClosingTheWindowDoes) {
    const fs::path dir = e2e::scratch("menus-exit");
    e2e::RunResult r =
        e2e::play(dir,
                  "{\"at\": 3.0, \"do\": \"click\", \"path\": "
                  "\"Canvas/MainMenu/Links/Settings\"}\n"
                  "{\"at\": 3.5, \"do\": \"click\", \"path\": "
                  "\"Canvas/Settings/Window/Music/Toggle\"}\n"
                  "{\"at\": 3.7, \"do\": \"key\", \"key\": \"Escape\", \"for\": 0.1}\n"
                  "{\"at\": 4.0, \"do\": \"click\", \"path\": "
                  "\"Canvas/MainMenu/Links/Exit\"}\n"
                  "{\"at\": 4.3, \"do\": \"click\", \"path\": "
                  "\"HostOverlay/ExitConfirm/Yes\"}\n"
                  "{\"at\": 9.0, \"do\": \"dump\"}\n");
    ASSERT_EQ(r.code, 0);
    // The run ended at the player's yes, long before the script's last line.
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_LT(r.dumps[0]["unscaledTime"].get<double>(), 5.0);
    EXPECT_EQ(r.dumps[0]["store"]["music"], 1);
    // The setting is on disk: a second run reads it.
    e2e::RunResult again = e2e::play(dir, "{\"at\": 0.5, \"do\": \"dump\"}\n");
    ASSERT_EQ(again.code, 0);
    EXPECT_EQ(again.dumps[0]["store"]["music"], 1);
}
