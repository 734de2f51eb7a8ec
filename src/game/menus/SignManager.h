#pragma once
// The daily sign-in panel, an overlay of the main menu: one reward per calendar day along a
// seven-day cycle (100, 150, 200, 250, 300, 380, 600), twice over after a rewarded video while
// adverts are available. Days need not be consecutive: each sign-in on a new day advances the
// cycle by one, and after the seventh the next sign-in day starts it again.
//
// Scene wiring: each of `signItems` has an image and the children "Text" and "bg" (the mark of
// a day already collected).

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Sprite.h"
#include "game/core/SaveFormats.h"
#include "game/core/SaveKeys.h"

namespace sw {
class Button;
class Text;
}  // namespace sw

namespace game {

class SignManager : public sw::Component {
public:
    sw::Ref<sw::GameObject> SignPanel;
    sw::Ref<sw::GameObject> doubleSign;
    sw::Ref<sw::Button> signButton;
    std::array<sw::Ref<sw::GameObject>, 7> signItems;
    static inline std::array<int, 7> signItemMoney{100, 150, 200, 250, 300, 380, 600};
    // 0 sign button ready, 1 sign button done for today, 2 day item, 3 today's day item.
    std::array<sw::SpritePtr, 4> sprites;
    sw::Ref<sw::Text> moneytext;
    const std::string signTime{SaveKeys::signTime.key};
    const std::string signNum{SaveKeys::signNum.key};

    // Today's local date; tests set another calendar.
    static inline std::function<CivilDate()> today = &SaveFormats::today;
    // Whole days from the last sign-in date to today; nullopt when the saved date does not
    // read as a date. 1 or more: a reward is waiting.
    static std::optional<int> daysSinceLastSign();
    // The first-run value of "signTime" (shared with the main menu).
    static void ensureSignTime();

    void awake() override;
    void onEnable() override;
    void start() override;

    void InitSignDay();
    // Signs in for today when a reward is waiting; true when it did.
    bool signContent();
    // Buttons.
    void signClick();
    void doubleSignClick();
    void closeSign();
    // Host message: the double-reward video was watched to the end.
    void doubleSignClickHandler();

private:
    // Reward of the day just signed (signNum counts it).
    static int signedDayReward();
};

}  // namespace game
