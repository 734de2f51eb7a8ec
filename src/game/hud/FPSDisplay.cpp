#include "game/hud/FPSDisplay.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"

namespace game {

std::string FPSDisplay::label(float dt) {
    char buf[64];
    const double fps = dt > 0.0f ? 1.0 / dt : 0.0;
    std::snprintf(buf, sizeof buf, "%.1f ms (%.0f fps)", static_cast<double>(dt) * 1000.0, fps);
    return buf;
}

sw::Rect FPSDisplay::labelRect(int w, int h) {
    return {0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h * 2 / 100)};
}

sw::GUIStyle FPSDisplay::labelStyle(int h) {
    sw::GUIStyle style;
    style.alignment = sw::TextAnchor::UpperLeft;
    style.fontSize = h * 6 / 100;
    style.textColor = sw::Color(0.0f, 0.0f, 0.5f, 1.0f);
    return style;
}

FPSDisplay& FPSDisplay::install(bool shown) {
    sw::SceneManager& scenes = sw::Engine::instance().scenes();
    sw::GameObject& o = scenes.persistentScene().createObject("FPSDisplay");
    auto& display = o.addComponent<FPSDisplay>();
    display.shown = shown;
    return display;
}

void FPSDisplay::update() {
    // The real frame duration: the read-out measures the game, not its clock.
    deltaTime += (sw::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
    if (sw::Input::getKeyDown("F3"))
        shown = !shown;
}

void FPSDisplay::onGUI() {
    if (!shown)
        return;
    // The style is made afresh each pass, so a resized window gets the right size at once.
    const int w = sw::Screen::width(), h = sw::Screen::height();
    sw::GUI::label(labelRect(w, h), label(deltaTime), labelStyle(h));
}

}  // namespace game
