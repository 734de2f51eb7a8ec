#pragma once
// Level selection (build index 2): ten career level buttons with a lock over every level beyond
// the highest unlocked one; picking a level saves it as "levelno" and loads the gameplay scene.
// While adverts are available the next locked level also opens after three rewarded videos.
//
// Scene wiring: child i of `levelsLock` is the lock over level i + 1 and carries a Button.

#include <string>

#include "engine/core/Component.h"
#include "game/core/SaveKeys.h"

namespace sw {
class Text;
}

namespace game {

class LevelSelectionScript : public sw::Component {
public:
    sw::Ref<sw::GameObject> levelsLock;
    sw::Ref<sw::GameObject> lockDialog;
    sw::Ref<sw::GameObject> loading;
    sw::Ref<sw::Text> moneyText;
    sw::Ref<sw::GameObject> UnLockPop;
    sw::Ref<sw::Text> unLockNum;
    std::string unLockOfGG{SaveKeys::unLockOfGG.prefix};
    int unLockCount = 0;
    sw::Ref<sw::GameObject> addCoins;
    sw::Ref<sw::GameObject> addMoney;

    // Key of the video count towards the level after the highest unlocked one.
    std::string unlockKey() const;

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    void SetLock();
    // Buttons.
    void LevelSelect(int levelnum);
    void openUnlockPop();
    void openUnlockPopClose();
    void UnlockClickByGG();
    void LockClicked();
    void LockDialogeOkBtn(sw::GameObject& obj);
    void ButtonPressed(sw::GameObject& obj);
    void ButtonReleased(sw::GameObject& obj);
    void BackClicked(sw::GameObject& obj);
    // Host message: an unlock video was watched to the end.
    void UnLockClickHandler();

private:
    void load(int offset);
};

}  // namespace game
