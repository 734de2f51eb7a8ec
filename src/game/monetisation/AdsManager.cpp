/*
 * Asks the host activity for adverts and applies what the host sends back through the operations
 * registered in awake. A click on a lent coin button runs addMoneyByClick, which asks for a video;
 * the reward arrives later as addCoinsHandler, which pays, counts the claim and moves
 * FreeCoinsTime. update reads that state every frame and redraws the lent buttons and read-outs.
 * ggType decides whether the free-coins offer and the interstitial cool-down apply at all, and it
 * stays 0 until setGGType runs.
 */
#include "game/monetisation/AdsManager.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cstdio>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/Toasts.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/SaveFormats.h"
#include "game/levels/LevelManager.h"

namespace game {

std::string AdsManager::Money{SaveKeys::coin1.key};
// Computed once per program run: the counter starts again on the first start of each day.
std::string AdsManager::addMoneyByGG =
    SaveKeys::addMoneyByGG.key(SaveFormats::dateText(SaveFormats::today()));

namespace {

// Paid by both coin handlers. Only addCoinsHandler counts towards the daily limit below.
constexpr int kFreeCoins = 500;
constexpr int kFreeCoinsPerDay = 3;
constexpr float kExtraSeconds = 30.0f;
// At 10,000,000 ticks a second an hour is 36,000,000,000 ticks, too many for 32 bits, so the tick
// arithmetic stays in int64_t.
constexpr int64_t kTicksPerMinute = SaveFormats::kTicksPerSecond * 60;
constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
// The last tick of 9999-12-31: no moment of the calendar lies beyond it.
constexpr int64_t kMaxTicks = 3'652'059LL * SaveFormats::kTicksPerDay - 1;

// The amounts are spelled out in these texts, so they must change together with kFreeCoins and
// kExtraSeconds.
const char* const kCoinsClaimed = "成功领取500钞票!";
const char* const kExtraTimeGiven = "已成功获得加时30秒";
const char* const kReady = "就绪";

// Also decides in passCoolDown which modes have an interstitial cool-down, so adding a mode here
// changes both behaviours.
bool offersFreeCoins(int mode) {
    return mode == 1 || mode == 3;
}

}  // namespace

int64_t AdsManager::now() {
    return clock ? clock() : SaveFormats::nowTicks();
}

// Strict on purpose: "12" and "+12" give 12, while "", " 12" and "12a" give nullopt, so a
// malformed host message cannot be taken for a number.
std::optional<int> AdsManager::parseDecimal(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (*begin == '+')
        ++begin;  // from_chars takes a minus sign only
    // A lone sign leaves no digits to read.
    if (begin == end || (*begin == '-' && begin + 1 == end))
        return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value, 10);
    // The error code catches overflow such as "2147483648"; the pointer check catches trailing
    // characters, since from_chars would accept "12a" as 12.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

// Ids outside 1 to 7, including the plain video id 0, give an empty text, which clickGGByToast
// takes as "show nothing".
std::string AdsManager::explanatoryToast(int id) {
    switch (id) {
        case 1:
        case 2:
            return "完整观看视频广告可获得免费钞票奖励";
        case 3:
            return "完整观看视频广告可获得双倍签到奖励";
        case 4:
        case 5:
            return "完整观看视频广告三次即可解锁";
        case 6:
            return "完整观看视频广告即可获得加时30秒";
        case 7:
            return "完整观看视频广告即可获得奖励";
        default:
            return {};
    }
}

// Compares the host's text as it came, without parsing, so "01" matches no id and yields an empty
// text.
std::string AdsManager::failureToast(const std::string& id) {
    if (id == "1" || id == "2" || id == "3")
        return "未成功完整看完视频广告无法获得奖励!";
    if (id == "4" || id == "5")
        return "未成功完整看完视频广告无法解锁!";
    if (id == "6")
        return "未成功完整看完视频广告无法获得30秒时间!";
    if (id == "7")
        return "未成功完整看完视频广告无法获得奖励";
    return {};
}

int AdsManager::money() {
    return sw::Store::readInt(Money, 0);
}

int AdsManager::freeCoinsToday() {
    return sw::Store::readInt(addMoneyByGG, 0);
}

// Leaves clock alone, and _instance too, which onDestroy empties.
void AdsManager::resetClassState() {
    ggType = 0;
    moreType = 1;
    isGGShow = true;
    SignOpeningCount = 0;
    ShopOpeningCount = 0;
    MissionOpeningCount = 0;
    PasuedOpeningCount = 0;
    GameEndOpeningCount = 0;
    LevelPanelOpeningCount = -1;
}

void AdsManager::awake() {
    if (_instance.live() && _instance.get() != this) {
        // Only CreateAD makes the advert object, and only once: a second manager would ask the
        // host twice and pay every reward twice.
        sw::Log::warning("a second AdsManager on '", gameObject().name(), "' is switched off");
        // Returning here also keeps the second manager from registering the operations below.
        setEnabled(false);
        return;
    }
    if (!_instance.live()) {
        _instance = this;
        // Without an engine the object simply stays in the scene it was built in.
        if (sw::Engine::exists())
            sw::Engine::instance().scenes().dontDestroyOnLoad(gameObject());
    }

    // These strings are the names the host calls and the ones invoke and invokeRepeating use
    // below, so a method can be renamed but its string cannot. The first three take the host's
    // text as argument.
    defineOperation("setGGType", [this](const std::string& a) { setGGType(a); });
    defineOperation("setMoreType", [this](const std::string& a) { setMoreType(a); });
    defineOperation("setToast", [this](const std::string& a) { setToast(a); });
    defineOperation("addCoinsHandler", [this] { addCoinsHandler(); });
    defineOperation("addCoinsUnLimitedHandler", [this] { addCoinsUnLimitedHandler(); });
    defineOperation("addTimeHandler", [this] { addTimeHandler(); });
    defineOperation("setTimeOne", [this] { setTimeOne(); });
    defineOperation("getgg", [this] { getgg(); });
    defineOperation("Banner", [this] { Banner(); });

    if (!sw::Store::hasKey(addMoneyByGG))
        sw::Store::writeInt(addMoneyByGG, SaveKeys::addMoneyByGG.initial);
    // The first run saves the current moment, which gives addCoinsHandler a base for its first
    // cool-down.
    if (!sw::Store::hasKey(freeCoinsTimeString))
        sw::Store::writeText(freeCoinsTimeString, SaveFormats::tickText(now()));
}

void AdsManager::start() {
    if (!sw::Store::hasKey(Money))
        sw::Store::writeInt(Money, SaveKeys::coin1.initial);
    // Also puts the keys written in awake on disk.
    sw::Store::flush();
    invoke("getgg", 2.0f);
}

// A switched-off second manager must not clear the reference to the working one.
void AdsManager::onDestroy() {
    if (_instance.sameAs(this))
        _instance = nullptr;
}

void AdsManager::update() {
    // One look at the store and the clock per frame, shared by every slot.
    const bool offered = freeCoinsOffered();
    // Zero or less means ready. FreeCoinsTime starts at 0, so the offer is ready from the start of
    // a run.
    const int64_t remaining = FreeCoinsTime - now();
    for (size_t i = 0; i < addMoneyGG1.size(); ++i)
        if (sw::GameObject* entry = addMoneyGG1[i].live()) {
            if (sw::GameObject* b = entry->child(1))
                if (auto* button = b->getComponent<sw::Button>())
                    claimButton(*button, i);
            updateCountdownButton(*entry, offered, remaining);
        }
    // The plain buttons follow the countdown ones in the listener arrays: with two countdown
    // slots, entry 0 here uses slot 2.
    for (size_t i = 0; i < addMoneyGG2.size(); ++i)
        if (sw::GameObject* entry = addMoneyGG2[i].live()) {
            if (auto* button = entry->getComponent<sw::Button>())
                claimButton(*button, addMoneyGG1.size() + i);
            updateCoinButton(*entry, offered, remaining);
        }
    // The read-outs may lag behind the saved money by up to 30 frames, which spares a store read
    // and text updates on the others.
    if (sw::Time::frameCount() % 30 == 0) {
        const std::string text = std::to_string(money());
        for (const auto& t : moneyTexts)
            if (sw::Text* label = t.live())
                label->setText(text);
    }
}

void AdsManager::claimButton(sw::Button& button, size_t slot) {
    // The effect is "every earlier handler removed, addMoneyByClick added", kept every frame;
    // the list is only rebuilt when something else touched it.
    const sw::UiEvent<>::ListenerId id = listenerIds_[slot];
    // A different button lent to the slot, a destroyed one, or a handler added or removed by other
    // code each fails one of these tests and leads to a rebuild.
    if (id != 0 && listenerButtons_[slot].sameAs(&button) && listenerButtons_[slot].get() &&
        button.onClick.listenerCount() == 1 && button.onClick.hasListener(id))
        return;
    button.onClick.removeAllListeners();
    listenerIds_[slot] = button.onClick.addListener(*this, [this] { addMoneyByClick(); });
    listenerButtons_[slot] = &button;
}

// Counts 0, 1 and 2 still offer; at 3 the buttons disappear.
bool AdsManager::freeCoinsOffered() const {
    return offersFreeCoins(ggType) && freeCoinsToday() < kFreeCoinsPerDay;
}

void AdsManager::updateCountdownButton(sw::GameObject& entry, bool offered, int64_t remaining) {
    if (!offered) {
        entry.setActive(false);
        return;
    }
    // With 125 seconds left this gives 0 hours, 2 minutes and 5 seconds, shown as "02:05". The
    // hours go into the field only, not into the text. Division drops fractions, so the last
    // second reads "00:00" while the button is still locked.
    _timerRemainingHours = static_cast<int>((remaining / kTicksPerHour) % 24);
    _timerRemainingMinutes = static_cast<int>((remaining / kTicksPerMinute) % 60);
    _timerRemainingSeconds = static_cast<int>((remaining / SaveFormats::kTicksPerSecond) % 60);
    entry.setActive(true);

    sw::GameObject* labelObject = entry.child(0);
    sw::GameObject* buttonObject = entry.child(1);
    sw::Text* label = labelObject ? labelObject->getComponentInChildren<sw::Text>(true) : nullptr;
    sw::Button* button = buttonObject ? buttonObject->getComponent<sw::Button>() : nullptr;
    sw::Animator* animator = buttonObject ? buttonObject->getComponent<sw::Animator>() : nullptr;
    const bool ready = remaining <= 0;
    // A click during the cool-down must not ask for a video, and the pulse stops with it.
    if (button)
        button->setInteractable(ready);
    if (animator)
        animator->setEnabled(ready);
    if (label) {
        if (ready) {
            label->setText(kReady);
        } else {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d:%02d", _timerRemainingMinutes,
                          _timerRemainingSeconds);
            label->setText(buf);
        }
    }
}

// The countdown entry's rules without a text; here the entry itself carries the button and
// animator.
void AdsManager::updateCoinButton(sw::GameObject& entry, bool offered, int64_t remaining) {
    if (!offered) {
        entry.setActive(false);
        return;
    }
    const bool ready = remaining <= 0;
    if (auto* button = entry.getComponent<sw::Button>())
        button->setInteractable(ready);
    if (auto* animator = entry.getComponent<sw::Animator>())
        animator->setEnabled(ready);
    entry.setActive(true);
}

void AdsManager::lendCountdownCoinButton(int index, sw::GameObject& entry) {
    assert(index >= 0 && index < static_cast<int>(addMoneyGG1.size()));
    // The check is repeated because assert disappears in builds with NDEBUG. A later lender
    // replaces the earlier one in the slot.
    if (index >= 0 && index < static_cast<int>(addMoneyGG1.size()))
        addMoneyGG1[index] = &entry;
}

void AdsManager::lendCoinButton(int index, sw::GameObject& button) {
    assert(index >= 0 && index < static_cast<int>(addMoneyGG2.size()));
    if (index >= 0 && index < static_cast<int>(addMoneyGG2.size()))
        addMoneyGG2[index] = &button;
}

void AdsManager::lendMoneyText(int index, sw::Text& text) {
    assert(index >= 0 && index < static_cast<int>(moneyTexts.size()));
    if (index >= 0 && index < static_cast<int>(moneyTexts.size())) {
        moneyTexts[index] = &text;
        text.setText(std::to_string(money()));  // right away, not at the next 30th frame
    }
}

void AdsManager::addMoney(int amount) {
    // Saturates: a long play (or a stream of rewards) must never wrap the money negative.
    const int64_t sum = static_cast<int64_t>(money()) + amount;
    // The sum is formed in 64 bits first: 2,147,483,600 + 500 would be 2,147,484,100 and is stored
    // as 2,147,483,647.
    const int64_t clamped =
        std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    sw::Store::writeInt(Money, static_cast<int>(clamped));
    sw::Store::flush();
}

// Not a mere query: in modes 1 and 3 a true result closes the gate and starts the timer, so call
// it only when the advert is then requested.
bool AdsManager::passCoolDown() {
    if (!offersFreeCoins(ggType))
        return true;  // modes 0 and 2 have no cool-down
    if (!isGGShow)
        return false;  // dropped, not queued
    isGGShow = false;
    startRoutine(isggShow60());
    return true;
}

sw::Routine AdsManager::isggShow60() {
    // Read before the wait, so a mode change meanwhile does not alter the running cool-down: 60
    // seconds in mode 1, 10 in mode 3.
    const int mode = ggType;
    const float wait = mode == 1 ? 60.0f : mode == 3 ? 10.0f : 0.0f;
    co_await sw::WaitForSeconds{wait};
    isGGShow = true;
}

void AdsManager::InterstitialPlay(int ggTP) {
    if (!passCoolDown())
        return;
    // Set before the call so that the id is in place when the host handles it.
    sw::HostActivity::setStaticInt("ggtp", ggTP);
    sw::HostActivity::call(sw::HostActivity::kShowad);
}

void AdsManager::VideoAd(int id) {
    // Only id 0 passes the gate. Reward videos go through even while isGGShow is false, and they
    // do not start a cool-down.
    if (id == 0 && !passCoolDown())
        return;
    clickGGByToast(id);
    sw::HostActivity::setStaticInt("ggtp", id);
    sw::HostActivity::call(sw::HostActivity::kShowVideo);
}

void AdsManager::clickGGByToast(int id) {
    const std::string text = explanatoryToast(id);
    if (!text.empty())
        Toast(text);
}

void AdsManager::addCoinsUnLimited() {
    VideoAd(2);
}

void AdsManager::addMoneyByClick() {
    VideoAd(1);
}

// Skips passCoolDown and passes its id in a static field of its own.
void AdsManager::InterstitialPlaySkin(int id) {
    sw::HostActivity::setStaticInt("skinID", id);
    sw::HostActivity::call(sw::HostActivity::kShowadOfSkin);
}

void AdsManager::Toast(const std::string& props) {
    sw::Toasts::show(props);
}

void AdsManager::MoreGame() {
    sw::HostActivity::call(sw::HostActivity::kMoreGame);
}

void AdsManager::yszc() {
    sw::HostActivity::call(sw::HostActivity::kYszc);
}

void AdsManager::exitgame() {
    sw::HostActivity::call(sw::HostActivity::kExitGame);
}

// Returns nothing; the mode changes only when setGGType is called.
void AdsManager::getgg() {
    sw::HostActivity::call(sw::HostActivity::kGetGGType);
}

void AdsManager::Banner() {
    sw::HostActivity::call(sw::HostActivity::kShowBanner1);
}

// Text that is not a number leaves the current mode as it was. Other integers are stored too: "7"
// becomes mode 7, which offers no free coins and starts no banner.
void AdsManager::setGGType(const std::string& text) {
    const std::optional<int> mode = parseDecimal(text);
    if (!mode) {
        // Cut to 32 characters so that a long message cannot flood the log.
        sw::Log::warning("setGGType: '", text.substr(0, 32), "' is not a number; ignored");
        return;
    }
    ggType = *mode;
    if (text == "1" || text == "2" || text == "3")
        invokeRepeating("Banner", 1.0f, 120.0f);
}

void AdsManager::setMoreType(const std::string& text) {
    const std::optional<int> value = parseDecimal(text);
    if (!value) {
        sw::Log::warning("setMoreType: '", text.substr(0, 32), "' is not a number; ignored");
        return;
    }
    moreType = *value;
}

void AdsManager::setToast(const std::string& id) {
    const std::string text = failureToast(id);
    if (text.empty())
        return;
    Toast(text);
    // A failed extra-time video must let play run on, just as addTimeHandler does after a
    // successful one.
    if (id == "6")
        sw::Time::setTimeScale(1.0f);
}

void AdsManager::addCoinsHandler() {
    addMoney(kFreeCoins);
    sw::Store::writeInt(addMoneyByGG, freeCoinsToday() + 1);
    Toast(kCoinsClaimed);
    // From the saved moment, not from now: after a long pause the new ready moment already lies
    // in the past. A saved text that is not a tick count counts as now.
    const int64_t current = now();
    // Saved 10:00 and a claim at 10:02 make the offer ready at 10:05; a claim at 11:00 also gives
    // 10:05, so the next one is ready at once.
    const std::string saved =
        sw::Store::readText(freeCoinsTimeString, SaveFormats::tickText(current));
    const int64_t base = SaveFormats::parseTicks(saved).value_or(current);
    // The cool-down fields are public ints, and the largest hour count times kTicksPerHour is
    // about 7.7e19, beyond int64_t. The sum is therefore made in 128 bits and clamped before
    // narrowing.
    const __int128 end = static_cast<__int128>(base) +
                         static_cast<__int128>(_timerMaxHours) * kTicksPerHour +
                         static_cast<__int128>(_timerMaxMinutes) * kTicksPerMinute +
                         static_cast<__int128>(_timerMaxSeconds) * SaveFormats::kTicksPerSecond;
    FreeCoinsTime = static_cast<int64_t>(std::clamp<__int128>(end, 0, kMaxTicks));
    sw::Store::writeText(freeCoinsTimeString, SaveFormats::tickText(FreeCoinsTime));
}

void AdsManager::addCoinsUnLimitedHandler() {
    addMoney(kFreeCoins);
    Toast(kCoinsClaimed);
    // Takes one off the game-end placement count. The daily count and FreeCoinsTime stay
    // untouched.
    --GameEndOpeningCount;
}

void AdsManager::addTimeHandler() {
    // Adds to the class-wide level time; the time scale is restored below so that the clock can
    // run again.
    LevelManager::times += kExtraSeconds;
    Toast(kExtraTimeGiven);
    sw::Time::setTimeScale(1.0f);
}

// Lets the host resume play without a reward or a toast.
void AdsManager::setTimeOne() {
    sw::Time::setTimeScale(1.0f);
}

}  // namespace game
