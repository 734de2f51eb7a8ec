/*
 * Runs the menu from button calls, a per-frame update and operations queued by name. Overlays open
 * at once but close in two steps: the animator's booleans are flipped, then a queued operation
 * switches the object off after the length of the menu animator's current state. Each settings
 * button writes the save and switches its pair of indicators together, while DefaultSet derives
 * the same pairs from the save at start. The save therefore holds the settings, and the indicators
 * only mirror it.
 */
#include "game/menus/MainMenuScipt.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"
#include "game/menus/MenuAds.h"
#include "game/menus/MenuLinks.h"
#include "game/menus/SignManager.h"

namespace game {
namespace {

void click() {
    EventManager::ClickSoundEvent.raise();
}

void show(const sw::Ref<sw::GameObject>& g, bool on) {
    if (sw::GameObject* o = g.get())
        o->setActive(on);
}

bool shown(const sw::Ref<sw::GameObject>& g) {
    sw::GameObject* o = g.get();
    return o && o->activeSelf();
}

}  // namespace

void MainMenuScipt::awake() {
    // invoke looks these up by name, so each string must match the one used in PlayClicked or in
    // the close buttons.
    defineOperation("SceneChange", [this] { SceneChange(); });
    defineOperation("DisableSettingDialoge", [this] { DisableSettingDialoge(); });
    defineOperation("signPanelClose", [this] { signPanelClose(); });
    defineOperation("shopPanelClose", [this] { shopPanelClose(); });
}

void MainMenuScipt::start() {
    SignManager::ensureSignTime();
    // The three settings are ensured before DefaultSet reads them.
    SaveKeys::traction.ensure();
    SaveKeys::sound.ensure();
    SaveKeys::music.ensure();
    DefaultSet();
    lendSlots();
    if (!isSplashShown)
        startRoutine(splashRoutine());
    else
        show(splash, false);
}

sw::Routine MainMenuScipt::splashRoutine() {
    show(splash, true);
    co_await sw::WaitForSeconds{kSplashSeconds};
    // Set only after the full wait, so a routine cut short before this point leaves the splash due
    // again at the next start. The flag is static and outlives this component, which is why coming
    // back from another scene skips the splash.
    isSplashShown = true;
    show(splash, false);
}

void MainMenuScipt::DefaultSet() {
    // Gearbox 2 is manual and anything else shows as automatic. For sound and music the saved
    // value is a mute flag: 1 is muted, 0 is audible.
    const bool manual = SaveKeys::traction.read() == 2;
    show(TManual, manual);
    show(TAuto, !manual);
    const bool soundMuted = SaveKeys::sound.read() == 1;
    show(soundOff, soundMuted);
    show(soundOn, !soundMuted);
    const bool musicMuted = SaveKeys::music.read() == 1;
    show(musicOff, musicMuted);
    show(musicOn, !musicMuted);
}

void MainMenuScipt::lendSlots() {
    MenuAds::lendMoneyText(0, moneytext.get());
    MenuAds::lendCountdownCoins(0, addCoins[0].get());
    MenuAds::lendCountdownCoins(1, addCoins[1].get());
    for (int i = 0; i < 3; ++i)
        MenuAds::lendCoinButton(i, addMoneys[i].get());
}

void MainMenuScipt::update() {
    // At 60 frames a second this runs three times a second. Lending is repeated because MenuAds
    // drops a slot while there is no advert manager; one that appears after start still gets the
    // slots this way.
    if (sw::Time::frameCount() % 20 == 0) {
        lendSlots();
        getIsSign();
    }
    show(moreGame, MenuAds::moreType() == 1);
    if (sw::Input::backKeyDown()) {
        // With no panel open the back key raises the exit placement. Otherwise it hides all three
        // panels at once, without the closing animation that the close buttons play.
        if (!shown(signPanel) && !shown(shopPanel) && !shown(settingPanel)) {
            MenuAds::raise(MenuAds::Placement::Exit);
        } else {
            show(signPanel, false);
            show(shopPanel, false);
            show(settingPanel, false);
        }
    }
}

void MainMenuScipt::getIsSign() {
    const std::optional<int> days = SignManager::daysSinceLastSign();
    sw::GameObject* button = signBtn.get();
    // With no known sign-in day the button keeps the state it has.
    if (!days || !button)
        return;
    // 0 days since the last sign-in stops the pulse; 1 or more runs it.
    const bool waiting = *days >= 1;
    if (auto* animator = button->getComponent<sw::Animator>())
        animator->setEnabled(waiting);
    // The pulsing ring only shows while the animator runs, so a stopped pulse leaves no trace.
    if (sw::GameObject* glow = button->child("Glow"))
        glow->setActive(waiting);
}

float MainMenuScipt::menuStateLength() const {
    // Without an animator the length is 0, so closing an overlay has no delay and PlayClicked
    // waits just its extra 0.1 s.
    auto* animator = getComponent<sw::Animator>();
    return animator ? animator->getCurrentAnimatorStateInfo(0).length : 0.0f;
}

// Null for a missing overlay, a missing child or a child with no animator. openOverlay then still
// shows the overlay, and closeOverlay does nothing, leaving the hiding to the queued operation.
sw::Animator* MainMenuScipt::animatorOf(sw::GameObject* overlay, int child) {
    sw::GameObject* c = overlay ? overlay->child(child) : nullptr;
    return c ? c->getComponent<sw::Animator>() : nullptr;
}

void MainMenuScipt::openOverlay(sw::GameObject* overlay, int child) {
    if (!overlay)
        return;
    overlay->setActive(true);
    if (sw::Animator* a = animatorOf(overlay, child)) {
        // Both booleans are written each time, because the last close left "out" set; closeOverlay
        // mirrors this.
        a->setBool("in", true);
        a->setBool("out", false);
    }
}

void MainMenuScipt::closeOverlay(sw::GameObject* overlay, int child) {
    if (sw::Animator* a = animatorOf(overlay, child)) {
        a->setBool("in", false);
        a->setBool("out", true);
    }
}

void MainMenuScipt::PlayClicked(sw::GameObject& obj) {
    obj.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    click();
    if (auto* animator = getComponent<sw::Animator>())
        animator->setBool("out", true);
    // A menu state of 0.5 s gives a scene change after 0.6 s, just past the end of the animation.
    // The length is read right after "out" is set, from whatever state the animator reports at
    // that moment.
    invoke("SceneChange", menuStateLength() + 0.1f);
}

void MainMenuScipt::SceneChange() {
    sw::Engine::instance().scenes().loadScene(1);
}

void MainMenuScipt::buttonUnPress(sw::GameObject& obj) {
    obj.transform().setLocalScale({1, 1, 1});
}

void MainMenuScipt::MoreApps(sw::GameObject& obj) {
    obj.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    click();
}

void MainMenuScipt::feedBack(sw::GameObject& obj) {
    obj.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    click();
}

void MainMenuScipt::ProLink() {
    click();
    MenuLinks::open(storePage);
}

void MainMenuScipt::OpenOtherLink(const std::string& url) {
    click();
    MenuLinks::open(url);
}

void MainMenuScipt::moreGameClick() {
    MenuAds::moreGame();
}

void MainMenuScipt::yinsizhengce() {
    MenuAds::privacyPolicy();
}

void MainMenuScipt::SettingBtn() {
    click();
    openOverlay(SettingDialoge.get(), 0);
}

void MainMenuScipt::SettingDialogeClose() {
    click();
    closeOverlay(SettingDialoge.get(), 0);
    invoke("DisableSettingDialoge", menuStateLength());
}

void MainMenuScipt::DisableSettingDialoge() {
    show(SettingDialoge, false);
}

void MainMenuScipt::SignOpen() {
    click();
    openOverlay(signPanel.get(), 1);
}

void MainMenuScipt::SignClose() {
    click();
    closeOverlay(signPanel.get(), 1);
    // The panel has to stay active until the animation has played, so hiding it is queued rather
    // than done here.
    invoke("signPanelClose", menuStateLength());
}

void MainMenuScipt::signPanelClose() {
    show(signPanel, false);
}

void MainMenuScipt::shopOpen() {
    click();
    openOverlay(shopPanel.get(), 1);
}

void MainMenuScipt::shopClose() {
    click();
    closeOverlay(shopPanel.get(), 1);
    invoke("shopPanelClose", menuStateLength());
}

void MainMenuScipt::shopPanelClose() {
    show(shopPanel, false);
}

void MainMenuScipt::TransmissionNext() {
    click();
    // Only 1 switches to manual; any other value goes to 1, so after one press the save holds 1 or
    // 2.
    if (SaveKeys::traction.read() == 1) {
        show(TManual, true);
        show(TAuto, false);
        SaveKeys::traction.write(2);
    } else {
        show(TAuto, true);
        show(TManual, false);
        SaveKeys::traction.write(1);
    }
}

void MainMenuScipt::SoundBtn() {
    // Any value but 0 counts as muted and is turned to 0, so presses alternate between 0 and 1.
    if (SaveKeys::sound.read() != 0) {
        show(soundOn, true);
        show(soundOff, false);
        SaveKeys::sound.write(0);
    } else {
        show(soundOn, false);
        show(soundOff, true);
        SaveKeys::sound.write(1);
    }
    // Raised after the write, so a listener that reads the sound setting sees the new value.
    click();
}

void MainMenuScipt::MusicBtn() {
    click();
    if (SaveKeys::music.read() != 0) {
        show(musicOn, true);
        show(musicOff, false);
        SaveKeys::music.write(0);
    } else {
        show(musicOn, false);
        show(musicOff, true);
        SaveKeys::music.write(1);
    }
}

void MainMenuScipt::ExitBtn() {
    // The same event as the back key raises when no panel is open.
    MenuAds::raise(MenuAds::Placement::Exit);
}

void MainMenuScipt::ExitYes() {
    click();
    // The same way out as closing the window: the loop ends and the app flushes the store.
    sw::Engine::instance().requestQuit();
}

void MainMenuScipt::ExitNo() {
    click();
    show(ExitDialoge, false);
}

}  // namespace game
