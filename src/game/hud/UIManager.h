#pragma once
// The gameplay scene's heads-up display: which control groups are shown (driving controls or
// the work-tool panels), the help overlay of the tool controls, and the in-game dialogs. It
// never polls game state; everything it does answers an event of EventManager.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class UIManager : public sw::Component {
public:
    // Scene objects the HUD shows or hides.
    sw::Ref<sw::GameObject> VehicleControls;      // the driving control group
    sw::Ref<sw::GameObject> VehicleToolControls;  // child i: tool panel of vehicle i
    sw::Ref<sw::GameObject> helpScreen;           // help overlay of the tool controls

    // The help screen has been shown once since the scene was loaded.
    bool helpScreenDone = false;

    void onEnable() override;
    void onDisable() override;

    // true: tool controls (the first time with the help screen); false: driving controls.
    void SwitchVehicleCoontrols(bool temp);
    // Shows the tool panel of vehicle `index`; the other panels stay as they are.
    void EnableTool(int index);
    void ShowHelpScreen(bool isActive);
};

}  // namespace game
