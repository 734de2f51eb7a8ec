#include "game/scenes/GameplayScene.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextureFactory.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraControler.h"
#include "game/camera/CameraDefault.h"
#include "game/camera/SmoothFollow.h"
#include "game/levels/Game_EndStatus_Manager.h"
#include "game/levels/LevelManager.h"
#include "game/menus/MachineSkin.h"
#include "game/monetisation/CreateAD.h"
#include "game/scenes/DrivingControls.h"
#include "game/scenes/FloodlightBeams.h"
#include "game/scenes/FreeModeExtras.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/LevelLayouts.h"
#include "game/scenes/Machines.h"
#include "game/scenes/MiniMapBuilder.h"
#include "game/scenes/RecoverControls.h"
#include "game/scenes/SceneKit.h"
#include "game/scenes/SiteBuilder.h"
#include "game/scenes/SiteLayout.h"
#include "game/vehicle/VehicleManager.h"

namespace game {
namespace {

using sw::Vector3;

void place(sw::Transform& t, const LevelPose& p, float lift = 0.0f) {
    t.setPosition({p.x, siteHeight(p.x, p.z) + lift, p.z});
    t.setRotation(sw::Quaternion::Euler(0, p.yaw, 0));
}

// A painted rectangle with a low translucent box above it and a trigger tagged "parking".
void buildZone(sw::Scene& scene, sw::GameObject& level, const ZoneSpec& zone, int index) {
    sw::GameObject& z = scene.createObject("ParkingZone" + std::to_string(index), &level);
    place(z.transform(), zone.pose);
    z.setTag("parking");
    auto paint = SceneKit::textured(
        "zone", sw::Color::white(),
        sw::TextureFactory::hatchedZone(sw::Color::hex(0xF2B705), sw::Color::hex(0xF26B1D)));
    paint->setTransparent(true);
    auto& floor =
        SceneKit::shape(scene, &z, "Paint", sw::MeshFactory::plane(zone.width, zone.length, 1),
                        paint, {0, 0.04f, 0});
    floor.getComponent<sw::MeshRenderer>()->castShadows = false;
    auto glass = SceneKit::colour(sw::Color(0.95f, 0.72f, 0.02f, 0.18f));
    glass->setTransparent(true);
    auto& box =
        SceneKit::shape(scene, &z, "Volume", sw::MeshFactory::box({zone.width, 0.5f, zone.length}),
                        glass, {0, 0.25f, 0});
    box.getComponent<sw::MeshRenderer>()->castShadows = false;
    auto& trigger = z.addComponent<sw::BoxCollider>(
        Vector3{zone.width - 0.5f, 3.0f, zone.length - 0.5f}, Vector3{0, 1.5f, 0});
    trigger.setIsTrigger(true);
}

void buildStone(sw::Scene& scene, sw::GameObject& level, const LevelPose& p, int index) {
    sw::GameObject& s = SceneKit::shape(scene, &level, "Stone" + std::to_string(index),
                                        sw::MeshFactory::roundedBox({0.6f, 0.45f, 0.55f}, 0.15f, 3),
                                        SceneKit::colour(Palette::stone), {});
    place(s.transform(), p, 0.3f);
    s.setTag("stone");
    s.addComponent<sw::BoxCollider>(Vector3{0.6f, 0.45f, 0.55f});
    auto& rb = s.addComponent<sw::RigidBody>();
    rb.setMass(60.0f);
}

void buildLevels(sw::Scene& scene, sw::GameObject& manager) {
    auto orange = SceneKit::colour(Palette::safetyOrange);
    for (const LevelLayout& l : levelLayouts()) {
        sw::GameObject& level = scene.createObject("Level" + std::to_string(l.level), &manager);
        sw::GameObject& start = scene.createObject("vehiclepos", &level);
        place(start.transform(), l.vehiclepos, 0.2f);
        if (l.hasDumperPos) {
            sw::GameObject& d = scene.createObject("dumperpos", &level);
            place(d.transform(), l.dumperpos, 0.2f);
        }
        int i = 0;
        for (const ZoneSpec& z : l.zones)
            buildZone(scene, level, z, i++);
        i = 0;
        for (const LevelPose& s : l.stones)
            buildStone(scene, level, s, i++);
        for (const LevelPose& b : l.barriers) {
            auto& barrier =
                SceneKit::box(scene, &level, "Barrier", {b.x, siteHeight(b.x, b.z), b.z},
                              {0.4f, 1.0f, 2.0f}, orange, Solid::Yes, b.yaw);
            (void)barrier;
        }
        // Level objects wait switched off until the level manager picks one.
        level.setActive(false);
    }
}

sw::Text& buildTimerPanel(sw::Scene& scene) {
    sw::GameObject& canvasObj = scene.createObject("Canvas");
    canvasObj.addComponent<sw::RectTransform>();
    canvasObj.addComponent<sw::Canvas>();
    sw::GameObject& panel = scene.createObject("TimerPanel", &canvasObj);
    auto& prt = panel.addComponent<sw::RectTransform>();
    prt.setAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    prt.pivot = {0.5f, 1.0f};
    prt.anchoredPosition = {0, -14};
    prt.sizeDelta = {180, 62};
    auto& bg = panel.addComponent<sw::Image>();
    bg.setTint(sw::Color::hex(0x1E2A36, 0.85f));
    sw::GameObject& textObj = scene.createObject("TimeText", &panel);
    textObj.addComponent<sw::RectTransform>().stretchToParent();
    auto& text = textObj.addComponent<sw::Text>();
    text.fontSize = 40;
    text.alignment = sw::TextAnchor::MiddleCenter;
    text.setTint(sw::Color::white());
    text.setText("00:00");
    return text;
}

}  // namespace

void GameplayScene::build(sw::Scene& scene) {
    CreateAD::placeIn(scene);
    sw::GameObject& cam = scene.createObject("Main Camera");
    cam.setTag("MainCamera");
    auto& camera = cam.addComponent<sw::Camera>();
    camera.fieldOfView = 55.0f;
    camera.farClipPlane = 600.0f;
    cam.transform().setPosition({128, 18, 40});
    cam.transform().lookAt(Vector3{128, 10, 80});
    // The rig: a follow camera for the chase and close views, the orbit camera for the third.
    auto& follow = cam.addComponent<SmoothFollow>();
    auto& orbit = cam.addComponent<CameraDefault>();
    // The machines are up to 8 m long: orbit them from outside their bodies.
    orbit.DistanceMin = 7.0f;
    orbit.DistanceMax = 18.0f;
    orbit.Distance = 11.0f;
    orbit.setEnabled(false);
    auto& rig = cam.addComponent<CameraControler>();
    rig.cam = &follow;
    rig.orbitCam = &orbit;

    // Midday sun, high in the south-west.
    sw::GameObject& sun = scene.createObject("Sun");
    auto& light = sun.addComponent<sw::Light>(sw::LightType::Directional);
    light.intensity = 1.0f;
    light.color = sw::Color::hex(0xFFF3DE);
    sun.transform().setRotation(sw::Quaternion::LookRotation(Vector3{0.55f, -1.25f, 0.6f}));

    SiteBuilder::build(scene);
    FloodlightBeams::build(scene);

    // The HUD comes before the level end so that on GameCompleteEvent its handler (which reads
    // the number of the level just completed) runs before Game_EndStatus_Manager advances it:
    // handlers run in the order their components were enabled, which is scene order.
    sw::Text& timeText = buildTimerPanel(scene);
    // The pedals, brake, steering and camera controls on the same canvas.
    sw::GameObject& canvas = timeText.transform().parent()->parent()->gameObject();
    sw::GameObject& driving = DrivingControls::build(scene, canvas, &rig);
    RecoverControls::build(scene, canvas);
    HudBuilder::build(scene, canvas, driving);

    sw::GameObject& vehicles = scene.createObject("Vehicles");
    vehicles.addComponent<VehicleManager>();
    Machines::build(scene, vehicles);
    MachineSkin::paintMachines(vehicles);  // the shop's paints on the machines
    place(vehicles.child(0)->transform(), freeModeTruckPose(), 0.3f);
    place(vehicles.child(1)->transform(), freeModeExcavatorPose(), 0.3f);
    // The truck is on site from the start (in the loading levels it waits to be loaded while
    // the excavator is driven); the excavator appears when a level makes it active.
    vehicles.child(1)->setActive(false);
    FreeModeExtras::build(scene);

    sw::GameObject& lm = scene.createObject("LevelManager");
    auto& levelManager = lm.addComponent<LevelManager>();
    levelManager.timeText = &timeText;
    buildLevels(scene, lm);

    scene.createObject("Game_EndStatus_Manager").addComponent<Game_EndStatus_Manager>();
    MiniMapBuilder::build(scene);
}

}  // namespace game
