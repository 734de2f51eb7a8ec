#pragma once
// Receives the end of an arm animation (animation events "BigArmPosition", "SmallArmPosition",
// "ShovelPosition" with the position reached as their argument): records the position in the
// animator and stops that arm's animation by zeroing its speed parameter, so the arm stays
// where it got to until something sets the speed again.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

class ExcavatorScript;

class ResetSpeed : public sw::Component {
public:
    sw::Ref<ExcavatorScript> excav;  // whose animator it drives

    void awake() override;

    void BigArmPosition(int pos);
    void SmallArmPosition(int pos);
    void ShovelPosition(int pos);

private:
    void stop(const char* position, const char* speed, int pos);
};

}  // namespace game
