#pragma once
// The gameplay scene's heads-up display: which control groups are shown (driving controls or
// the work-tool panels, steering wheel or steering buttons, gear lever or hand brake, engine
// start button), the parking progress bar and the in-game dialogs (objective, how-to-play,
// help, pause, level complete with the first-completion reward, level failed, time up,
// rate us). It never polls game state: everything it does answers an event of EventManager,
// plus the two operations the level-complete dialog reaches directly.
//
// Its GameCompleteEvent handler reads the number of the level just finished, so the HUD must
// be enabled before the level end (Game_EndStatus_Manager), which advances that number.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "game/core/Enumerations.h"
#include "game/core/SaveKeys.h"

namespace sw {
class Image;
class RectTransform;
class Text;
}  // namespace sw

namespace game {

class UIManager : public sw::Component {
public:
    // Scene objects the HUD shows or hides.
    sw::Ref<sw::GameObject> EngineOnButton;       // engine start button
    sw::Ref<sw::GameObject> SteerButtons;         // left / right steering buttons
    sw::Ref<sw::GameObject> SteeringWheel;        // on-screen steering wheel
    sw::Ref<sw::RectTransform> BrakeButton;       // moved to a corner per steering mode
    sw::Ref<sw::GameObject> HandBrakeButton;      // automatic gearbox's hand brake
    sw::Ref<sw::GameObject> gearBox;              // manual gearbox's gear lever
    sw::Ref<sw::GameObject> VehicleControls;      // the driving control group
    sw::Ref<sw::GameObject> VehicleToolControls;  // child i: tool panel of vehicle i
    sw::Ref<sw::GameObject> parkingBar;           // first child carries the fill image
    sw::Ref<sw::GameObject> HowToPlayDialoge;     // steering choice
    sw::Ref<sw::GameObject> ObjectiveDialoge;     // the level's objective
    sw::Ref<sw::Text> objectiveDialogeText;       // its text
    sw::Ref<sw::GameObject> PauseDialoge;         // pause
    sw::Ref<sw::GameObject> GameCompleteDialoge;  // level complete
    sw::Ref<sw::GameObject> NextLevelButton;      // inside the level-complete dialog
    sw::Ref<sw::GameObject> text;                 // reward caption
    sw::Ref<sw::GameObject> textMoney;            // reward amount (carries a Text)
    sw::Ref<sw::GameObject> doubleMoney;          // double-the-reward button
    sw::Ref<sw::GameObject> popManeyPanel;        // offers the doubled reward for a video
    sw::Ref<sw::GameObject> GameFailDialoge;      // level failed
    sw::Ref<sw::GameObject> helpScreen;           // help overlay of the tool controls
    sw::Ref<sw::GameObject> TimeUpDialoge;        // time up
    sw::Ref<sw::GameObject> RateUsDialoge;        // rate us

    // The help screen has been shown once since the scene was loaded.
    bool helpScreenDone = false;
    // Step of the parking bar per tick; grows by 0.0001 on every tick of either bar routine.
    float smooth = 0.0f;
    // Target of the parking bar: the last progress received.
    float value = 0.0f;
    // First-completion reward of levels 1 to 10.
    std::array<int, SaveKeys::kCareerLevels> GameCompleteMoney{100, 120, 140, 160, 180,
                                                               200, 220, 240, 260, 280};
    // Key of the saved first-completion flags.
    std::string isFristComplete{SaveKeys::isFristComplete.key};

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;

    // Event handlers.
    // true: tool controls (the first time with the help screen); false: driving controls.
    void SwitchVehicleCoontrols(bool temp);
    void SetSteerControlsUI(eSteerControlType type);
    void SetEngineStartButtons(bool temp);
    void SetManualGearBox(eVehicleTransmitionType type);
    void ActiveParkingbar(bool temp);
    void ParkingBarProgress(float temp);
    // Shown with a text: freezes the game; hidden: resumes it and clears the text.
    void SetObjectDialoge(bool isActive, const std::string& text);
    void GamePause(bool ispause);
    void GameComplete();
    void GameFail();
    void TimeUp();
    void HowToplay(bool isActive);
    // Shows the tool panel of vehicle `index`; the other panels stay as they are.
    void EnableTool(int index);
    void ShowHelpScreen(bool isActive);
    void RateUsActive();
    void RateUsDeactive();

    // The level-complete dialog's operations.
    void doubleManeyHandler();
    // Pays the doubled reward once the double-reward video was watched (host message).
    void getDoubleMoney();

    // The reward the level-complete dialog on screen has paid for a first completion (0:
    // none); the double-reward video pays it once more.
    int rewardToDouble() const { return paidReward_; }

    // The parking bar's level (fill amount of its first child's image), 0 without a bar.
    float parkingBarFill() const;

private:
    sw::Routine SmoothBarFillpos();
    sw::Routine SmoothBarFillNeg();
    sw::Image* barFill() const;
    // Pays the first-completion reward of career level `level` if it is still due; returns
    // the amount paid (0 when paid before or when nothing could be paid).
    int payFirstCompletion(int level);

    int paidReward_ = 0;
    // A level ends once: later completion or failure events leave the dialog on screen as is.
    bool levelEnded_ = false;
};

}  // namespace game
