// The main menu: first-run settings, the splash, the settings toggles, the back key with
// overlays, the sign-in button's pulse, the other-games button, play and exit.

#include "MenuFixture.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Text.h"

using game::CivilDate;
using game::MainMenuScipt;

namespace {

// Drives the menu mostly by taps and reads the result from the store, the host's recorded calls
// and what is shown. The menu is looked up again on each call because a reload replaces the scene,
// and a kept reference would dangle.
struct MainMenu : menutest::MenuFixture {
    MainMenuScipt& menu() { return component<MainMenuScipt>("Canvas/MainMenu"); }
    // Which indicator of a settings row shows: its name, or "" for none or both.
    std::string indicator(const std::string& row, const std::string& a, const std::string& b) {
        const std::string base = "Canvas/Settings/Window/" + row + "/Toggle/";
        const bool sa = shown(base + a), sb = shown(base + b);
        // Equal flags mean both or neither show, and the empty result then matches no expected
        // name.
        return sa == sb ? "" : sa ? a : b;
    }
};

}  // namespace

TEST_F(MainMenu, FirstStartCreatesTheSettingsAndShowsTheSplashOncePerRun) {
    // The last argument clears the splash flag, which start() otherwise sets so that other tests
    // skip the splash.
    start(0, 0, true);
    // The default of -1 is no valid setting, so a key that was never written fails instead of
    // passing as 0 or 1.
    EXPECT_EQ(sw::Store::readInt("traction", -1), 1);
    EXPECT_EQ(sw::Store::readInt("sound", -1), 0);
    EXPECT_EQ(sw::Store::readInt("music", -1), 0);
    // This early date lies before any real day, so a new player has a sign-in reward waiting, as
    // the pulse test below shows.
    EXPECT_EQ(text("signTime"), "1/1/1");
    EXPECT_TRUE(shown("Canvas/Splash"));
    // 144 frames, then 12 more: the splash has to go between about 2.4 and 2.6 s.
    seconds(2.4f);
    EXPECT_TRUE(shown("Canvas/Splash"));
    seconds(0.2f);
    EXPECT_FALSE(shown("Canvas/Splash"));
    EXPECT_TRUE(MainMenuScipt::isSplashShown);
    // A reload keeps the engine and the static flag, whereas start() would set the flag itself and
    // prove nothing.
    reload(1);
    reload(0);
    EXPECT_FALSE(shown("Canvas/Splash"));
}

TEST_F(MainMenu, SettingsTogglesSaveAndShowTheirIndicators) {
    start(0);
    tap("Canvas/MainMenu/Links/Settings");
    // A third of a second for the window to open before its rows are read and tapped.
    frames(20);
    // The store began empty, so these are the first-run values: gearbox 1 is automatic, and 0
    // means on for sound and music.
    EXPECT_EQ(indicator("Transmission", "TAuto", "TManual"), "TAuto");
    EXPECT_EQ(indicator("Sound", "SoundOn", "SoundOff"), "SoundOn");
    EXPECT_EQ(indicator("Music", "MusicOn", "MusicOff"), "MusicOn");
    struct Step {
        const char* row;
        const char* key;
        int value;
        const char* on;
        const char* off;
        const char* showing;
    } steps[] = {
        {"Transmission", "traction", 2, "TAuto", "TManual", "TManual"},
        {"Transmission", "traction", 1, "TAuto", "TManual", "TAuto"},
        {"Sound", "sound", 1, "SoundOn", "SoundOff", "SoundOff"},
        {"Sound", "sound", 0, "SoundOn", "SoundOff", "SoundOn"},
        {"Music", "music", 1, "MusicOn", "MusicOff", "MusicOff"},
        {"Music", "music", 0, "MusicOn", "MusicOff", "MusicOn"},
    };
    // The order matters: each toggle starts from the value the step before it saved, so every row
    // goes to its other value and back.
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.row) + " -> " + std::to_string(s.value));
        tap(std::string("Canvas/Settings/Window/") + s.row + "/Toggle");
        EXPECT_EQ(sw::Store::readInt(s.key, -1), s.value);
        EXPECT_EQ(indicator(s.row, s.on, s.off), s.showing);
    }
    // Saved values other than the two a toggle writes show the first look and toggle to it.
    sw::Store::writeInt("sound", 7);
    // Traced through: 9 is taken as 1, and the toggle then moves from 1 to 2.
    sw::Store::writeInt("traction", 9);
    reload(0);
    menu().DefaultSet();
    // DefaultSet fills in missing settings but leaves a sound value that is already there, even an
    // odd one.
    EXPECT_EQ(sw::Store::readInt("sound", -1), 7);
    menu().SoundBtn();
    EXPECT_EQ(sw::Store::readInt("sound", -1), 0);
    // A gearbox setting outside its two values reads as the first-run automatic one (and is
    // rewritten), so the toggle goes on to manual.
    menu().TransmissionNext();
    EXPECT_EQ(sw::Store::readInt("traction", -1), 2);
}

TEST_F(MainMenu, TheQualityRowStepsThroughItsFourChoicesSavingEachAndShowingItsName) {
    start(0);
    tap("Canvas/MainMenu/Links/Settings");
    frames(20);
    const std::string toggle = "Canvas/Settings/Window/Quality/Toggle";
    // Looks the text up on every call, since the reload further down builds a new one.
    auto label = [&] { return component<sw::Text>(toggle + "/Choice/Text").text; };
    // Nothing saved yet: the renderer chooses, and the row says so.
    EXPECT_EQ(label(), "自动");
    // In tap order: the fourth tap wraps round to automatic, which is then saved as a word and no
    // longer just a missing key.
    const std::pair<const char*, const char*> steps[] = {
        {"low", "低"}, {"medium", "中"}, {"high", "高"}, {"auto", "自动"}};
    for (const auto& [setting, shownName] : steps) {
        SCOPED_TRACE(setting);
        tap(toggle);
        EXPECT_EQ(text("quality"), setting);
        EXPECT_EQ(label(), shownName);
    }
    // A damaged setting reads as automatic, as the renderer takes it, and steps on to low.
    sw::Store::writeText("quality", "ultra");
    reload(0);
    tap("Canvas/MainMenu/Links/Settings");
    frames(20);
    EXPECT_EQ(label(), "自动");
    tap(toggle);
    EXPECT_EQ(text("quality"), "low");
}

TEST_F(MainMenu, TheBackKeyClosesOverlaysFirstAndThenStartsTheExitFlow) {
    struct Case {
        const char* open;  // the button that opens an overlay, or null
        const char* overlay;
    } cases[] = {
        {nullptr, nullptr},
        {"Canvas/MainMenu/ShopButton", "Canvas/ShopManager"},
        {"Canvas/MainMenu/SignButton", "Canvas/SignManager"},
        {"Canvas/MainMenu/Links/Settings", "Canvas/Settings"},
    };
    // A fresh start per case keeps an overlay from reaching the next one. The recorded calls
    // belong to the fixture and survive the restart, so they are cleared by hand.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.overlay ? c.overlay : "no overlay");
        start(0);
        calls.clear();
        if (c.open) {
            tap(c.open);
            ASSERT_TRUE(shown(c.overlay));
            // The back key hides the overlay within its two frames, while the Close button in the
            // next test leaves it showing for its animation.
            back();
            EXPECT_FALSE(shown("Canvas/ShopManager"));
            EXPECT_FALSE(shown("Canvas/SignManager"));
            EXPECT_FALSE(shown("Canvas/Settings"));
            // The first press was used up by the overlay; only the second may reach the host. With
            // no overlay the first press already does.
            EXPECT_EQ(count("exitGame"), 0);
        }
        back();
        EXPECT_EQ(count("exitGame"), 1);
    }
}

TEST_F(MainMenu, OverlaysAnimateInAndHideAfterTheirCloseAnimation) {
    start(0);
    tap("Canvas/MainMenu/ShopButton");
    // The two flags are opposites: opening sets "in" and closing swaps them, so the same animator
    // is checked at both ends.
    auto& animator = component<sw::Animator>("Canvas/ShopManager/Window");
    EXPECT_TRUE(animator.getBool("in"));
    EXPECT_FALSE(animator.getBool("out"));
    frames(20);
    tap("Canvas/ShopManager/Window/Close");
    EXPECT_FALSE(animator.getBool("in"));
    EXPECT_TRUE(animator.getBool("out"));
    EXPECT_TRUE(shown("Canvas/ShopManager"));  // still closing
    // 30 more frames, by which the close animation must have ended and hidden the overlay.
    seconds(0.5f);
    EXPECT_FALSE(shown("Canvas/ShopManager"));
}

TEST_F(MainMenu, TheSignButtonPulsesWhileARewardWaits) {
    struct Case {
        const char* signTime;
        bool pulses;
    } cases[] = {{"2026/12/1", false}, {"2026/11/30", true}, {"1/1/1", true}, {"2026/12/5", false}};
    // A reward waits only if the saved day is before the fixture's. Day 30 of month 11 against day
    // 1 of month 12 shows that the month must count before the day; the same day or a later one
    // gives no pulse.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signTime);
        // The store outlives the restart, so the date is in place before the menu starts.
        sw::Store::writeText("signTime", c.signTime);
        start(0);
        frames(21);
        EXPECT_EQ(component<sw::Animator>("Canvas/MainMenu/SignButton").enabled(), c.pulses);
        EXPECT_EQ(shown("Canvas/MainMenu/SignButton/Glow"), c.pulses);
    }
}

TEST_F(MainMenu, TheOtherGamesButtonFollowsTheHostWithinAFrame) {
    start(0);
    EXPECT_TRUE(shown("Canvas/MainMenu/Links/MoreGames"));
    // hostSays posts the message and runs a frame, at whose start it is delivered; the extra frame
    // lets the menu follow. The fixture resets the value to 1, so the button shows at first.
    hostSays("AdsManager", "setMoreType", "0");
    frames(1);
    EXPECT_FALSE(shown("Canvas/MainMenu/Links/MoreGames"));
    hostSays("AdsManager", "setMoreType", "1");
    frames(1);
    tap("Canvas/MainMenu/Links/MoreGames");
    tap("Canvas/MainMenu/Links/Privacy");
    EXPECT_EQ(count("MoreGame"), 1);
    EXPECT_EQ(count("Yszc"), 1);
}

TEST_F(MainMenu, PlayFadesTheMenuOutAndOpensModeSelection) {
    start(0);
    tap("Canvas/MainMenu/Play");
    EXPECT_TRUE(component<sw::Animator>("Canvas/MainMenu").getBool("out"));
    // The tap has already run two frames, so the scene must wait for the fade instead of changing
    // at once.
    EXPECT_EQ(sceneIndex(), 0);
    seconds(0.6f);
    EXPECT_EQ(sceneIndex(), 1);
}

TEST_F(MainMenu, ExitAsksTheHostAndItsYesQuitsTheWayClosingTheWindowDoes) {
    start(0);
    tap("Canvas/MainMenu/Links/Exit");
    EXPECT_EQ(count("exitGame"), 1);
    // Asking the host does not quit by itself: the engine runs on until the yes, which the test
    // gives by calling the handler.
    EXPECT_FALSE(engine->quitRequested());
    menu().ExitYes();
    EXPECT_TRUE(engine->quitRequested());
}
