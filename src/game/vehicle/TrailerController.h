#pragma once
// An unpowered trailer on wheel colliders, coupled to a tractor by a joint on the trailer's
// object. Every physics step its visible wheels follow their colliders and its wheels brake
// whenever the tractor's controller brakes; otherwise a small drive torque keeps them rolling.
// It runs whichever vehicle is active.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/vehicle/TrailerAxleInfo.h"

namespace sw {
class Joint;
}

namespace game {

class TrailerController : public sw::Component {
public:
    std::vector<TrailerAxleInfo> trailerAxleInfos;  // the trailer's axles
    float trailerBrakeTorque = 100000.0f;  // total brake torque, shared equally by the wheels
    float axleNo = 0.0f;                   // number of wheels, 2 per axle (set at start)
    sw::Ref<sw::Joint> joint;              // the coupling joint on this object (set at start)
    sw::Ref<sw::GameObject> tractor;       // the body the joint connects to (set at start)

    // Push that keeps the unpowered wheels rolling while the tractor does not brake (N·m).
    static constexpr float kRollingTorque = 5.0f;

    void start() override;
    void fixedUpdate() override;

    void UpdateWheelVisuals(std::vector<TrailerAxleInfo>& axles);
    void UpdateWheel(WheelInfo& wheel);

private:
    bool tractorBrakes() const;
};

}  // namespace game
