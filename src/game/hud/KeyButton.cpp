#include "game/hud/KeyButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"

namespace game {

void KeyButton::update() {
    // While the game is frozen a dialog covers the controls; their keys wait for it to close.
    if (key.empty() || sw::Time::timeScale() == 0.0f || !sw::Input::getKeyDown(key))
        return;
    auto* button = getComponent<sw::Button>();
    if (button && button->isActiveAndEnabled() && button->isInteractable())
        button->onClick.invoke();
}

}  // namespace game
