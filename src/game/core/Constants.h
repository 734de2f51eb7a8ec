#pragma once
// Class-wide steering settings shared by the steering choice (written) and the driving input
// (read). The component itself only resets the default tilt when it starts.

#include "engine/core/Component.h"

namespace game {

class Constants : public sw::Component {
public:
    // Phone tilt taken as "straight ahead"; reset whenever a Constants starts.
    static inline float PlayerDefaultTiltPosition = 0.0f;
    // The current steering mode as three flags (false until first chosen).
    static inline bool isSteeringWheel = false;
    static inline bool isSteerButton = false;
    static inline bool isSteertilt = false;

    // Sets the three flags from a steering-mode index: 1 the wheel, 2 the buttons, any other
    // value tilt.
    static void setSteerMode(int index);

    void start() override;
};

}  // namespace game
