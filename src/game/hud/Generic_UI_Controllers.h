#pragma once
// The handlers the HUD's buttons call: pause and resume, restart, replay of a finished level,
// main menu, next level, the objective's OK, the steering choice, the controls switch, the help
// screen's close button, the rate-us buttons, the advert-backed extras (extra time, double
// reward, unlimited coins), the game-end advert hook and an external link. Each frame it
// watches the back key (Escape) and keeps the extra-time button in line with the advert mode.
//
// It drives the HUD and the other listeners only through events of EventManager and reaches
// the advert manager through AdsManager's class-wide state and instance. Every operation that
// plays the click raises ClickSoundEvent first.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sw {
class Text;
}

namespace game {

class Generic_UI_Controllers : public sw::Component {
public:
    // The controls switch: true while the tool controls are selected. Others may switch the
    // controls by the same event without touching it, so the button always sends the opposite
    // of its own last value.
    bool temp = false;
    sw::Ref<sw::GameObject> pauseDialoge;  // the pause dialog (the HUD's PauseDialoge)
    // The how-to-play dialog has been offered once since the scene was loaded.
    bool isDone = false;
    sw::Ref<sw::Text> moneytext;                   // the HUD's money read-out
    sw::Ref<sw::GameObject> addCoins;              // countdown coin button (text, button)
    sw::Ref<sw::GameObject> addMoney;              // plain coin button
    sw::Ref<sw::GameObject> addCoinsUnLimitedObj;  // unlimited-coins button
    sw::Ref<sw::GameObject> addTime;               // extra-time button

    // Money paid by the unlimited-coins video and its toast.
    static constexpr int kUnlimitedCoins = 500;
    static constexpr const char* kUnlimitedCoinsToast = "成功领取500钞票!";

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

    void GamePause(bool isPause);
    void GameRestart();
    void GameCompleteRestart();
    void MainMenu();
    void NextLevel();
    void ObjectiveOk();
    // The how-to-play dialog's steering choice: 1 wheel, 2 buttons, anything else tilt.
    void SwitchSteer(int index);
    // The switch button between the driving and the tool controls (no click sound).
    void SwitchControls();
    // The help screen's close button (no click sound).
    void HelpScreenCross();
    void RateUsOk();
    void RateUsLater();
    void addTimes();
    void doubleMoney();
    void addCoinsUnLimited();
    // The unlimited-coins reward (host message).
    void addCoinsUnLimitedHandler();
    void gameEndClick();
    void OpenOtherLink(const std::string& url);

    // The level has ended (completed, failed or timed out) in this scene.
    bool levelEnded() const { return levelEnded_; }

private:
    void levelOver();
    void reload();

    bool levelEnded_ = false;
};

}  // namespace game
