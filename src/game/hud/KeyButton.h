#pragma once
// A desktop key for an on-screen button: when the key goes down while the button is shown and
// interactable and the game is running (not frozen under a dialog), the button is clicked as
// if by a finger.

#include <string>

#include "engine/core/Component.h"

namespace game {

class KeyButton : public sw::Component {
public:
    std::string key;  // SDL key name ("Q")

    explicit KeyButton(std::string keyName = {}) : key(std::move(keyName)) {}

    void update() override;
};

}  // namespace game
