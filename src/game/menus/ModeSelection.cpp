/*
 * Remembers the chosen mode in `free` and acts on it only in Play. Career then moves on one scene
 * through sceneChange, while free mode fills the bar in loadingBar and moves on two. The video
 * count is kept in the store under luckStr and read again at each use, so the lock object `luck`
 * and the popup text follow the saved number. unLockCount is just the copy last shown.
 */
#include "game/menus/ModeSelection.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/menus/MenuAds.h"
#include "game/menus/MenuLinks.h"

namespace game {
namespace {

void click() {
    EventManager::ClickSoundEvent.raise();
}

}  // namespace

std::string ModeSelection::countText(int count) {
    // LevelSelectionScript uses this too, so both popups show their count in the same form.
    return "剩余次数:" + std::to_string(count) + "/3";
}

int ModeSelection::savedCount() const {
    return sw::Store::readInt(luckStr, 0);
}

void ModeSelection::awake() {
    defineOperation("UnLockClickHandler", [this] { UnLockClickHandler(); });
}

void ModeSelection::onEnable() {
    MenuAds::lendCountdownCoins(0, addCoins.get());
    MenuAds::lendCoinButton(0, addMoney.get());
    MenuAds::raise(MenuAds::Placement::Mode);
}

void ModeSelection::start() {
    if (!sw::Store::hasKey(luckStr))
        sw::Store::writeInt(luckStr, 0);
    click();
    // The lock needs both conditions: without adverts it stays hidden whatever the count.
    if (sw::GameObject* l = luck.get())
        l->setActive(savedCount() < 3 && MenuAds::available());
}

void ModeSelection::update() {
    if (sw::Input::backKey())
        load(-1);
    if (savedCount() > 2)
        if (sw::GameObject* l = luck.get())
            l->setActive(false);
    if (sw::Text* t = moneyText.get())
        t->text = std::to_string(MenuAds::money());
}

void ModeSelection::load(int offset) {
    sw::SceneManager& scenes = sw::Engine::instance().scenes();
    scenes.loadScene(gameObject().scene().buildIndex() + offset);
}

void ModeSelection::Career() {
    free = false;
    click();
}

void ModeSelection::Free() {
    click();
    // Saved on choosing, not in Play. Turning to Career afterwards leaves this number in the save
    // until LevelSelect overwrites it.
    SaveKeys::levelno.write(SaveKeys::kFreeModeLevel);
    free = true;
}

void ModeSelection::Play() {
    click();
    int step = 1;
    if (free) {
        if (sw::GameObject* l = loading.get())
            l->setActive(true);
        // In free mode both routines run, but with step 2 sceneChange only waits and loads
        // nothing; the load comes from loadingBar.
        startRoutine(loadingBar());
        step = 2;
    }
    if (auto* animator = getComponent<sw::Animator>())
        animator->setBool("out", true);
    startRoutine(sceneChange(step));
}

sw::Routine ModeSelection::sceneChange(int step) {
    auto* animator = getComponent<sw::Animator>();
    // The number of clips on layer 0 is used as seconds: one clip waits 1 s, and no animator waits
    // 0.
    const int clips = animator ? animator->getCurrentAnimatorClipInfoCount(0) : 0;
    co_await sw::WaitForSeconds{static_cast<float>(clips)};
    if (step == 1)
        load(+1);
}

sw::Routine ModeSelection::loadingBar() {
    sw::Image* bar = loadingbar.get();
    if (!bar)
        co_return;
    // One routine steps the bar until it is full: the same pacing as a fresh routine per step.
    while (true) {
        // From an empty bar this makes 100 steps and one last wait at full, 101 waits or about
        // 2.02 s.
        co_await sw::WaitForSeconds{kBarSeconds};
        // Exact comparison works because the snap below stores 1.0f itself: 0.98 steps to 0.99,
        // under the 0.995 limit, and the next step passes it and becomes 1.
        if (bar->fillAmount() == 1.0f)
            break;
        // Snap the last step onto 1 so float rounding cannot leave the bar just short of full.
        const float next = bar->fillAmount() + kBarStep;
        bar->setFillAmount(next > 1.0f - kBarStep * 0.5f ? 1.0f : next);
    }
    // This stops the running routine along with sceneChange, so the load has to follow without
    // another co_await.
    stopAllRoutines();
    load(+2);
}

void ModeSelection::Back() {
    click();
    load(-1);
}

void ModeSelection::unluckClick() {
    unLockCount = savedCount();
    if (sw::Text* t = popText.get())
        t->text = countText(unLockCount);
    if (sw::GameObject* p = luckPanel.get())
        p->setActive(true);
    click();
}

void ModeSelection::unLuckYes() {
    click();
    // Only requests the video; UnLockClickHandler does the counting.
    MenuAds::video(4);
}

void ModeSelection::unLuckNo() {
    if (sw::GameObject* p = luckPanel.get())
        p->setActive(false);
    click();
}

void ModeSelection::popClose() {
    click();
    if (sw::GameObject* l = luck.get())
        l->setActive(savedCount() < 3);
    if (sw::GameObject* p = luckPanel.get())
        p->setActive(false);
}

void ModeSelection::OpenOtherLink(const std::string& url) {
    click();
    MenuLinks::open(url);
}

void ModeSelection::UnLockClickHandler() {
    click();
    // Written first and then read back, so the popup shows what was saved. The third video takes 2
    // to 3, which hides the lock below; the panel itself stays open.
    sw::Store::writeInt(luckStr, savedCount() + 1);
    unLockCount = savedCount();
    if (sw::Text* t = popText.get())
        t->text = countText(unLockCount);
    if (unLockCount > 2)
        if (sw::GameObject* l = luck.get())
            l->setActive(false);
}

}  // namespace game
