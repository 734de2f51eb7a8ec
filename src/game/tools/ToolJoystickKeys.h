#pragma once
// Lets the keyboard work on-screen joysticks: while keys of a joystick are held (and no finger
// holds it), its knob moves to the keys' direction, so the joystick publishes its axes and the
// player sees it move exactly as under a finger. Releasing the keys recentres it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sw {
class Joystick;
}

namespace game {

class ToolJoystickKeys : public sw::Component {
public:
    struct Binding {
        sw::Ref<sw::Joystick> joystick;
        std::string up, down, left, right;  // SDL key names
    };
    std::vector<Binding> bindings;

    void update() override;
    void onDisable() override;

private:
    std::vector<bool> driving_;  // per binding: the keys moved the knob last frame
};

}  // namespace game
