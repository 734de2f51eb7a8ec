#pragma once
// The frame-time read-out: a smoothed frame duration drawn as a small label in the top-left
// corner ("20.0 ms (50 fps)"). Hidden until switched on (F3, or --show-fps at start).

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/GUI.h"

namespace sw {
class Scene;
}

namespace game {

class FPSDisplay : public sw::Component {
public:
    float deltaTime = 0.0f;  // smoothed frame duration, seconds
    bool shown = false;      // the label is drawn

    // The label's text for a smoothed frame duration.
    static std::string label(float deltaTime);
    // The label's rectangle (screen pixels from the top-left) and style for a screen size.
    static sw::Rect labelRect(int screenWidth, int screenHeight);
    static sw::GUIStyle labelStyle(int screenHeight);

    // Puts one read-out on a persistent object, so it lives through every scene load.
    static FPSDisplay& install(bool shown);

    void update() override;
    void onGUI() override;
};

}  // namespace game
