#pragma once
// Names the rigid body whose speed a view may follow. It has no behaviour of its own.

#include "engine/core/Component.h"

namespace sw {
class RigidBody;
}

namespace game {

class LookSpeed : public sw::Component {
public:
    sw::RigidBody* rig = nullptr;
};

}  // namespace game
