/*
 * Decides when menu and game events bring up an interstitial advert. While the component is
 * enabled its handlers listen to those events and choose the outcome by AdsManager::ggType. Counts
 * of openings are kept in AdsManager's static members, not in this component. showGG() plays the
 * advert at once, while scheduleGG() hands it to invoke(). In mode 0 no handler here asks for an
 * interstitial.
 */
#include "game/monetisation/AdEvent.h"

#include "game/monetisation/AdsManager.h"

namespace game {

void AdEvent::awake() {
    defineOperation("showGG", [this] { showGG(); });
}

void AdEvent::onEnable() {
    MainMenuOpenEvent.add(*this, &AdEvent::MenuOpen);
    ShopOpenEvent.add(*this, &AdEvent::ShopOpen);
    SignOpenEvent.add(*this, &AdEvent::SignOpen);
    ModeOpenEvent.add(*this, &AdEvent::ModeOpen);
    LevelOpenEvent.add(*this, &AdEvent::LevelOpen);
    ExitEvent.add(*this, &AdEvent::exit);
    PauesEvent.add(*this, &AdEvent::Pause);
    MissionEvent.add(*this, &AdEvent::Mission);
    GameEndEvent.add(*this, &AdEvent::GameEnd);
}

// Must mirror onEnable() entry by entry; a handler left out here would stay subscribed while the
// component is disabled.
void AdEvent::onDisable() {
    MainMenuOpenEvent.remove(*this, &AdEvent::MenuOpen);
    ShopOpenEvent.remove(*this, &AdEvent::ShopOpen);
    SignOpenEvent.remove(*this, &AdEvent::SignOpen);
    ModeOpenEvent.remove(*this, &AdEvent::ModeOpen);
    LevelOpenEvent.remove(*this, &AdEvent::LevelOpen);
    ExitEvent.remove(*this, &AdEvent::exit);
    PauesEvent.remove(*this, &AdEvent::Pause);
    MissionEvent.remove(*this, &AdEvent::Mission);
    GameEndEvent.remove(*this, &AdEvent::GameEnd);
}

void AdEvent::showGG() {
    if (AdsManager* ads = AdsManager::instance())
        ads->InterstitialPlay(0);
}

void AdEvent::scheduleGG() {
    // The name must match the one defined in awake().
    invoke("showGG", 0.0f);
}

namespace {

// Shop, sign-in and mission share one rule: the counter is bumped and reset, and modes 2
// and 3 show an interstitial at once.
void countAndShow(int& counter, AdEvent& self) {
    ++counter;
    const int mode = AdsManager::ggType;
    // Mode 1 only clears the counter. In a mode outside 1 to 3 the counter keeps growing and
    // nothing is shown.
    if (mode == 1 || mode == 2 || mode == 3)
        counter = 0;
    if (mode == 2 || mode == 3)
        self.showGG();
}

}  // namespace

void AdEvent::MenuOpen() {}

void AdEvent::ModeOpen() {}

void AdEvent::ShopOpen() {
    countAndShow(AdsManager::ShopOpeningCount, *this);
}

void AdEvent::SignOpen() {
    countAndShow(AdsManager::SignOpeningCount, *this);
}

void AdEvent::Mission() {
    countAndShow(AdsManager::MissionOpeningCount, *this);
}

void AdEvent::LevelOpen() {
    int& counter = AdsManager::LevelPanelOpeningCount;
    ++counter;
    switch (AdsManager::ggType) {
        case 1:
            // Counting from 0, an opening in mode 1 goes to 1 and straight back to 0. A count
            // built up earlier in mode 0, say 2 becoming 3, is left standing.
            if (counter == 1)
                counter = 0;
            break;
        case 2:
        case 3:
            counter = 0;
            showGG();
            break;
        default:
            break;
    }
}

void AdEvent::Pause() {
    int& counter = AdsManager::PasuedOpeningCount;
    ++counter;
    switch (AdsManager::ggType) {
        case 1:
            scheduleGG();  // the counter is kept
            break;
        case 2:
        case 3:
            counter = 0;
            scheduleGG();
            break;
        default:
            break;
    }
}

void AdEvent::exit() {
    // The host's exit flow in every mode, mode 0 included.
    if (AdsManager* ads = AdsManager::instance())
        ads->exitgame();
    // Comes after the exit flow has been started; mode 1 shows nothing here, although it does on
    // pause.
    if (AdsManager::ggType == 2 || AdsManager::ggType == 3)
        scheduleGG();
}

void AdEvent::GameEnd() {
    int& counter = AdsManager::GameEndOpeningCount;
    ++counter;
    switch (AdsManager::ggType) {
        case 1:
        case 3:
            counter = 0;
            showGG();
            break;
        case 2:
            // Counting from 0, every second game end shows the advert: the first makes the counter
            // 1 and passes, the second makes it 2, resets it and shows.
            if (counter > 1) {
                counter = 0;
                showGG();
            }
            break;
        default:
            break;
    }
}

}  // namespace game
