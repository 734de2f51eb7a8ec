/*
 * Stages the building site with two machines, a sun and a camera, and renders it into a texture
 * shown by a canvas image, so the 3D view is drawn for one frame instead of continuously. build()
 * wires the objects together; start() then runs capture(), which allocates the target and switches
 * the camera on, and update() switches it off a frame later. From then on update() compares the
 * screen size and paint textures with the captured ones and captures again when one differs.
 */
#include "game/scenes/MenuBackdrop.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/menus/MachineSkin.h"
#include "game/menus/SkinPaints.h"
#include "game/scenes/Machines.h"
#include "game/scenes/SiteBuilder.h"
#include "game/scenes/SiteLayout.h"

namespace game {
namespace {

using sw::Vector3;

void placeOnSite(sw::Transform& t, float x, float z, float yaw) {
    t.setPosition({x, siteHeight(x, z), z});
    t.setRotation(sw::Quaternion::Euler(0, yaw, 0));
}

// Leaves only what is drawn: meshes and lamps. Bodies, wheels, drive trains, sounds and
// effects would otherwise simulate and sound in the menu.
void keepModelOnly(sw::GameObject& machine) {
    // Walks the whole hierarchy with an explicit stack. Components are disabled rather than
    // removed, so references that other components hold to them stay valid.
    std::vector<sw::GameObject*> stack{&machine};
    while (!stack.empty()) {
        sw::GameObject* g = stack.back();
        stack.pop_back();
        for (auto& c : g->components()) {
            if (dynamic_cast<sw::MeshRenderer*>(c.get()) || dynamic_cast<sw::Light*>(c.get()))
                continue;
            c->setEnabled(false);
        }
        for (sw::Transform* child : g->transform().children())
            stack.push_back(&child->gameObject());
    }
}

}  // namespace

MenuBackdrop& MenuBackdrop::build(sw::Scene& scene, sw::GameObject& canvas) {
    sw::GameObject& world = scene.createObject("Backdrop");
    auto& backdrop = world.addComponent<MenuBackdrop>();

    sw::GameObject& sun = scene.createObject("Sun", &world);
    auto& light = sun.addComponent<sw::Light>(sw::LightType::Directional);
    light.intensity = 1.0f;
    light.color = sw::Color::hex(0xFFF3DE);
    sun.transform().setRotation(sw::Quaternion::LookRotation(Vector3{0.55f, -1.25f, 0.6f}));

    SiteBuilder::build(scene);
    sw::GameObject& vehicles = scene.createObject("Vehicles", &world);
    Machines::build(scene, vehicles);
    MachineSkin::paintMachines(vehicles);
    // The two machines side by side on the centre pad, the compound behind them.
    placeOnSite(vehicles.child(1)->transform(), 111.0f, 121.0f, 215.0f);
    placeOnSite(vehicles.child(0)->transform(), 121.5f, 117.0f, 150.0f);
    for (int i = 0; i < 2; ++i)
        keepModelOnly(*vehicles.child(i));

    sw::GameObject& cam = scene.createObject("BackdropCamera", &world);
    auto& camera = cam.addComponent<sw::Camera>();
    camera.fieldOfView = 40.0f;
    camera.farClipPlane = 500.0f;
    // The aim point lies close to the midpoint between the machines, (116.25, 119), and 0.4 above
    // the ground. The camera stands about 22 units from it, sqrt(81 + 16 + 400), so moving a
    // machine means moving this point as well.
    const Vector3 focus{116.5f, siteHeight(116.0f, 118.0f) + 0.4f, 118.5f};
    cam.transform().setPosition(focus + Vector3{9.0f, 4.0f, -20.0f});
    cam.transform().lookAt(focus);
    backdrop.camera = &camera;

    sw::GameObject& picture = scene.createObject("Backdrop", &canvas);
    picture.addComponent<sw::RectTransform>().stretchToParent();
    auto& image = picture.addComponent<sw::Image>();
    image.raycastTarget = false;
    backdrop.image = &image;
    return backdrop;
}

void MenuBackdrop::start() {
    capture();
}

void MenuBackdrop::capture() {
    sw::Camera* cam = camera.get();
    sw::Image* img = image.get();
    if (!cam || !img)
        return;
    width_ = sw::Camera::screenWidth();
    height_ = sw::Camera::screenHeight();
    // At most 1600 pixels across: the picture is soft behind the menu anyway.
    const float scale = std::min(1.0f, 1600.0f / static_cast<float>(std::max(width_, 1)));
    // A 3200 x 1440 screen gives scale 0.5 and a 1600 x 720 target; a screen up to 1600 wide keeps
    // scale 1. The floor of 16 still gives a usable target when the screen reports zero size.
    const int w = std::max(16, static_cast<int>(width_ * scale));
    const int h = std::max(16, static_cast<int>(height_ * scale));
    target_ = std::make_shared<sw::RenderTexture>(w, h, "menu backdrop");
    cam->targetTexture = target_;
    cam->setEnabled(true);
    auto sprite = sw::Sprite::whole(target_->texture(), "menu backdrop");
    img->sprite = sprite;
    capturing_ = true;
    captureFrame_ = sw::Time::frameCount();
    // Bare addresses, kept for update() to compare with; they do not keep the textures alive.
    truckPaint_ = SkinPaints::truckMaterial()->mainTexture.get();
    excavatorPaint_ = SkinPaints::excavatorMaterial()->mainTexture.get();
}

void MenuBackdrop::update() {
    if (capturing_) {
        // With a capture in frame 10, an update in frame 10 must leave the camera on, because that
        // frame has yet to be rendered. The update in frame 11 switches it off and counts the
        // render.
        if (sw::Time::frameCount() == captureFrame_)
            return;
        // The previous frame's render drew the picture: the camera can rest.
        capturing_ = false;
        ++renders_;
        if (sw::Camera* cam = camera.get())
            cam->setEnabled(false);
        return;
    }
    if (sw::Camera::screenWidth() != width_ || sw::Camera::screenHeight() != height_ ||
        SkinPaints::truckMaterial()->mainTexture.get() != truckPaint_ ||
        SkinPaints::excavatorMaterial()->mainTexture.get() != excavatorPaint_)
        capture();
}

}  // namespace game
