// Mode selection: career and free mode, the three-video free-mode unlock and the loading bar.

#include "game/menus/ModeSelection.h"
#include "MenuFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using game::ModeSelection;

namespace {

// Shortcuts into the mode selection scene. `popText` reads the unlock pop-up's progress line,
// which ends in "n/3".
struct Modes : menutest::MenuFixture {
    ModeSelection& mode() { return component<ModeSelection>("Canvas/ModeSelection"); }
    std::string popText() {
        return component<sw::Text>("Canvas/ModeSelection/UnlockPop/Box/Count").text;
    }
};

}  // namespace

// Each row pairs an advert mode with a saved count of watched videos. The rows 2 and 3 sit on
// either side of the limit, and mode 0 leaves free mode open whatever the count.
TEST_F(Modes, FreeModeIsLockedOnlyWhileAdvertsAreAvailableAndTheCountIsBelowThree) {
    struct Case {
        int mode;
        int saved;  // -1: missing
        bool locked;
    } cases[] = {{1, -1, true},  {2, 0, true},  {3, 2, true}, {1, 3, false},
                 {0, -1, false}, {0, 1, false}, {2, 7, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " / " + std::to_string(c.saved));
        // The count saved by the previous row would otherwise still be there in a row that wants
        // the key missing.
        wipeStore();
        if (c.saved >= 0)
            sw::Store::writeInt("luckStrr", c.saved);
        start(1, c.mode);
        // Starting the scene writes a missing count as 0 and leaves an existing one alone: -1
        // becomes 0, 7 stays 7.
        EXPECT_EQ(sw::Store::readInt("luckStrr", -1), std::max(c.saved, 0));
        EXPECT_EQ(shown("Canvas/ModeSelection/Free/Lock"), c.locked);
    }
}

TEST_F(Modes, ThreeUnlockVideosOpenFreeModeForGood) {
    start(1, 1);
    tap("Canvas/ModeSelection/Free/Lock");
    EXPECT_TRUE(shown("Canvas/ModeSelection/UnlockPop"));
    EXPECT_EQ(popText(), "剩余次数:0/3");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Dropping the earlier calls makes the count of 1 below refer to this round's video alone.
        calls.clear();
        tap("Canvas/ModeSelection/UnlockPop/Box/Watch");
        EXPECT_EQ(count("showVideo 4"), 1);
        hostSays("ModeSelection", "UnLockClickHandler");
        EXPECT_EQ(popText(), "剩余次数:" + std::to_string(n) + "/3");
        EXPECT_TRUE(shown("Canvas/ModeSelection/UnlockPop"));  // the pop-up stays open
        // The lock goes with the third answer, while the pop-up is still open.
        EXPECT_EQ(shown("Canvas/ModeSelection/Free/Lock"), n < 3);
    }
    tap("Canvas/ModeSelection/UnlockPop/Box/Cancel");
    EXPECT_FALSE(shown("Canvas/ModeSelection/Free/Lock"));
    // Builds the scene again from the store, which shows that the unlock was saved and not just
    // hidden on screen.
    reload(1);
    EXPECT_FALSE(shown("Canvas/ModeSelection/Free/Lock"));
}

TEST_F(Modes, CareerGoesToLevelSelectionAndLeavesTheFreeModeLevelSaved) {
    start(1);
    tap("Canvas/ModeSelection/Free");
    // The tap on Free stores level 31 at once, before Play. Career must not overwrite it, which
    // the last line of the test checks.
    EXPECT_EQ(sw::Store::readInt("levelno", 0), 31);
    tap("Canvas/ModeSelection/Career");
    tap("Canvas/ModeSelection/Play");
    EXPECT_FALSE(shown("Canvas/Loading"));
    // The scene change is bracketed: still here after 0.9 seconds, gone after 1.2.
    seconds(0.9f);
    EXPECT_EQ(sceneIndex(), 1);
    seconds(0.3f);  // one clip playing: one second
    EXPECT_EQ(sceneIndex(), 2);
    EXPECT_EQ(sw::Store::readInt("levelno", 0), 31);
}

TEST_F(Modes, FreeModeFillsTheLoadingBarInHundredthsAndThenLoadsTheGameplayScene) {
    start(1);
    tap("Canvas/ModeSelection/Free");
    tap("Canvas/ModeSelection/Play");
    ASSERT_TRUE(shown("Canvas/Loading"));
    auto& bar = component<sw::Image>("Canvas/Loading/Bar/Fill");
    // At 50 frames a second each step waits for the next frame after its 0.02 s.
    float last = bar.fillAmount();
    int steps = 0;
    while (sceneIndex() == 1 && steps < 200) {
        engine->runFrames(1, 0.02f);
        // `bar` belongs to the scene that was just left and must not be read any more.
        if (sceneIndex() != 1)
            break;
        const float now = bar.fillAmount();
        // Frames in which the bar stands still are not steps; only a change counts.
        if (now != last) {
            EXPECT_NEAR(now - last, 0.01f, 1e-4f);
            ++steps;
        }
        last = now;
    }
    EXPECT_EQ(steps, 100);
    // `last` was read in the final frame of this scene, so the bar was seen full before the
    // gameplay scene came.
    EXPECT_EQ(last, 1.0f);
    EXPECT_EQ(sceneIndex(), 3);
    EXPECT_EQ(sw::Store::readInt("levelno", 0), 31);
}

TEST_F(Modes, HoldingBackReturnsToTheMainMenu) {
    start(1);
    sw::Input::pressKey("Escape");
    frames(2);
    sw::Input::releaseKey("Escape");
    frames(2);
    EXPECT_EQ(sceneIndex(), 0);
}
