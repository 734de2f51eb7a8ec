#pragma once
// Enumerations shared between subsystems or carried by events. Values are stored and passed
// as plain integers in places (steering buttons pass their mode as an int), so they are fixed;
// no member is 0.

#include <cstdint>

namespace game {

// Difficulty mode; kept by the level manager, no behaviour depends on it.
enum class eModeState : int32_t { Beginner = 1, Advanced = 2, Challenge = 3 };

// The menu panels. HeaderPanel and LoadingPanel share 6; InfoPanel is 7.
enum class eMenuPanelState : int32_t {
    ModeSelectionPanel = 1,
    GaragePanel = 2,
    SettingPanel = 3,
    LevelSelectionPanel = 4,
    TapPlayPanel = 5,
    HeaderPanel = 6,
    LoadingPanel = 6,
    InfoPanel = 7,
};

// How the player steers: on-screen wheel, left/right buttons, or phone tilt.
enum class eSteerControlType : int32_t { SteeringWheel = 1, SteeringButton = 2, SteeringTilt = 3 };

enum class eVehicleTransmitionType : int32_t { Automatic = 1, Manual = 2 };

enum class eSpeedoMeterUnitType : int32_t { KMH = 1, MPH = 2 };

// The two driving directions.
enum class GearType : int32_t { Drive = 1, Reverse = 2 };

}  // namespace game
