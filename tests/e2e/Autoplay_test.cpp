// The autoplay bot from the command line's entry point, as a tester runs it: the career
// from a fresh store through the real menus, single levels, and the same lines on a second
// run. Every level the bot completes must end with at least a quarter of its time left.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "ScriptedRun.h"

namespace {

struct Line {
    int level = 0;
    bool completed = false;
    float used = 0, left = 0;
    int money = 0;
};

struct Played {
    int code = 0;
    std::string out;  // everything printed
    std::vector<Line> lines;
};

Played autoplay(const std::string& name, std::vector<std::string> extra) {
    std::filesystem::path dir = e2e::scratch(name);
    std::vector<std::string> args = {"--headless", "--autoplay", "--data-dir",
                                     (dir / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    auto options = app::parseOptions(args, error);
    EXPECT_TRUE(options) << error;
    Played p;
    testing::internal::CaptureStdout();
    p.code = options ? app::App(*options).run() : 2;
    p.out = testing::internal::GetCapturedStdout();
    std::istringstream in(p.out);
    for (std::string s; std::getline(in, s);) {
        Line l;
        char state[16] = {};
        if (std::sscanf(s.c_str(), "level %d: %15[a-z ], time used %f s, time left %f s, money %d",
                        &l.level, state, &l.used, &l.left, &l.money) == 5) {
            l.completed = std::string(state) == "completed";
            p.lines.push_back(l);
        }
    }
    return p;
}

// What a first completion of a career level pays.
int reward(int level) {
    return 100 + 20 * (level - 1);
}

void expectComfortable(const Line& l) {
    SCOPED_TRACE("level " + std::to_string(l.level));
    EXPECT_TRUE(l.completed);
    EXPECT_GE(l.left, 0.25f * (l.used + l.left)) << l.used << " s used, " << l.left << " s left";
}

}  // namespace

TEST(Autoplay, TheCareerFromTheMainMenuCompletesEveryLevelItPlaysWithAQuarterOfItsTimeLeft) {
    Played p = autoplay("autoplay-career", {"--scene", "0"});
    ASSERT_FALSE(p.lines.empty()) << p.out;
    bool all = true;
    int paid = 0;
    for (size_t i = 0; i < p.lines.size(); ++i) {
        const Line& l = p.lines[i];
        // The menus lead to level 1, and "next level" from each complete dialog to the next.
        EXPECT_EQ(l.level, static_cast<int>(i) + 1);
        all = all && l.completed;
        if (l.completed)
            paid += reward(l.level);
        EXPECT_EQ(l.money, paid) << "level " << l.level;
        expectComfortable(l);
    }
    // The career goes on until a level is lost or the last is done, and reaches the levels
    // past the loading levels.
    const Line& last = p.lines.back();
    EXPECT_TRUE(!last.completed || last.level == 10);
    EXPECT_GE(last.level, 7);
    EXPECT_EQ(p.code == 0, all) << p.code;
}

TEST(Autoplay, LevelsSevenToTenOnTheirOwnAreCompletedWithAQuarterOfTheirTimeLeft) {
    // Level 7 by its five stones scooped and dropped into the truck's bed.
    for (int level : {7, 8, 9, 10}) {
        Played p =
            autoplay("autoplay-level" + std::to_string(level), {"--level", std::to_string(level)});
        ASSERT_EQ(p.lines.size(), 1u) << p.out;
        EXPECT_EQ(p.lines[0].level, level);
        expectComfortable(p.lines[0]);
        EXPECT_EQ(p.lines[0].money, reward(level));
        EXPECT_EQ(p.code, 0);
    }
}

TEST(Autoplay, LevelNinesTruckEntersTheGapBetweenTheBarriersWithoutTouchingOne) {
    // The truck's tasks log every collider it runs into; the barriers are untagged. A clipped
    // barrier stops the truck dead and costs the bot seconds of backing out.
    std::string script;
    for (int i = 1; i <= 60; ++i)
        script += R"({"at": )" + std::to_string(i * 0.5) + R"(, "do": "dump"})" + "\n";
    for (const char* dt : {"0.0166667", "0.02", "0.0333333"}) {
        SCOPED_TRACE(dt);
        e2e::RunResult r = e2e::play(e2e::scratch("autoplay-level9-barriers"), script,
                                     {"--autoplay", "--level", "9", "--frame-dt", dt});
        EXPECT_EQ(r.code, 0);
        ASSERT_FALSE(r.dumps.empty());
        for (const nlohmann::json& d : r.dumps)
            for (const auto& line : d["log"])
                EXPECT_EQ(line.get<std::string>().rfind("collide with", 0), std::string::npos)
                    << "at " << d["time"] << " s: " << line;
    }
}

TEST(Autoplay, TheSameSeedAndFrameTimePrintTheSameLines) {
    // A driving level, and level 7 whose stones the bot scoops and drops.
    for (const char* level : {"4", "7"}) {
        SCOPED_TRACE(level);
        std::vector<std::string> args = {"--level", level, "--seed", "7", "--frame-dt", "0.02"};
        Played a = autoplay("autoplay-same-a", args);
        Played b = autoplay("autoplay-same-b", args);
        ASSERT_EQ(a.lines.size(), 1u) << a.out;
        EXPECT_TRUE(a.lines[0].completed);
        EXPECT_EQ(a.out, b.out);
    }
}
