#pragma once
// Small helpers the machine builders share: shaped parts at a local pose, wheels with their
// colliders, and the machines' colours.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "game/scenes/MachineTuning.h"
#include "game/vehicle/WheelInfo.h"

namespace sw {
class WheelCollider;
}

namespace game {

class CarController;

struct MachineColours {
    static constexpr sw::Color yellow = sw::Color::hex(0xF2B705);  // machine paint
    static constexpr sw::Color trim = sw::Color::hex(0x2B2F33);    // dark grey trim
    static constexpr sw::Color tyre = sw::Color::hex(0x151515);    // black rubber
    static constexpr sw::Color glass = sw::Color::hex(0x1D2A33);   // tinted windows
    static constexpr sw::Color steel = sw::Color::hex(0x7D8790);   // bare steel
    static constexpr sw::Color lamp = sw::Color::hex(0xFFF2C8);    // head lamps
    static constexpr sw::Color tail = sw::Color::hex(0xC0281C);    // rear lamps
    static constexpr sw::Color sand = sw::Color::hex(0xD9B36C);    // loose sand
    static constexpr sw::Color stone = sw::Color::hex(0x8E8A82);   // stones
};

class MachineParts {
public:
    // One shared material per colour, so the machines' parts batch.
    static sw::MaterialPtr paint(sw::Color c);
    // An empty object at a local pose.
    static sw::GameObject& node(sw::Scene& scene, sw::GameObject& parent, std::string name,
                                sw::Vector3 localPosition, sw::Vector3 localEuler = {});
    // A visible part at a local pose.
    static sw::GameObject& part(sw::Scene& scene, sw::GameObject& parent, std::string name,
                                sw::MeshPtr mesh, sw::MaterialPtr material,
                                sw::Vector3 localPosition, sw::Vector3 localEuler = {});
    // A box part of full size `size` centred at a local position, with a box collider when
    // `solid`.
    static sw::GameObject& box(sw::Scene& scene, sw::GameObject& parent, std::string name,
                               sw::Vector3 size, sw::Vector3 localPosition, sw::Color colour,
                               bool solid, sw::Vector3 localEuler = {});
    // An invisible box collider.
    static sw::GameObject& collider(sw::Scene& scene, sw::GameObject& parent, std::string name,
                                    sw::Vector3 size, sw::Vector3 localPosition);
    // A wheel collider at the axle's side (sign -1 left, +1 right) placed so that its wheel
    // rests at `radius` above the root's origin, with the tuning's suspension and tyres.
    static sw::WheelCollider& wheelCollider(sw::Scene& scene, sw::GameObject& root,
                                            std::string name, const WheelTuning& wheel,
                                            sw::Vector3 restCentre);
    // A visible wheel (tyre and hub) whose axle is the object's local x.
    static sw::GameObject& wheelVisual(sw::Scene& scene, sw::GameObject& parent, std::string name,
                                       float radius, float width, sw::Vector3 localPosition);
    // A wheel: its collider on the root and its visible tyre under `visuals`.
    static WheelInfo wheel(sw::Scene& scene, sw::GameObject& root, sw::GameObject& visuals,
                           const std::string& name, const WheelTuning& tuning, sw::Vector3 centre,
                           float width);
    // The machine's rigid body: mass, drags and centre of mass from its tuning.
    static void body(sw::GameObject& root, const BodyTuning& tuning);
    // Copies a drive-train tuning onto the controller's gearbox, engine, brakes and steering.
    static void drive(CarController& car, const DriveTuning& tuning);
    // A pair of rear lamps (box with a red point light) at x = +-halfWidth on `parent`,
    // hooked to the controller's lighting.
    static void rearLamps(sw::Scene& scene, sw::GameObject& parent, CarController& car,
                          float halfWidth, sw::Vector3 size, float y, float z);
    // The looping engine sound on the machine, driven by the controller's engine model.
    static void engineSound(sw::GameObject& root, CarController& car);
    // "VMapPoint" with its minimap marker (on the minimap layer, hidden until a map shows it).
    static void mapPoint(sw::Scene& scene, sw::GameObject& root);
};

}  // namespace game
