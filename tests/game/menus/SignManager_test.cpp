// The daily sign-in panel in the real main menu, over several calendar days.

#include "MenuFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using game::CivilDate;
using game::SignManager;

namespace {

// Sets the calendar day and starts the game on it. The store is kept between calls, so several
// `openOn` calls in one test play successive days of the same saved game.
struct Sign : menutest::MenuFixture {
    // Starts the game on `day` of December and opens the sign-in panel.
    void openOn(int day, int advertMode = 0) {
        // Set before the start, so that the panel is built for this day.
        date = CivilDate{2026, 12, day};
        start(0, advertMode);
        tap("Canvas/MainMenu/SignButton");
        frames(20);
    }
    SignManager& sign() { return component<SignManager>("Canvas/SignManager"); }
    sw::Button& signButton() { return component<sw::Button>("Canvas/SignManager/Window/Sign"); }
    // Items count from 0 while the objects are named from Day1, so item 0 is Day1. Its "bg" child
    // is shown once the reward was taken.
    bool collected(int item) {
        return shown("Canvas/SignManager/Window/Day" + std::to_string(item + 1) + "/bg");
    }
    // The item that is due wears the fourth sprite of the manager's list.
    bool today(int item) {
        auto& image =
            component<sw::Image>("Canvas/SignManager/Window/Day" + std::to_string(item + 1));
        return image.sprite == sign().sprites[3];
    }
};

}  // namespace

TEST_F(Sign, FirstStartHasARewardWaitingAndTheItemsShowTheCycle) {
    openOn(1);
    // A first start saves this very early date, so any real day counts as later and a reward is
    // due at once.
    EXPECT_EQ(text("signTime"), "1/1/1");
    EXPECT_EQ(sw::Store::readInt("signNum", -1), 0);
    const char* labels[] = {"X100", "X150", "X200", "X250", "X300", "X380", "X600"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(
            component<sw::Text>("Canvas/SignManager/Window/Day" + std::to_string(i + 1) + "/Text")
                .text,
            labels[i]);
    EXPECT_TRUE(today(0));
    EXPECT_FALSE(collected(0));
    EXPECT_TRUE(signButton().isInteractable());

    tap("Canvas/SignManager/Window/Sign");
    EXPECT_EQ(money(), 100);
    EXPECT_EQ(sw::Store::readInt("signNum", -1), 1);
    EXPECT_EQ(text("signTime"), "2026/12/1");
    EXPECT_TRUE(collected(0));
    EXPECT_FALSE(today(0));
    EXPECT_FALSE(signButton().isInteractable());
    EXPECT_EQ(component<sw::Image>("Canvas/SignManager/Window/Sign").sprite, sign().sprites[1]);
}

// The days need not follow one another: the sign-in on the 5th pays the third reward although the
// 3rd and 4th were missed. On the 21st the count goes from 7 to 1 and the first reward is paid
// again.
TEST_F(Sign, EachNewSignInDayPaysTheNextDayOfTheCycleAndAfterTheSeventhItStartsAgain) {
    struct Step {
        int day;      // of December
        int paid;     // money the sign-in pays
        int signed_;  // "signNum" after it
    } steps[] = {{1, 100, 1},  {2, 150, 2},  {5, 200, 3},  {9, 250, 4}, {10, 300, 5},
                 {11, 380, 6}, {20, 600, 7}, {21, 100, 1}, {22, 150, 2}};
    // The running total of all steps, as the coins stay in the store: 1980 after the seven
    // rewards, then 2080 and 2230. It hides the fixture's `money()`, hence the `this->` below.
    int money = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.day);
        openOn(s.day);
        tap("Canvas/SignManager/Window/Sign");
        money += s.paid;
        EXPECT_EQ(this->money(), money);
        EXPECT_EQ(sw::Store::readInt("signNum", -1), s.signed_);
        // After the restart on the 21st only the first item is marked, so the marks of the
        // finished cycle have to go.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(collected(i), i < s.signed_) << "item " << i;
    }
}

TEST_F(Sign, SigningAgainTheSameDayOrAfterTheClockWentBackPaysNothing) {
    // The same day: a second press, then the double reward's host answer.
    openOn(3, 1);
    tap("Canvas/SignManager/Window/Sign");
    ASSERT_EQ(money(), 100);
    // Called directly because the button no longer reacts after signing; the method itself has to
    // refuse.
    sign().signClick();
    hostSays("SignManager", "doubleSignClickHandler");
    EXPECT_EQ(money(), 100);
    EXPECT_EQ(sw::Store::readInt("signNum", -1), 1);

    // The clock set back a day.
    date = CivilDate{2026, 12, 2};
    // The panel is built again with the earlier date, while the store still holds the 3rd as the
    // last sign-in.
    reload(0);
    tap("Canvas/MainMenu/SignButton");
    frames(20);
    EXPECT_FALSE(signButton().isInteractable());
    sign().signClick();
    hostSays("SignManager", "doubleSignClickHandler");
    EXPECT_EQ(money(), 100);
    EXPECT_EQ(text("signTime"), "2026/12/3");

    // A count of 0 with today already signed (a damaged store) pays nothing either.
    sw::Store::writeInt("signNum", 0);
    date = CivilDate{2026, 12, 3};
    // The date equals the saved one again, so the refusal must come from the date and not from the
    // count, which looks like a fresh cycle.
    sign().signClick();
    EXPECT_EQ(money(), 100);
}

TEST_F(Sign, TheDoubleRewardIsOfferedWithAdvertsAndPaysTwiceTheDayOnTheHostsAnswer) {
    for (int mode : {0, 1, 2, 3}) {
        SCOPED_TRACE(mode);
        openOn(1, mode);
        EXPECT_EQ(shown("Canvas/SignManager/Window/Double"), mode != 0);
    }
    // Day three of the cycle, doubled.
    sw::Store::writeText("signTime", "2026/12/4");
    // Two rewards taken makes the third one due: 200, doubled to 400.
    sw::Store::writeInt("signNum", 2);
    sw::Store::writeInt("coin1", 0);
    openOn(5, 1);
    toasts();
    tap("Canvas/SignManager/Window/Double");
    EXPECT_EQ(count("showVideo 3"), 1);
    EXPECT_EQ(money(), 0);  // nothing until the video was watched
    hostSays("SignManager", "doubleSignClickHandler");
    EXPECT_EQ(money(), 400);
    EXPECT_EQ(sw::Store::readInt("signNum", -1), 3);
    // Looks for the toast among all that were shown, since the request for the video may have left
    // one too.
    const std::vector<std::string> shownToasts = toasts();
    EXPECT_NE(std::find(shownToasts.begin(), shownToasts.end(), "已成功获得奖励"),
              shownToasts.end());
    EXPECT_FALSE(shown("Canvas/SignManager/Window/Double"));
}

TEST_F(Sign, AnUnreadableSavedDateLeavesThePanelAsBuilt) {
    // Mode 1 would normally offer the double reward, so its absence shows that the panel was not
    // set up. Signing must neither pay nor replace the text it could not read.
    sw::Store::writeText("signTime", "yesterday");
    openOn(1, 1);
    EXPECT_FALSE(shown("Canvas/SignManager/Window/Double"));
    sign().signClick();
    EXPECT_EQ(money(), 0);
    EXPECT_EQ(text("signTime"), "yesterday");
}
