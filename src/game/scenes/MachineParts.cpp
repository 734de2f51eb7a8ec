/*
 * Builds the reusable pieces of the machines and connects them to the controller that runs them.
 * Shapes are layered: an empty posed object comes first, a renderer makes it visible, and a
 * collider makes it solid. Materials come from one cache shared by all callers, keyed by colour. A
 * wheel is built as two separate objects, one for physics and one to look at, tied together by the
 * returned WheelInfo. The functions that take a CarController write values or component addresses
 * into it, so the controller has to exist before they are called.
 */
#include "game/scenes/MachineParts.h"

#include <map>

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundBank.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/CarController.h"
#include "game/vehicle/CentreOfMass.h"

namespace game {

// The cache holds weak pointers, so a material lives only as long as something outside holds it.
// An entry whose material has died is treated like a new colour and refilled.
sw::MaterialPtr MachineParts::paint(sw::Color c) {
    static std::map<uint32_t, std::weak_ptr<sw::Material>> cache;
    uint32_t key = c.packed();
    // Indexing adds an empty entry for a colour not seen before; locking it gives null, and the
    // code falls through to create the material.
    if (auto m = cache[key].lock())
        return m;
    auto m = std::make_shared<sw::Material>(c, "machine paint");
    m->specular = 0.35f;
    cache[key] = m;
    return m;
}

sw::GameObject& MachineParts::node(sw::Scene& scene, sw::GameObject& parent, std::string name,
                                   sw::Vector3 localPosition, sw::Vector3 localEuler) {
    sw::GameObject& g = scene.createObject(std::move(name), &parent);
    g.transform().setLocalPosition(localPosition);
    g.transform().setLocalEulerAngles(localEuler);
    return g;
}

sw::GameObject& MachineParts::part(sw::Scene& scene, sw::GameObject& parent, std::string name,
                                   sw::MeshPtr mesh, sw::MaterialPtr material,
                                   sw::Vector3 localPosition, sw::Vector3 localEuler) {
    sw::GameObject& g = node(scene, parent, std::move(name), localPosition, localEuler);
    g.addComponent<sw::MeshRenderer>(std::move(mesh), std::move(material));
    return g;
}

sw::GameObject& MachineParts::box(sw::Scene& scene, sw::GameObject& parent, std::string name,
                                  sw::Vector3 size, sw::Vector3 localPosition, sw::Color colour,
                                  bool solid, sw::Vector3 localEuler) {
    // The mesh and the collider take the same size and sit on one object, so localEuler turns both
    // together.
    sw::GameObject& g = part(scene, parent, std::move(name), sw::MeshFactory::box(size),
                             paint(colour), localPosition, localEuler);
    if (solid)
        g.addComponent<sw::BoxCollider>(size);
    return g;
}

sw::GameObject& MachineParts::collider(sw::Scene& scene, sw::GameObject& parent, std::string name,
                                       sw::Vector3 size, sw::Vector3 localPosition) {
    // No angles are passed on, so this box stays aligned with its parent's axes.
    sw::GameObject& g = node(scene, parent, std::move(name), localPosition);
    g.addComponent<sw::BoxCollider>(size);
    return g;
}

sw::WheelCollider& MachineParts::wheelCollider(sw::Scene& scene, sw::GameObject& root,
                                               std::string name, const WheelTuning& t,
                                               sw::Vector3 restCentre) {
    // The wheel hangs (1 - targetPosition) of its travel below the collider's object at rest.
    sw::Vector3 mount =
        restCentre + sw::Vector3{0, t.suspensionDistance * (1 - t.targetPosition), 0};
    // For the truck, 0.30 m of travel and a target of 0.5 put the mount 0.15 m above restCentre. A
    // target of 1 would put it at restCentre itself.
    sw::GameObject& g = node(scene, root, std::move(name), mount);
    auto& w = g.addComponent<sw::WheelCollider>();
    w.setRadius(t.radius);
    w.setMass(t.mass);
    w.setSuspensionDistance(t.suspensionDistance);
    w.setSuspensionSpring({t.spring, t.damper, t.targetPosition});
    // The last value is fixed at 1 in both directions; the other four come from the tuning.
    w.setForwardFriction({t.forwardExtremumSlip, t.forwardExtremumValue, t.forwardAsymptoteSlip,
                          t.forwardAsymptoteValue, 1.0f});
    w.setSidewaysFriction({t.sidewaysExtremumSlip, t.sidewaysExtremumValue, t.sidewaysAsymptoteSlip,
                           t.sidewaysAsymptoteValue, 1.0f});
    w.setWheelDampingRate(t.dampingRate);
    return w;
}

sw::GameObject& MachineParts::wheelVisual(sw::Scene& scene, sw::GameObject& parent,
                                          std::string name, float radius, float width,
                                          sw::Vector3 localPosition) {
    // The wheel object itself stays unturned and only its cylinders are rotated, which keeps its
    // local x along the axle for whatever spins it.
    sw::GameObject& wheel = node(scene, parent, std::move(name), localPosition);
    // Cylinders stand along y; a quarter turn about z lays them along the axle.
    part(scene, wheel, "Tyre", sw::MeshFactory::cylinder(radius, width, 20),
         paint(MachineColours::tyre), {}, {0, 0, 90});
    // The hub is 0.02 wider than the tyre, so it shows 0.01 on each side instead of being buried
    // inside it.
    part(scene, wheel, "Hub", sw::MeshFactory::cylinder(radius * 0.55f, width + 0.02f, 12),
         paint(MachineColours::yellow), {}, {0, 0, 90});
    // A tread block so the spin reads.
    box(scene, wheel, "Tread", {width + 0.01f, 0.12f, 0.2f}, {0, radius - 0.04f, 0},
        MachineColours::trim, false);
    return wheel;
}

// Both halves get the same centre, so root and visuals must share a frame for the tyre to sit
// where the collider's wheel rests. The returned pointers do not own what they point to.
WheelInfo MachineParts::wheel(sw::Scene& s, sw::GameObject& root, sw::GameObject& visuals,
                              const std::string& name, const WheelTuning& t, sw::Vector3 centre,
                              float width) {
    WheelInfo w;
    w.collider = &wheelCollider(s, root, "WheelCollider" + name, t, centre);
    w.visual = &wheelVisual(s, visuals, "Wheel" + name, t.radius, width, centre).transform();
    return w;
}

void MachineParts::body(sw::GameObject& root, const BodyTuning& t) {
    auto& rb = root.addComponent<sw::RigidBody>();
    rb.setMass(t.mass);
    rb.setDrag(t.drag);
    rb.setAngularDrag(t.angularDrag);
    root.addComponent<CentreOfMass>(t.centreOfMass);
}

// The tuning is only read, so one table can serve several cars. Fields a table leaves out arrive
// with their DriveTuning defaults: the excavator gives no shiftDuration and gets 0.4 s.
void MachineParts::drive(CarController& car, const DriveTuning& d) {
    car.transmission.gearRatios = d.gearRatios;
    car.transmission.finalGearRatio = d.finalGearRatio;
    car.engine.powerArray = d.powerArray;
    car.engine.maxRpm = d.maxRpm;
    car.engine.minRpm = d.minRpm;
    car.engine.hasTurbine = d.hasTurbine;
    car.maxBrakeTorque = d.maxBrakeTorque;
    car.maxSteeringAngle = d.maxSteeringAngle;
    car.speedSensitiveSteering = d.speedSensitiveSteering;
    car.transmission.shiftUpRpm = d.shiftUpRpm;
    car.transmission.shiftDownRpm = d.shiftDownRpm;
    car.transmission.shiftDuration = d.shiftDuration;
}

void MachineParts::rearLamps(sw::Scene& s, sw::GameObject& parent, CarController& car,
                             float halfWidth, sw::Vector3 size, float y, float z) {
    // The sign of x picks both the name and the controller slot, so halfWidth must be above zero.
    // At zero both passes would count as the right lamp and rearLeft would stay unset.
    for (float x : {-halfWidth, halfWidth}) {
        auto& lamp = box(s, parent, x < 0 ? "RearLampL" : "RearLampR", size, {x, y, z},
                         MachineColours::tail, false);
        lamp.getComponent<sw::MeshRenderer>()->material().emission = MachineColours::tail * 0.5f;
        // The controller keeps the address of this light, so the lamp has to live as long as the
        // controller uses it.
        auto& light = lamp.addComponent<sw::Light>(sw::LightType::Point);
        light.color = MachineColours::tail;
        light.range = 4.0f;
        (x < 0 ? car.lights.rearLeft : car.lights.rearRight) = &light;
    }
}

// Playback is not started here; the controller receives the configured source through
// car.engine.sound.
void MachineParts::engineSound(sw::GameObject& root, CarController& car) {
    auto& source = root.addComponent<sw::AudioSource>();
    source.setClip(sw::SoundBank::engine());
    source.setLoop(true);
    source.setSpatialBlend(0.8f);
    source.setDistances(5.0f, 120.0f);
    car.engine.sound = &source;
}

void MachineParts::mapPoint(sw::Scene& s, sw::GameObject& root) {
    sw::GameObject& map = node(s, root, "VMapPoint", {});
    auto& marker = part(s, map, "Marker", sw::MeshFactory::cylinder(3.0f, 0.1f, 20),
                        paint(MachineColours::yellow), {0, 8.0f, 0});
    // Unlit, so the marker keeps its flat colour whatever the scene's lighting; without shadows,
    // so a disc 3 m in radius hanging over the machine does not darken it.
    marker.getComponent<sw::MeshRenderer>()->material().unlit = true;
    marker.getComponent<sw::MeshRenderer>()->castShadows = false;
    marker.setLayer(kMinimapLayer);
    // Only the marker is switched off. VMapPoint stays active, so a map has to activate the child,
    // not the parent.
    marker.setActive(false);
}

}  // namespace game
