#pragma once
// The way a driver takes in each career level, from the level's start to its first zone:
// world (x, z) waypoints joined by straight lines, clear of buildings, the pond and the
// platform's edges. The site's tests walk the height map along them.

#include <vector>

namespace game {

struct RoutePoint {
    float x = 0, z = 0;  // world position on the ground
};

// The route of career level `level` (1..10); empty where the level's machine works where it
// starts (the loading levels 3 and 7).
const std::vector<RoutePoint>& levelRoute(int level);

}  // namespace game
