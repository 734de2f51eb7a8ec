#pragma once
// The one component that talks to the host activity (adverts, privacy policy, other games, the
// exit flow), and the keeper of the player's money, the free-coins offer (a rewarded video worth
// 500, at most three a day, with a cool-down shown on the coin buttons), the interstitial
// cool-down, the banner timer and the toasts. It lives on the persistent object "AdsManager"
// that CreateAD makes; the host answers by calling its operations by name (HostBridge).
//
// Scenes lend their money read-outs and coin buttons to the display slots (lend* or the arrays
// directly); entries whose objects were destroyed with their scene are skipped.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiEvent.h"
#include "game/core/SaveKeys.h"

namespace sw {
class Button;
class Text;
}  // namespace sw

namespace game {

class AdsManager : public sw::Component {
public:
    // Display slots. Countdown coin buttons: child 0 carries a Text, child 1 a Button with an
    // Animator. Plain coin buttons: the entry itself is a Button with an Animator. Money
    // read-outs: 0 the scene's main one, 1 the sign-in panel's, 2 the shop's.
    std::array<sw::Ref<sw::GameObject>, 2> addMoneyGG1;
    std::array<sw::Ref<sw::GameObject>, 3> addMoneyGG2;
    std::array<sw::Ref<sw::Text>, 3> moneyTexts;

    // Moment (local ticks) from which the free-coins offer is ready again: tick 0 at start, set
    // only by a successful free-coins reward.
    int64_t FreeCoinsTime = 0;
    std::string freeCoinsTimeString{SaveKeys::freeCoinsTime.key};  // key of the saved moment
    // Cool-down after a free-coins reward.
    int _timerMaxHours = 0;
    int _timerMaxMinutes = 0;
    int _timerMaxSeconds = 300;
    // Components of the remaining cool-down, refreshed every frame by the countdown buttons.
    int _timerRemainingHours = 0;
    int _timerRemainingMinutes = 0;
    int _timerRemainingSeconds = 0;

    // Class-wide state.
    static inline sw::Ref<AdsManager> _instance;  // the persistent instance
    static std::string Money;                     // key of the saved money: "coin1"
    static std::string addMoneyByGG;  // key of today's free-coins counter: prefix + date text
    static inline int ggType = 0;     // advert mode, set only by the host (setGGType)
    // Advert modes in which the host offers rewarded videos (1 to 3).
    static bool videosOffered() { return ggType >= 1 && ggType <= 3; }
    static inline int moreType = 1;      // more-games switch, set only by the host (setMoreType)
    static inline bool isGGShow = true;  // true: an interstitial may be shown now
    // Placement counters (AdEvent).
    static inline int SignOpeningCount = 0;
    static inline int ShopOpeningCount = 0;
    static inline int MissionOpeningCount = 0;
    static inline int PasuedOpeningCount = 0;
    static inline int GameEndOpeningCount = 0;
    static inline int LevelPanelOpeningCount = -1;

    // The current local time in ticks (100 ns since 0001-01-01). Tests set a clock of their own.
    static inline std::function<int64_t()> clock;
    static int64_t now();

    // Puts the class-wide fields back to their program-start values. The app does this when a
    // run starts, so a program that runs the game more than once (the end-to-end tests) starts
    // each run as a fresh program would.
    static void resetClassState();

    // The instance, or null before the first CreateAD (or after the program's objects are gone).
    static AdsManager* instance() { return _instance.get(); }

    // Operations other parts call.
    void addMoney(int money);  // saturates at the 32-bit range; writes the store to disk
    void VideoAd(int id);      // explanatory toast of the reward id, then the host's video
    void addCoinsUnLimited();  // VideoAd(2)
    void InterstitialPlay(int ggTP);
    void InterstitialPlaySkin(int id);
    static void Toast(const std::string& props);
    void MoreGame();
    void yszc();
    void exitgame();
    void addMoneyByClick();  // VideoAd(1): what every coin button in the slots does

    // Host messages (also reachable through HostBridge by these names).
    void setGGType(const std::string& text);
    void setMoreType(const std::string& text);
    void setToast(const std::string& id);
    void addCoinsHandler();
    void addCoinsUnLimitedHandler();
    void addTimeHandler();
    void setTimeOne();

    // Timed work: the first question to the host and the banner refresh.
    void getgg();
    void Banner();

    // Scenes lend their objects to the display slots (index out of range: asserted, ignored).
    void lendCountdownCoinButton(int index, sw::GameObject& entry);
    void lendCoinButton(int index, sw::GameObject& button);
    void lendMoneyText(int index, sw::Text& text);

    // The saved money and today's free-coins count.
    static int money();
    static int freeCoinsToday();

    // Texts of the reward ids: explanatory toast of VideoAd and failure toast of setToast
    // (empty for ids without one).
    static std::string explanatoryToast(int id);
    static std::string failureToast(const std::string& id);
    // A decimal 32-bit integer: optional sign and digits only; nullopt otherwise.
    static std::optional<int> parseDecimal(const std::string& text);

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void clickGGByToast(int id);
    // The cool-down gate of interstitials (and of videos with id 0): false when the request is
    // to be dropped.
    bool passCoolDown();
    sw::Routine isggShow60();
    bool freeCoinsOffered() const;
    // remaining: FreeCoinsTime minus now, in ticks.
    void updateCountdownButton(sw::GameObject& entry, bool offered, int64_t remaining);
    void updateCoinButton(sw::GameObject& entry, bool offered, int64_t remaining);
    // Makes addMoneyByClick the button's only click handler.
    void claimButton(sw::Button& button, size_t slot);

    // Listener ids this component put on the slot buttons (0 none): 0..1 countdown, 2..4 plain.
    std::array<sw::UiEvent<>::ListenerId, 5> listenerIds_{};
    std::array<sw::Ref<sw::Button>, 5> listenerButtons_{};
};

}  // namespace game
