#pragma once
// The vehicle skin shop. Only its class-wide skin choices are declared so far: the engine model
// reads them to scale a vehicle's power. The shop's screens, purchases and saved skin lists
// complete this class.

#include "engine/core/Component.h"

namespace game {

class ShopManager : public sw::Component {
public:
    // Chosen paint of the dump truck: skin index 0..3.
    static inline int carSkinID = 0;
    // Chosen paint of the excavator: skin index 4..7.
    static inline int wjjSkinID = 0;
};

}  // namespace game
