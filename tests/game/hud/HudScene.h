#pragma once
// The driving test scene with the gameplay HUD built on its canvas after the driving controls,
// as the gameplay scene does.

#include "game/driving/DrivingScene.h"
#include "game/hud/Generic_UI_Controllers.h"
#include "game/hud/UIManager.h"
#include "game/scenes/HudBuilder.h"

namespace game::test {

struct HudScene : DrivingScene {
    UIManager* ui = nullptr;
    Generic_UI_Controllers* buttons = nullptr;

    void SetUp() override {
        DrivingScene::SetUp();
        load(true, [this](sw::Scene& s) {
            ui = &HudBuilder::build(s, *s.find("Canvas"), *controls);
            buttons = ui->getComponent<Generic_UI_Controllers>();
        });
    }

    bool shown(const char* path) const {
        sw::GameObject* o = scene->find(path);
        return o && o->activeInHierarchy();
    }
    // Clicks an element with a finger, as a player does.
    void click(const char* path) {
        int finger = sw::Input::pointerDown(centreOf(path));
        frame();
        sw::Input::pointerUp(finger);
        frame();
    }
};

}  // namespace game::test
