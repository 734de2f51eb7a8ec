/*
 * Follows the orbit camera's target, finds the car controller around it and shows that car's
 * readings, with one button per axle to switch its drive. Each update() first rebuilds the buttons
 * if the stored target has changed, then fetches the current target, draws the meter and last
 * reads the speed and gear for the next frame. Without a car that last step is skipped, so the
 * former readings stay on show.
 */
#include "game/hud/GUIController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/CameraDefault.h"
#include "game/vehicle/CarController.h"

namespace game {

namespace {

constexpr float kDisplayFactor = 3.0f;
constexpr float kMilesPerKilometre = 0.62137097f;
constexpr float kRpmSmoothing = 6.0f;
// The axle column: the first button 200 units below the top edge, each next one 50 lower.
constexpr float kAxleColumnX = 100.0f;
constexpr float kAxleColumnTop = 200.0f;
constexpr float kAxleSpacing = 50.0f;

bool alive(const sw::Ref<sw::GameObject>& o) {
    sw::GameObject* g = o.get();
    return g && !g->isDestroyed();
}

}  // namespace

// Index 0 is reverse and 1 neutral, so forward gears start at index 2: index 2 reads "1" and index
// 21 reads "20".
std::array<std::string, 22> GUIController::defaultGears() {
    std::array<std::string, 22> g{"R", "N"};
    for (int k = 2; k < 22; ++k)
        g[k] = std::to_string(k - 1);
    return g;
}

// A car speed of 10 gives 30 km/h, or 18.64 and so 19 mph; 7.5 gives 22.5, which goes to the even
// 22.
int GUIController::displaySpeed(float carSpeed, bool metric) {
    float v = carSpeed * kDisplayFactor;
    if (!metric)
        v *= kMilesPerKilometre;
    // nearbyint under the default rounding mode: halfway goes to the even neighbour.
    return static_cast<int>(std::nearbyint(v));
}

// With the default angles s = 45 and a = 270: engine speed 0 gives 270 - 0 - 45 = 225, 5000 of
// 10000 gives 90, and 10000 gives -45, turned into 315. At most one full turn is added, and
// maxRpmValue must not be 0.
float GUIController::needleAngle(float rpmValue, float maxRpmValue, float maxAngle,
                                 float zeroAngle) {
    const float s = 360.0f - maxAngle;
    const float a = zeroAngle + s;
    float angle = a - a * rpmValue / maxRpmValue - s;
    if (angle <= 0.0f)
        angle += 360.0f;
    return angle;
}

std::string GUIController::axleLabel(int nr, bool powered) {
    return "Axle " + std::to_string(nr + 1) + (powered ? " [powered]" : " [passive]");
}

sw::GameObject* GUIController::cameraTarget() const {
    CameraDefault* orbit = orbitCamera.get();
    if (!orbit)
        if (sw::GameObject* cam = sw::GameObject::findWithTag("MainCamera"))
            orbit = cam->getComponent<CameraDefault>();
    return orbit ? orbit->TargetLookAt.get() : nullptr;
}

CarController* GUIController::car() const {
    sw::GameObject* v = vehicle.get();
    if (!v || v->isDestroyed())
        return nullptr;
    // The target may be a point inside the vehicle: the nearest carrier upwards.
    return v->getComponentInParent<CarController>();
}

void GUIController::start() {
    vehicle = cameraTarget();
    buildAxleButtons();
}

void GUIController::update() {
    // A destroyed object counts as none; none and none are the same.
    sw::GameObject* before = alive(oldVehicle) ? oldVehicle.get() : nullptr;
    sw::GameObject* now = alive(vehicle) ? vehicle.get() : nullptr;
    // This compares the targets left by earlier frames, before they are shifted below, so a new
    // target found in this update gets its buttons in the next one.
    if (before != now)
        buildAxleButtons();
    oldVehicle = vehicle;
    vehicle = cameraTarget();
    updateMeter();
    CarController* c = car();
    if (!c)
        return;
    // Written after the meter: the texts show the previous frame's speed and gear.
    speed = displaySpeed(c->speed, isMetric);
    gear = c->transmission.gear;
    gearText = gear >= 0 && gear < static_cast<int>(gears.size()) ? gears[gear] : "";
}

void GUIController::updateMeter() {
    if (sw::Text* t = unitUI.get())
        t->setText(isMetric ? "km/h" : "mph");
    if (sw::Text* t = gearUI.get())
        t->setText(gearText);
    if (sw::Text* t = speedUI.get())
        t->setText(std::to_string(speed));
    CarController* c = car();
    // The share of the gap closed grows with the frame time: 0.02 s closes 6 * 0.02 = 0.12 of it.
    // The cap at 1 keeps a frame longer than 1/6 s from carrying the needle past the engine's
    // speed.
    if (c)
        rpm = sw::Mathf::Lerp(rpm, c->engine.currentRpm,
                              std::min(1.0f, kRpmSmoothing * sw::Time::deltaTime()));
    if (sw::GameObject* needle = rpmNeedle.get())
        needle->transform().setEulerAngles(
            {0, 0, needleAngle(rpm, maxRpm, maxRpmAngle, zeroRpmAngle)});
    if (c) {
        if (sw::Text* t = absUI.get())
            t->setText(c->abs ? "ABS 开" : "ABS 关");
        if (sw::Text* t = awdUI.get())
            t->setText(c->awd ? "AWD 开" : "AWD 关");
    }
}

void GUIController::buildAxleButtons() {
    // The old buttons go before the checks below, so a target inside no vehicle ends with an empty
    // column.
    for (const sw::Ref<sw::GameObject>& b : transaxleButtons)
        if (sw::GameObject* o = b.get(); o && !o->isDestroyed())
            gameObject().scene().destroy(*o);
    transaxleButtons.clear();
    CarController* c = car();
    sw::GameObject* parent = canvas.get();
    if (!c || !parent || !transaxleButtonTemplate)
        return;
    const int n = static_cast<int>(c->axleInfos.size());
    transaxleButtons.resize(n);
    for (int i = 0; i < n; ++i) {
        sw::GameObject& b = gameObject().scene().instantiate(
            transaxleButtonTemplate, {}, sw::Quaternion::identity(), &parent->transform());
        transaxleButtons[i] = &b;
        auto& rt = sw::RectTransform::of(b);
        rt.setAnchors({0, 1}, {0, 1});
        rt.anchoredPosition = {kAxleColumnX, -kAxleColumnTop - kAxleSpacing * i};
        // The index is captured by value, so each button keeps the number of its own axle.
        if (auto* button = b.getComponent<sw::Button>())
            button->onClick.addListener(*this, [this, i] { ToggleAxle(i); });
        if (auto* t = b.getComponentInChildren<sw::Text>(true))
            t->setText(axleLabel(i, c->axleInfos[i].motor));
    }
}

void GUIController::ToggleAxle(int nr) {
    CarController* c = car();
    if (!c || nr < 0 || nr >= static_cast<int>(c->axleInfos.size()))
        return;
    // The count includes the axle itself. With two driven, switching one off sees driven = 2 and
    // is allowed; trying the other then sees driven = 1, so it stays powered. A passive axle can
    // be switched on at any count.
    int driven = 0;
    for (const AxleInfo& a : c->axleInfos)
        driven += a.motor ? 1 : 0;
    AxleInfo& axle = c->axleInfos[nr];
    // The last driven axle stays driven.
    const bool powered = !axle.motor || driven < 2;
    axle.motor = powered;
    if (nr < static_cast<int>(transaxleButtons.size()))
        if (sw::GameObject* b = transaxleButtons[nr].get())
            if (auto* t = b->getComponentInChildren<sw::Text>(true))
                t->setText(axleLabel(nr, powered));
}

// The argument is not used: each call flips the car's own flag, and updateMeter() writes the label
// from that flag.
void GUIController::ToggleAbs(bool) {
    if (CarController* c = car())
        c->abs = !c->abs;
}

void GUIController::ToggleAwd(bool) {
    if (CarController* c = car())
        c->awd = !c->awd;
}

void GUIController::levelReset() {
    sw::Engine::instance().scenes().loadScene(gameObject().scene().name());
}

}  // namespace game
