#pragma once
// Makes one of its child vehicles the active one (0 the dump truck, 1 the excavator), tells
// the game about it, and freezes the active vehicle's body while a work tool is used.

#include "engine/core/GameObject.h"

namespace game {

class VehicleManager : public sw::Component {
public:
    sw::Ref<sw::GameObject> currentVehicle;  // empty until the first activation

    void onEnable() override;
    void onDisable() override;

    void ChangeVehicle(int index);
    void FreezeVehicle(bool temp);
};

}  // namespace game
