#pragma once
// Mode selection (build index 1): career goes on to level selection, free mode straight into
// the gameplay scene with the level number 31 behind a loading bar. While adverts are
// available free mode is locked until three rewarded videos were watched; the count is saved,
// so the lock opens for good.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/SaveKeys.h"

namespace sw {
class Image;
class Text;
}  // namespace sw

namespace game {

class ModeSelection : public sw::Component {
public:
    sw::Ref<sw::GameObject> loading;
    sw::Ref<sw::Image> loadingbar;
    sw::Ref<sw::GameObject> luck;
    sw::Ref<sw::GameObject> luckPanel;
    sw::Ref<sw::Text> popText;
    std::string luckStr{SaveKeys::luckStrr.key};
    bool free = false;
    int unLockCount = 0;
    sw::Ref<sw::Text> moneyText;
    sw::Ref<sw::GameObject> addCoins;
    sw::Ref<sw::GameObject> addMoney;

    static constexpr float kBarStep = 0.01f;     // fill added per step
    static constexpr float kBarSeconds = 0.02f;  // wait before each step

    // "剩余次数:{0}/3" with the count.
    static std::string countText(int count);

    void awake() override;
    void onEnable() override;
    void start() override;
    void update() override;

    // Buttons.
    void Career();
    void Free();
    void Play();
    void Back();
    void unluckClick();
    void unLuckYes();
    void unLuckNo();
    void popClose();
    void OpenOtherLink(const std::string& url);
    // Host message: an unlock video was watched to the end.
    void UnLockClickHandler();

private:
    int savedCount() const;
    sw::Routine sceneChange(int step);
    sw::Routine loadingBar();
    void load(int offset);
};

}  // namespace game
