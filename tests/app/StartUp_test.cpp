// What a player sees when the game starts: the command line's start-up options, the one line
// for a machine without a display, and the sound libraries kept quiet without a sound card.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "app/StartChecks.h"
#include "app/Version.h"
#include "engine/audio/AudioDevice.h"

using app::StartChecks;

TEST(StartUpOptions, VersionIconFpsAndAGivenSizeAreParsed) {
    struct Case {
        std::vector<std::string> args;
        bool version, showFps, sizeGiven;
        std::string icon;
    };
    for (const Case& c :
         {Case{{}, false, false, false, ""}, Case{{"--version"}, true, false, false, ""},
          Case{{"--show-fps", "--size", "800x600"}, false, true, true, ""},
          Case{{"--write-icon", "/tmp/i.png"}, false, false, false, "/tmp/i.png"}}) {
        std::string error;
        auto o = app::parseOptions(c.args, error);
        ASSERT_TRUE(o) << error;
        EXPECT_EQ(o->version, c.version);
        EXPECT_EQ(o->showFps, c.showFps);
        EXPECT_EQ(o->sizeGiven, c.sizeGiven);
        EXPECT_EQ(o->writeIcon, c.icon);
    }
    std::string error;
    EXPECT_FALSE(app::parseOptions({"--write-icon"}, error));
    EXPECT_NE(error.find("--write-icon"), std::string::npos);
    EXPECT_EQ(app::versionText().rfind("sitework ", 0), 0u);
    EXPECT_GT(app::versionText().size(), std::string("sitework ").size());
}

TEST(StartUpDisplay, WithoutAnyDisplayTheMessageNamesTheWaysToRunWithoutOne) {
    struct Case {
        const char *display, *wayland, *driver;
        bool complains;
    };
    for (Case c : {Case{nullptr, nullptr, nullptr, true}, Case{"", "", "", true},
                   Case{":0", nullptr, nullptr, false}, Case{nullptr, "wayland-0", nullptr, false},
                   Case{nullptr, nullptr, "kmsdrm", false}}) {
        std::string m = StartChecks::noDisplayMessage(c.display, c.wayland, c.driver);
        EXPECT_EQ(!m.empty(), c.complains) << (c.display ? c.display : "null");
        if (c.complains) {
            EXPECT_EQ(m.find('\n'), std::string::npos) << "one line";
            EXPECT_NE(m.find("--offscreen"), std::string::npos);
            EXPECT_NE(m.find("--headless"), std::string::npos);
            EXPECT_NE(m.find("DISPLAY"), std::string::npos);
        }
    }
}

namespace {

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old, had_ = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

}  // namespace

TEST(StartUpQuiet, OpenAlLogsNothingUnlessThePlayerAskedAndXIsChosenWithoutWayland) {
    {
        ScopedEnv level("ALSOFT_LOGLEVEL", nullptr);
        ScopedEnv display("DISPLAY", ":5");
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
        StartChecks::quietSystemLibraries();
        EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "0");
        const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        EXPECT_STREQ(hint ? hint : "", "x11");
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    {
        // A level the player set, a Wayland session: both left alone.
        ScopedEnv level("ALSOFT_LOGLEVEL", "3");
        ScopedEnv display("DISPLAY", ":5");
        ScopedEnv wayland("WAYLAND_DISPLAY", "wayland-0");
        ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
        StartChecks::quietSystemLibraries();
        EXPECT_STREQ(std::getenv("ALSOFT_LOGLEVEL"), "3");
        EXPECT_EQ(SDL_GetHint(SDL_HINT_VIDEODRIVER), nullptr);
    }
}

// In a child process (the audio library initialises once per process): with the real audio
// back ends and no sound card, the only line is the game's own warning.
TEST(StartUpQuietDeathTest, WithoutASoundCardOnlyTheGamesWarningIsPrinted) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("ALSOFT_DRIVERS");  // the tests' silent driver off: probe ALSA as a player's
            unsetenv("ALSOFT_LOGLEVEL");
            StartChecks::quietSystemLibraries();
            bool opened = sw::AudioDevice::instance().open();
            std::fprintf(stderr, "opened=%d\n", opened ? 1 : 0);
            sw::AudioDevice::instance().close();
            std::fflush(stderr);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0),
        ::testing::AllOf(::testing::Not(::testing::HasSubstr("ALSA lib")),
                         ::testing::Not(::testing::HasSubstr("AL lib")),
                         ::testing::HasSubstr("opened=")));
}

TEST(StartUpDisplay, AWindowedRunWithoutADisplayStopsBeforeOpeningAnything) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    const char* base = std::getenv("SITEWORK_TEST_TMP");
    std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "no-display";
    std::filesystem::remove_all(dir);
    std::string error;
    auto o = app::parseOptions({"--data-dir", dir.string(), "--frames", "5"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(app::App(*o).run(), 1);
    // Nothing was started: not even the saves were opened.
    EXPECT_FALSE(std::filesystem::exists(dir / "saves.db"));
    // A run that needs no display still goes ahead.
    o->headless = true;
    EXPECT_EQ(app::App(*o).run(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "saves.db"));
}
