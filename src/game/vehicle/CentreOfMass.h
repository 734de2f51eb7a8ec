#pragma once
// Gives the vehicle body on the same object its centre of mass when the component starts.

#include "engine/core/Component.h"
#include "engine/core/Vector.h"

namespace sw {
class RigidBody;
}

namespace game {

class CentreOfMass : public sw::Component {
public:
    CentreOfMass() = default;
    explicit CentreOfMass(sw::Vector3 local) : com(local) {}

    sw::Vector3 com;              // centre of mass in the body's local coordinates
    sw::RigidBody* rb = nullptr;  // the body, found at start

    void start() override;
};

}  // namespace game
