#pragma once
// Plugs Input into the engine's frame: at the start of every frame the events that arrived
// since the previous one become this frame's key, button, touch and axis states.
//   sw::InputHooks inputHooks;  engine.addHooks(&inputHooks);
// (The window layer still passes each SDL_Event to Input::handleEvent.)

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace sw {

class InputHooks : public EngineHooks {
public:
    void beginFrame() override { Input::beginFrame(); }
};

}  // namespace sw
