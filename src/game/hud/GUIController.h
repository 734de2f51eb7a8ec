#pragma once
// The on-screen dashboard of the vehicle the orbit camera looks at: speed with its unit, gear,
// an engine-speed needle, and a column of buttons, one per axle, that switch each axle between
// driven and free-rolling; plus toggles for anti-lock braking and the all-wheel-drive torque
// split, and a level reset. It reads the car controller every frame and writes only its
// `abs`, `awd` and per-axle `motor` flags.
//
// The camera targets a point object inside the vehicle (its camera anchor), so the car
// controller is looked up on the target and then on its parents: the dashboard shows the
// vehicle that point belongs to. A target inside no vehicle shows the last readings and no
// axle buttons.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace sw {
class Text;
}

namespace game {

class CameraDefault;
class CarController;

class GUIController : public sw::Component {
public:
    sw::Ref<sw::GameObject> vehicle;     // the camera's target now
    sw::Ref<sw::GameObject> oldVehicle;  // the camera's target in the previous frame
    sw::Ref<sw::GameObject> rpmNeedle;   // turned about the screen axis by the engine speed
    sw::Ref<sw::Text> unitUI;            // "km/h" or "mph"
    sw::Ref<sw::Text> speedUI;           // speed read-out
    sw::Ref<sw::Text> gearUI;            // gear label
    sw::Ref<sw::Text> absUI;             // label of the ABS toggle, if any
    sw::Ref<sw::Text> awdUI;             // label of the AWD toggle, if any
    sw::Ref<CameraDefault> orbitCamera;  // null: the orbit camera on the main camera

    float maxRpm = 10000.0f;      // engine speed at the end of the dial
    float maxRpmAngle = 315.0f;   // needle angle (degrees) at maxRpm
    float zeroRpmAngle = 225.0f;  // needle angle at engine speed 0
    bool isMetric = true;         // km/h, else mph

    int speed = 0;         // speed shown, in the chosen unit
    int gear = 0;          // gear index last read from the gearbox
    std::string gearText;  // its label
    float rpm = 0.0f;      // smoothed engine speed that drives the needle

    sw::Prefab transaxleButtonTemplate;  // one axle button: a Button with a Text inside
    sw::Ref<sw::GameObject> canvas;      // parent of the axle buttons (a full-screen group)
    std::vector<sw::Ref<sw::GameObject>> transaxleButtons;  // one per axle, in axle order
    std::array<std::string, 22> gears = defaultGears();     // label by gearbox gear index

    void start() override;
    void update() override;

    void ToggleAxle(int nr);
    void ToggleAbs(bool toggle);
    void ToggleAwd(bool toggle);
    void levelReset();

    // "R", "N", "1" .. "20".
    static std::array<std::string, 22> defaultGears();
    // The car's speed (m/s) × 3.0 in the display unit, rounded half to even.
    static int displaySpeed(float carSpeed, bool metric);
    // Needle angle in degrees for an engine speed: zeroRpmAngle at 0, maxRpmAngle at maxRpm,
    // turning clockwise; an angle that reaches 0 or below is shown as 360 more.
    static float needleAngle(float rpm, float maxRpm, float maxRpmAngle, float zeroRpmAngle);
    // "Axle 1 [powered]" / "Axle 2 [passive]".
    static std::string axleLabel(int nr, bool powered);

    // The car controller of the vehicle shown (null when the target is inside no vehicle).
    CarController* car() const;

private:
    sw::GameObject* cameraTarget() const;
    void buildAxleButtons();
    void updateMeter();
};

}  // namespace game
