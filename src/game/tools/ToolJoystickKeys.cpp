#include "game/tools/ToolJoystickKeys.h"

#include "engine/input/Input.h"
#include "engine/ui/Joystick.h"

namespace game {

void ToolJoystickKeys::update() {
    driving_.resize(bindings.size(), false);
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Binding& b = bindings[i];
        sw::Joystick* j = b.joystick.get();
        if (!j || !j->isActiveAndEnabled() || j->isHeld())
            continue;
        using sw::Input;
        sw::Vector2 v{
            (Input::getKey(b.right) ? 1.0f : 0.0f) - (Input::getKey(b.left) ? 1.0f : 0.0f),
            (Input::getKey(b.up) ? 1.0f : 0.0f) - (Input::getKey(b.down) ? 1.0f : 0.0f)};
        bool any = v.x != 0.0f || v.y != 0.0f;
        // Only the keys' own changes: a knob at rest is left alone, and one the keys moved
        // recentres once when they are let go.
        if (any || driving_[i])
            j->setHeldValue(v);
        driving_[i] = any;
    }
}

void ToolJoystickKeys::onDisable() {
    for (size_t i = 0; i < bindings.size() && i < driving_.size(); ++i)
        if (driving_[i])
            if (sw::Joystick* j = bindings[i].joystick.get())
                j->setHeldValue({});
    driving_.clear();
}

}  // namespace game
