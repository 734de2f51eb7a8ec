/*
 * Keeps the row of locks in step with the saved unlocklevelno and turns button calls into saves
 * and scene loads. SetLock rebuilds the row from the save, at start and again after
 * UnLockClickHandler has counted a video. The count lives in the store under a key that contains
 * the unlocked number, so raising that number moves the counting on to another key. Scene changes
 * go through load, which steps from this scene's own build index.
 */
#include "game/menus/LevelSelectionScript.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/EventManager.h"
#include "game/menus/MenuAds.h"
#include "game/menus/ModeSelection.h"

namespace game {
namespace {

void click() {
    EventManager::ClickSoundEvent.raise();
}

}  // namespace

std::string LevelSelectionScript::unlockKey() const {
    // With unlocklevelno at 4 the key is the prefix followed by 4. The result changes as soon as
    // that number is written.
    return unLockOfGG + std::to_string(SaveKeys::unlocklevelno.read());
}

void LevelSelectionScript::awake() {
    defineOperation("UnLockClickHandler", [this] { UnLockClickHandler(); });
}

void LevelSelectionScript::onEnable() {
    MenuAds::raise(MenuAds::Placement::Level);
    MenuAds::lendCountdownCoins(0, addCoins.get());
    MenuAds::lendCoinButton(0, addMoney.get());
}

void LevelSelectionScript::start() {
    SetLock();
    if (sw::GameObject* locks = levelsLock.get())
        for (sw::Transform* c : locks->transform().children())
            if (auto* b = c->gameObject().getComponent<sw::Button>())
                b->setEnabled(MenuAds::available());
}

void LevelSelectionScript::update() {
    if (sw::Input::backKey())
        load(-1);
    if (sw::Text* t = moneyText.get())
        t->text = std::to_string(MenuAds::money());
}

void LevelSelectionScript::SetLock() {
    SaveKeys::unlocklevelno.ensure();
    sw::GameObject* locks = levelsLock.get();
    if (!locks)
        return;
    const auto& children = locks->transform().children();
    // All locks go off first, so one shown by an earlier call does not stay over a level that has
    // opened since.
    for (sw::Transform* c : children)
        c->gameObject().setActive(false);
    const int unlocked = SaveKeys::unlocklevelno.read();
    // With 3 unlocked and ten children, children 3 to 9 come on and levels 1 to 3 stay free. From
    // 10 upwards no lock is shown, and a negative save is raised to 0 to keep the index valid.
    for (int i = std::max(unlocked, 0); i <= 9 && i < static_cast<int>(children.size()); ++i)
        children[static_cast<size_t>(i)]->gameObject().setActive(true);
}

void LevelSelectionScript::load(int offset) {
    sw::Engine::instance().scenes().loadScene(gameObject().scene().buildIndex() + offset);
}

void LevelSelectionScript::LevelSelect(int levelnum) {
    click();
    SaveKeys::levelno.write(levelnum);
    if (sw::GameObject* l = loading.get())
        l->setActive(true);
    load(+1);
}

void LevelSelectionScript::openUnlockPop() {
    if (sw::GameObject* p = UnLockPop.get())
        p->setActive(true);
    click();
    unLockCount = sw::Store::readInt(unlockKey(), 0);
    if (sw::Text* t = unLockNum.get())
        t->text = ModeSelection::countText(unLockCount);
}

void LevelSelectionScript::openUnlockPopClose() {
    if (sw::GameObject* p = UnLockPop.get())
        p->setActive(false);
    click();
}

void LevelSelectionScript::UnlockClickByGG() {
    if (!MenuAds::available())
        return;
    click();
    // This only asks for the video; the count rises when UnLockClickHandler is called.
    MenuAds::video(5);
}

void LevelSelectionScript::LockClicked() {
    click();
}

void LevelSelectionScript::LockDialogeOkBtn(sw::GameObject& obj) {
    click();
    obj.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    if (sw::GameObject* d = lockDialog.get())
        d->setActive(false);
}

void LevelSelectionScript::ButtonPressed(sw::GameObject& obj) {
    click();
    obj.transform().setLocalScale({0.8f, 0.8f, 0.8f});
}

void LevelSelectionScript::ButtonReleased(sw::GameObject& obj) {
    obj.transform().setLocalScale({1, 1, 1});
}

void LevelSelectionScript::BackClicked(sw::GameObject& obj) {
    click();
    obj.transform().setLocalScale({0.8f, 0.8f, 0.8f});
    load(-1);
}

void LevelSelectionScript::UnLockClickHandler() {
    click();
    // The key is taken once, before unlocklevelno can change: asking unlockKey() again after the
    // write below would name the next level's counter.
    const std::string key = unlockKey();
    sw::Store::writeInt(key, sw::Store::readInt(key, 0) + 1);
    unLockCount = sw::Store::readInt(key, 0);
    if (sw::Text* t = unLockNum.get())
        t->text = ModeSelection::countText(unLockCount);
    // Example: with 4 levels unlocked, the third video takes the count from 2 to 3 and
    // unlocklevelno to 5, and SetLock then leaves child 4, the lock over level 5, switched off.
    if (unLockCount >= 3)
        SaveKeys::unlocklevelno.write(SaveKeys::unlocklevelno.read() + 1);
    SetLock();
    if (sw::GameObject* p = UnLockPop.get())
        p->setActive(false);
}

}  // namespace game
