// Level selection: the locks, unlocking the next level with three videos and picking a level.

#include "game/menus/LevelSelectionScript.h"
#include "MenuFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {

// Reads the locks and the pop-up text of the level selection screen. A path finds only active
// elements, so a hidden lock and an absent one look the same, and locked() lists in ascending
// order the levels whose lock shows.
struct Levels : menutest::MenuFixture {
    std::vector<int> locked() {
        std::vector<int> out;
        for (int level = 1; level <= 10; ++level)
            if (shown("Canvas/LevelSelectionScript/Locks/Lock" + std::to_string(level)))
                out.push_back(level);
        return out;
    }
    // Goes through the script's own member instead of a path, so the text can still be read after
    // the pop-up has closed.
    std::string popText() {
        return component<game::LevelSelectionScript>("Canvas/LevelSelectionScript").unLockNum->text;
    }
};

// Both ends are included: range(4, 10) gives seven levels.
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i)
        out.push_back(i);
    return out;
}

}  // namespace

TEST_F(Levels, LocksCoverEveryLevelBeyondTheHighestUnlocked) {
    struct Case {
        int unlocked;  // -1: missing
        std::vector<int> locks;
        int reads = 0;  // the value after the start (a damaged one is rewritten as 1)
    } cases[] = {{-1, range(2, 10), 1}, {1, range(2, 10), 1},  {3, range(4, 10), 3},
                 {9, {10}, 9},          {10, {}, 10},          {11, {}, 11},
                 {0, range(2, 10), 1},  {-5, range(2, 10), 1}, {99, range(2, 10), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        // The store outlives each restart of the engine, so every case must replace what the last
        // one left; only wiping it makes the key missing.
        if (c.unlocked != -1)
            sw::Store::writeInt("unlocklevelno", c.unlocked);
        else
            wipeStore();
        start(2, 1);
        // 11 is kept and leaves no lock, while 0, -5 and 99 fall back to 1.
        EXPECT_EQ(sw::Store::readInt("unlocklevelno", -1), c.reads);
        EXPECT_EQ(locked(), c.locks);
    }
}

TEST_F(Levels, ThreeVideosOpenTheNextLevelAndCountingGoesOnUnderTheNextKey) {
    start(2, 2);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Whichever lock is pressed, the pop-up works on the next level in order.
        tap("Canvas/LevelSelectionScript/Locks/Lock" + std::to_string(n == 2 ? 7 : 2));
        ASSERT_TRUE(shown("Canvas/LevelSelectionScript/UnlockPop"));
        EXPECT_EQ(popText(), "剩余次数:" + std::to_string(n - 1) + "/3");
        // Drops the earlier rounds' requests, so the count below is this round's alone.
        calls.clear();
        tap("Canvas/LevelSelectionScript/UnlockPop/Box/Watch");
        EXPECT_EQ(count("showVideo 5"), 1);
        // The recording host answers nothing by itself, so the test reports the watched video;
        // that report moves the count from n - 1 to n.
        hostSays("LevelSelectionScript", "UnLockClickHandler");
        EXPECT_EQ(popText(), "剩余次数:" + std::to_string(n) + "/3");
        EXPECT_FALSE(shown("Canvas/LevelSelectionScript/UnlockPop"));
        // The number in the key is the highest unlocked level, still 1 during these rounds.
        EXPECT_EQ(sw::Store::readInt("unLockOfGG1", -1), n);
    }
    EXPECT_EQ(sw::Store::readInt("unlocklevelno", 0), 2);
    EXPECT_EQ(locked(), range(3, 10));
    tap("Canvas/LevelSelectionScript/Locks/Lock3");
    EXPECT_EQ(popText(), "剩余次数:0/3");
    // Level 2 is now the highest, so this video counts under the next key and starts at 1 instead
    // of going on from 3.
    hostSays("LevelSelectionScript", "UnLockClickHandler");
    EXPECT_EQ(sw::Store::readInt("unLockOfGG2", -1), 1);
}

TEST_F(Levels, WithoutAdvertsLocksCannotBePressedAndExplainThemselves) {
    start(2, 0);
    auto& lock = component<sw::Button>("Canvas/LevelSelectionScript/Locks/Lock2");
    EXPECT_FALSE(lock.enabled());
    // The tap goes to a point on the screen, not to the button, so it can bring up the explanation
    // although the button is disabled.
    tap("Canvas/LevelSelectionScript/Locks/Lock2");
    EXPECT_FALSE(shown("Canvas/LevelSelectionScript/UnlockPop"));
    EXPECT_TRUE(shown("Canvas/LevelSelectionScript/LockDialog"));
    tap("Canvas/LevelSelectionScript/LockDialog/Box/OK");
    EXPECT_FALSE(shown("Canvas/LevelSelectionScript/LockDialog"));
    // Calls the handler directly, past the disabled button: even then no video may be requested.
    component<game::LevelSelectionScript>("Canvas/LevelSelectionScript").UnlockClickByGG();
    EXPECT_EQ(count("showVideo 5"), 0);
}

TEST_F(Levels, PickingALevelSavesItAndLoadsTheGameplayScene) {
    // With 5 unlocked, level 4 has no lock over it.
    sw::Store::writeInt("unlocklevelno", 5);
    start(2);
    tap("Canvas/LevelSelectionScript/Levels/Level4");
    EXPECT_EQ(sw::Store::readInt("levelno", 0), 4);
    EXPECT_EQ(sceneIndex(), 3);
}

TEST_F(Levels, BackReturnsToModeSelection) {
    start(2);
    tap("Canvas/LevelSelectionScript/Back");
    EXPECT_EQ(sceneIndex(), 1);
}
