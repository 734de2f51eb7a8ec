#pragma once
// Where each career level puts its machines, zones and loose material: one table, so a
// designer can move things without touching logic. Positions are world x, z (metres; the
// height comes from the terrain) and yaw in degrees (0 faces north, 90 east).

#include <vector>

namespace game {

struct LevelPose {
    float x = 0, z = 0;  // world position on the ground
    float yaw = 0;       // heading in degrees, 0 = +z (north)
};

// A painted parking rectangle with a trigger tagged "parking" above it.
struct ZoneSpec {
    LevelPose pose;        // centre and heading of the zone's long side
    float width = 4.0f;    // across the heading (m)
    float length = 10.0f;  // along the heading (m)
};

struct LevelLayout {
    int level;                        // 1..10
    LevelPose vehiclepos;             // start pose of the level's vehicle
    bool hasDumperPos = false;        // levels where a truck waits to be loaded
    LevelPose dumperpos;              // the waiting truck's pose
    std::vector<ZoneSpec> zones;      // parking zones of the level
    std::vector<LevelPose> stones;    // loose stones tagged "stone"
    std::vector<LevelPose> barriers;  // barriers that make a tight spot (level 9)
};

// The ten career levels, in level order.
const std::vector<LevelLayout>& levelLayouts();

// Where the machines stand in free mode (both present; the player drives one).
LevelPose freeModeTruckPose();
LevelPose freeModeExcavatorPose();

}  // namespace game
