/*
 * Pays the daily reward from two saved values, the date of the last sign-in and the count of days
 * collected in the cycle. signContent() is the gate for both the plain and the double reward: it
 * advances the count and stores today's date, after which that day is no longer due. Its callers
 * pay only when it returns true, taking the amount from the advanced count. InitSignDay() redraws
 * the panel from the saved values and also restarts a finished cycle.
 */
#include "game/menus/SignManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/menus/MenuAds.h"

namespace game {
namespace {

void click() {
    EventManager::ClickSoundEvent.raise();
}

void addMoney(int amount) {
    sw::Store::writeInt(MenuAds::moneyKey(), MenuAds::money() + amount);
    sw::Store::flush();
}

}  // namespace

std::optional<int> SignManager::daysSinceLastSign() {
    const std::optional<CivilDate> last = SaveFormats::parseDate(SaveKeys::signTime.read());
    const CivilDate now = today();
    if (!last || !SaveFormats::isValid(now))
        return std::nullopt;
    // A saved date later than today gives a negative number, which the callers treat like 0: no
    // reward is due.
    return static_cast<int>((SaveFormats::ticks(now) - SaveFormats::ticks(*last)) /
                            SaveFormats::kTicksPerDay);
}

void SignManager::ensureSignTime() {
    SaveKeys::signTime.ensure();
}

void SignManager::awake() {
    defineOperation("doubleSignClickHandler", [this] { doubleSignClickHandler(); });
}

void SignManager::onEnable() {
    MenuAds::raise(MenuAds::Placement::Sign);
}

void SignManager::start() {
    ensureSignTime();
    SaveKeys::signNum.ensure();
    for (size_t i = 0; i < signItems.size(); ++i)
        if (sw::GameObject* item = signItems[i].get())
            if (sw::GameObject* t = item->child("Text"))
                if (auto* text = t->getComponent<sw::Text>())
                    text->text = "X" + std::to_string(signItemMoney[i]);
    InitSignDay();
    MenuAds::lendMoneyText(1, moneytext.get());
}

void SignManager::InitSignDay() {
    const std::optional<int> days = daysSinceLastSign();
    if (!days) {
        sw::Log::warning("sign-in: saved date \"", SaveKeys::signTime.read(), "\" is not a date");
        return;
    }
    sw::Image* buttonImage = signButton ? signButton->getComponent<sw::Image>() : nullptr;
    if (*days <= 0) {
        if (buttonImage)
            buttonImage->sprite = sprites[1];
        if (signButton)
            signButton->setInteractable(false);
        if (doubleSign)
            doubleSign->setActive(false);
    } else {
        if (doubleSign)
            doubleSign->setActive(MenuAds::available());
        if (buttonImage)
            buttonImage->sprite = sprites[0];
    }
    // A count of 7 stays for the rest of the seventh day so that the items keep their collected
    // marks; the first call on a later day sets it to 0.
    if (SaveKeys::signNum.read() > 6 && *days >= 1) {
        SaveKeys::signNum.write(0);
        sw::Store::flush();
    }
    // n days are collected, so item n is the next to claim. With n = 2, items 0 and 1 show their
    // mark, items 3 to 6 hide it, and item 2 gets today's sprite once a day has passed.
    const int n = SaveKeys::signNum.read();
    for (int i = 0; i < static_cast<int>(signItems.size()); ++i) {
        sw::GameObject* item = signItems[i].get();
        if (!item)
            continue;
        auto* image = item->getComponent<sw::Image>();
        if (image)
            image->sprite = sprites[2];
        sw::GameObject* bg = item->child("bg");
        if (bg && n < i)
            bg->setActive(false);
        if (bg && n > i)
            bg->setActive(true);
        if (n == i && *days >= 1 && image)
            image->sprite = sprites[3];
    }
}

bool SignManager::signContent() {
    // Must be worked out before the writes: storing today's date makes the difference 0, so a
    // second call on the same day returns false.
    const std::optional<int> days = daysSinceLastSign();
    const bool signs = days && *days >= 1;
    if (signs) {
        SaveKeys::signNum.write(SaveKeys::signNum.read() + 1);
        SaveKeys::signTime.write(SaveFormats::dateText(today()));
        sw::Store::flush();
    }
    InitSignDay();
    return signs;
}

int SignManager::signedDayReward() {
    // signNum is 1..7 right after a sign-in; a damaged count still pays a day of the cycle.
    const int day = std::clamp(SaveKeys::signNum.read(), 1, 7);
    // signContent() has already counted the day: after the third sign-in the count is 3, which is
    // index 2 and pays 200.
    return signItemMoney[static_cast<size_t>(day - 1)];
}

void SignManager::signClick() {
    if (signContent())
        addMoney(signedDayReward());
    else
        sw::Log::info("sign-in: already signed in today");
    click();
}

void SignManager::doubleSignClick() {
    // No money moves here; doubleSignClickHandler() pays once the video has been watched.
    MenuAds::video(3);
    MenuAds::toast("完整观看视频广告免费获得双倍奖励");
    click();
}

void SignManager::closeSign() {
    click();
    if (sw::GameObject* p = SignPanel.get())
        p->setActive(false);
}

void SignManager::doubleSignClickHandler() {
    // Signs in by itself, so it takes the place of signClick() for the day and does not add to it.
    // On the third day of the cycle it pays 2 * 200 = 400.
    if (!signContent()) {
        sw::Log::info("sign-in: double reward without a sign-in due today: nothing paid");
        return;
    }
    addMoney(2 * signedDayReward());
    MenuAds::toast("已成功获得奖励");
}

}  // namespace game
