// The free-coins offer played as a tester plays it: the main menu's coin button, the desktop
// host's video overlay, and the dump's money, toasts and host calls.

#include <gtest/gtest.h>

#include "ScriptedRun.h"

namespace fs = std::filesystem;
using e2e::play;
using e2e::RunResult;
using e2e::scratch;
using nlohmann::json;

namespace {

// Each entry is compared whole, so "HostOverlay/Video" is not found through a longer path such as
// "HostOverlay/Video/Close". Asking for a parent path therefore needs that parent listed as an
// entry of its own.
bool contains(const json& list, const std::string& text) {
    for (const json& e : list)
        if (e == text)
            return true;
    return false;
}

// The method and value must match in the same call. The value is compared as JSON: nullptr becomes
// JSON null and matches a call recorded with a null value, while 1 matches the number 1.
bool hasCall(const json& calls, const std::string& method, const json& value) {
    for (const json& c : calls)
        if (c["method"] == method && c["value"] == value)
            return true;
    return false;
}

// The menu waits for the host's advert mode (asked 2 s after start), then the player presses
// the coin; the video runs 5 s.
const char* const kUntilVideo =
    "{\"at\": 2.5, \"do\": \"dump\"}\n"
    "{\"at\": 2.6, \"do\": \"click\", \"path\": \"Canvas/FreeCoins/Button\"}\n"
    "{\"at\": 3.0, \"do\": \"dump\"}\n";

TEST(FreeCoins, WatchingTheVideoToTheEndPaysFiveHundred) {
    fs::path dir = scratch("free-coins-watched");
    // The coin is pressed at 2.6 and the video runs 5 s, so it ends near 7.6. The claim at 8.0
    // comes after that; moving it before 7.6 would press it while the countdown is still running.
    RunResult r = play(dir, std::string(kUntilVideo) +
                                "{\"at\": 8.0, \"do\": \"click\", \"path\": "
                                "\"HostOverlay/Video/Claim\"}\n"
                                "{\"at\": 8.5, \"do\": \"dump\"}\n");
    ASSERT_EQ(r.code, 0);
    // Two dumps come from kUntilVideo, one from the lines added here, and the last is the closing
    // one. The test stops here on a short run because the indexes below would read past the
    // vector.
    ASSERT_EQ(r.dumps.size(), 4u);
    const json& ready = r.dumps[0];
    EXPECT_EQ(ready["ads"]["ggType"], 1);  // the desktop default
    EXPECT_TRUE(hasCall(ready["ads"]["hostCalls"], "getGGType", nullptr));
    EXPECT_EQ(ready["store"]["coin1"], 0);

    const json& watching = r.dumps[1];
    EXPECT_TRUE(hasCall(watching["ads"]["hostCalls"], "showVideo", 1));
    EXPECT_TRUE(contains(watching["toasts"], "完整观看视频广告可获得免费钞票奖励"));
    // At 3.0 the video is about 0.4 s in, so the countdown is still on screen.
    EXPECT_TRUE(contains(watching["ui"], "HostOverlay/Video/Countdown"));

    const json& paid = r.dumps[2];
    EXPECT_EQ(paid["store"]["coin1"], 500);
    EXPECT_TRUE(contains(paid["toasts"], "成功领取500钞票!"));
    EXPECT_FALSE(contains(paid["ui"], "HostOverlay/Video"));
    // Today's counter went up and the offer counts down again.
    int counted = 0;
    // The key is searched by prefix because the rest of it is not fixed here. With no such key,
    // counted stays 0 and the check below fails.
    for (auto& [key, value] : paid["store"].items())
        if (key.starts_with("addMoneyByGG"))
            counted = value.get<int>();
    EXPECT_EQ(counted, 1);
}

TEST(FreeCoins, ClosingTheVideoEarlyPaysNothing) {
    fs::path dir = scratch("free-coins-closed");
    // Closing at 4.0 is about 1.4 s into the 5 s video, well before the reward is due.
    RunResult r = play(dir, std::string(kUntilVideo) +
                                "{\"at\": 4.0, \"do\": \"click\", \"path\": "
                                "\"HostOverlay/Video/Close\"}\n"
                                "{\"at\": 4.5, \"do\": \"dump\"}\n");
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.dumps.size(), 4u);
    const json& closed = r.dumps[2];
    EXPECT_EQ(closed["store"]["coin1"], 0);
    EXPECT_TRUE(contains(closed["toasts"], "未成功完整看完视频广告无法获得奖励!"));
    EXPECT_FALSE(contains(closed["ui"], "HostOverlay/Video"));
    EXPECT_TRUE(contains(closed["ui"], "Canvas/FreeCoins/Button"));  // still on offer
}

TEST(FreeCoins, ModeZeroOffersNoCoinsAndTheHostDoorIsTheScriptsToo) {
    fs::path dir = scratch("free-coins-mode0");
    // The two host calls are sent at 2.6 and 2.7, between the dumps, so the second dump shows what
    // both of them did. No coin is clicked and no video is played.
    RunResult r = play(dir,
                       "{\"at\": 2.5, \"do\": \"dump\"}\n"
                       "{\"at\": 2.6, \"do\": \"host\", \"object\": \"AdsManager\", "
                       "\"op\": \"getgg\", \"arg\": \"\"}\n"
                       "{\"at\": 2.7, \"do\": \"host\", \"object\": \"AdsManager\", "
                       "\"op\": \"addCoinsHandler\", \"arg\": \"\"}\n"
                       "{\"at\": 2.8, \"do\": \"dump\"}\n",
                       {"--ads", "0"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(r.dumps[0]["ads"]["ggType"], 0);
    EXPECT_FALSE(contains(r.dumps[0]["ui"], "Canvas/FreeCoins"));
    // getgg is the manager's own timed call, not the host's to reach; the reward is.
    EXPECT_FALSE(hasCall(r.dumps[1]["ads"]["hostCalls"], "getGGType", nullptr));
    // The store starts fresh, so the 500 comes from the addCoinsHandler call, even with the offer
    // switched off by mode 0.
    EXPECT_EQ(r.dumps[1]["store"]["coin1"], 500);
}

}  // namespace

namespace {

// The options are parsed directly, without starting a game, so each row costs almost nothing.
TEST(HostOptions, AdvertModeAndMoreGamesAddress) {
    struct Case {
        std::vector<std::string> args;
        bool ok;
        int mode;
    };
    // In rows with ok false the mode is a filler that is not compared. The accepted address row
    // expects mode 1, since leaving out --ads keeps the default. A lone --ads has no value to
    // read, and --help is not taken as an address.
    const Case cases[] = {
        {{}, true, 1},
        {{"--ads", "0"}, true, 0},
        {{"--ads", "3"}, true, 3},
        {{"--ads", "4"}, false, 0},
        {{"--ads", "-1"}, false, 0},
        {{"--ads", "x"}, false, 0},
        {{"--ads"}, false, 0},
        {{"--more-games", "https://example.org/games"}, true, 1},
        {{"--more-games", "ftp://example.org"}, false, 0},
        {{"--more-games", "https://x;rm -rf ~"}, false, 0},
        {{"--more-games", "--help"}, false, 0},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const std::string& a : c.args)
            joined += a + " ";
        SCOPED_TRACE(joined);
        std::string error;
        auto o = app::parseOptions(c.args, error);
        EXPECT_EQ(o.has_value(), c.ok) << error;
        // A refused row yields no options to read. Both checks are EXPECT, so one bad row does not
        // hide the rows after it.
        if (o) {
            EXPECT_EQ(o->adsMode, c.mode);
        }
    }
}

}  // namespace
