/*
 * Passes menu calls on to the advert manager by different routes. Mode, money and toasts use its
 * static members and need no instance. Videos and pages go through ads, which logs a missing
 * manager, while lending a slot skips it silently. Placements are raised as AdEvent events and do
 * not touch the instance at all.
 */
#include "game/menus/MenuAds.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/monetisation/AdEvent.h"
#include "game/monetisation/AdsManager.h"

namespace game {
namespace {

// The result can be null, so callers test it before use; `what` completes the warning's text.
AdsManager* ads(const char* what) {
    AdsManager* a = AdsManager::instance();
    if (!a)
        sw::Log::warning("menus: no advert manager for ", what);
    return a;
}

}  // namespace

int MenuAds::mode() {
    return AdsManager::ggType;
}

bool MenuAds::available() {
    return AdsManager::videosOffered();
}

int MenuAds::moreType() {
    return AdsManager::moreType;
}

const std::string& MenuAds::moneyKey() {
    return AdsManager::Money;
}

int MenuAds::money() {
    return AdsManager::money();
}

void MenuAds::toast(const std::string& text) {
    AdsManager::Toast(text);
}

void MenuAds::video(int id) {
    if (AdsManager* a = ads("a rewarded video"))
        a->VideoAd(id);
}

void MenuAds::skinVideo(int skin) {
    if (AdsManager* a = ads("a skin video"))
        a->InterstitialPlaySkin(skin);
}

void MenuAds::moreGame() {
    if (AdsManager* a = ads("the page of other games"))
        a->MoreGame();
}

void MenuAds::privacyPolicy() {
    if (AdsManager* a = ads("the privacy policy"))
        a->yszc();
}

void MenuAds::raise(Placement placement) {
    // There is no default case, so a compiler can warn when a new placement is left out.
    switch (placement) {
        case Placement::MainMenu:
            AdEvent::MainMenuOpenEvent.raise();
            break;
        case Placement::Shop:
            AdEvent::ShopOpenEvent.raise();
            break;
        case Placement::Sign:
            AdEvent::SignOpenEvent.raise();
            break;
        case Placement::Mode:
            AdEvent::ModeOpenEvent.raise();
            break;
        case Placement::Level:
            AdEvent::LevelOpenEvent.raise();
            break;
        case Placement::Exit:
            AdEvent::ExitEvent.raise();
            break;
    }
}

void MenuAds::lendMoneyText(int slot, sw::Text* text) {
    // Nothing is logged here: the main menu lends again every twentieth frame, and a warning each
    // time would flood the log. A null text is dropped before it is dereferenced for the manager.
    if (AdsManager* a = AdsManager::instance(); a && text)
        a->lendMoneyText(slot, *text);
}

void MenuAds::lendCountdownCoins(int slot, sw::GameObject* button) {
    if (AdsManager* a = AdsManager::instance(); a && button)
        a->lendCountdownCoinButton(slot, *button);
}

void MenuAds::lendCoinButton(int slot, sw::GameObject* button) {
    if (AdsManager* a = AdsManager::instance(); a && button)
        a->lendCoinButton(slot, *button);
}

}  // namespace game
