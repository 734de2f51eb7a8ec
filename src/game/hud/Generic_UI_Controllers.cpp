#include "game/hud/Generic_UI_Controllers.h"

#include "game/core/EventManager.h"

namespace game {

void Generic_UI_Controllers::SwitchControls() {
    temp = !temp;
    EventManager::SwitchToolControlsEvent.raise(temp);
}

void Generic_UI_Controllers::HelpScreenCross() {
    EventManager::ShowHelpScreenEvent.raise(false);
}

}  // namespace game
