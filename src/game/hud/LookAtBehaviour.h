#pragma once
// Keeps its object's forward axis pointed at a target; without one it stays as it is.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class LookAtBehaviour : public sw::Component {
public:
    sw::Ref<sw::GameObject> Target;  // the object whose transform is looked at

    void update() override;
};

}  // namespace game
