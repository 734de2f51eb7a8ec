#pragma once
// The menus' one doorway to the advert manager: the advert mode, toasts, rewarded videos, the
// host's pages, the placement events and the display slots the menus lend their money read-outs
// and coin buttons to. Everything goes to AdsManager's class-wide instance; with none (a test
// scene without the persistent object) calls that need it are logged and do nothing.

#include <string>

namespace sw {
class GameObject;
class Text;
}  // namespace sw

namespace game {

class MenuAds {
public:
    enum class Placement { MainMenu, Shop, Sign, Mode, Level, Exit };

    // The advert mode told by the host (0 until it answers).
    static int mode();
    // Adverts are available: mode 1, 2 or 3.
    static bool available();
    // Whether the host wants the more-games button (1 shows it).
    static int moreType();
    // Key of the saved money.
    static const std::string& moneyKey();
    static int money();

    static void toast(const std::string& text);
    // Rewarded video for reward id `id`.
    static void video(int id);
    // Rewarded video that pays shop skin `skin`.
    static void skinVideo(int skin);
    static void moreGame();
    static void privacyPolicy();
    static void raise(Placement placement);

    // Display slots: money read-outs (0 main, 1 sign-in, 2 shop), countdown coin buttons and
    // plain coin buttons.
    static void lendMoneyText(int slot, sw::Text* text);
    static void lendCountdownCoins(int slot, sw::GameObject* button);
    static void lendCoinButton(int slot, sw::GameObject* button);
};

}  // namespace game
