#pragma once
// The driving test scene with the advert manager and the gameplay HUD built on its canvas
// after the driving controls, as the gameplay scene does.

#include "engine/core/Time.h"
#include "engine/platform/HostActivity.h"
#include "engine/platform/Toasts.h"
#include "game/driving/DrivingScene.h"
#include "game/hud/Generic_UI_Controllers.h"
#include "game/hud/UIManager.h"
#include "game/monetisation/AdsManager.h"
#include "game/monetisation/CreateAD.h"
#include "game/scenes/HudBuilder.h"

namespace game::test {

// Advert state is class-wide: every test starts from the program's start values.
inline void resetAdverts(int mode) {
    AdsManager::ggType = mode;
    AdsManager::isGGShow = true;
    AdsManager::SignOpeningCount = AdsManager::ShopOpeningCount = 0;
    AdsManager::MissionOpeningCount = AdsManager::PasuedOpeningCount = 0;
    AdsManager::GameEndOpeningCount = 0;
    AdsManager::LevelPanelOpeningCount = -1;
    sw::HostActivity::takeCalls();
    sw::Toasts::takeShown();
}

struct HudScene : DrivingScene {
    UIManager* ui = nullptr;
    Generic_UI_Controllers* buttons = nullptr;
    int advertMode = 1;  // the host's advert mode when the scene starts
    // Content other builders add to the canvas after the HUD (the minimap, say).
    std::function<void(sw::Scene&, sw::GameObject& canvas)> afterHud;

    void SetUp() override {
        DrivingScene::SetUp();
        resetAdverts(advertMode);
        sw::Time::setTimeScale(1.0f);
        loadHud();
    }
    void TearDown() override {
        DrivingScene::TearDown();
        resetAdverts(0);
        sw::Time::setTimeScale(1.0f);
    }

    static constexpr int kGameplayIndex = 3;

    // Registers the gameplay-like scene (and an empty main menu at 0) and loads it.
    void loadHud() {
        engine.scenes().registerScene(0, "Menu", [](sw::Scene&) {});
        engine.scenes().registerScene(kGameplayIndex, "Gameplay", [this](sw::Scene& s) {
            s.system<sw::PhysicsWorld>();
            sw::GameObject& g = s.createObject("ground");
            g.transform().setPosition({0, -1, 0});
            g.addComponent<sw::BoxCollider>(sw::Vector3{400, 2, 400});
            CreateAD::placeIn(s);
            sw::GameObject& cam = s.createObject("Main Camera");
            cam.setTag("MainCamera");
            auto& follow = cam.addComponent<SmoothFollow>();
            auto& orbit = cam.addComponent<CameraDefault>();
            orbit.setEnabled(false);
            rig = &cam.addComponent<CameraControler>();
            rig->cam = &follow;
            rig->orbitCam = &orbit;
            sw::GameObject& t = DumpTruckBuilder::build(s, nullptr);
            t.setTag("Vehicle");
            truck = t.getComponent<CarController>();
            sw::GameObject& canvas = s.createObject("Canvas");
            canvas.addComponent<sw::RectTransform>();
            canvas.addComponent<sw::Canvas>();
            controls = &DrivingControls::build(s, canvas, rig);
            ui = &HudBuilder::build(s, canvas, *controls);
            buttons =
                canvas.child("Generic_UI_Controllers")->getComponent<Generic_UI_Controllers>();
            if (afterHud)
                afterHud(s, canvas);
        });
        engine.scenes().loadSceneNow(kGameplayIndex);
        scene = engine.scenes().activeScene();
        frame();
        EventManager::SwitchVehicleControlsEvent.raise(&truck->gameObject());
    }

    // Loads the gameplay scene again as the game's restart does: the advert manager and the
    // store stay, the HUD starts afresh.
    void reload() {
        engine.scenes().loadScene(kGameplayIndex);
        frame();
        scene = engine.scenes().activeScene();
        frame();
        EventManager::SwitchVehicleControlsEvent.raise(&truck->gameObject());
    }

    sw::GameObject* object(const char* path) const {
        return scene->find("Canvas")->child(std::string_view(path));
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
