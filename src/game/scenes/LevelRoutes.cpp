#include "game/scenes/LevelRoutes.h"

#include <array>
#include <cassert>

namespace game {

const std::vector<RoutePoint>& levelRoute(int level) {
    static const std::array<std::vector<RoutePoint>, 10> routes{{
        // 1: up the gate road, left onto the centre pad.
        {{128, 58}, {128, 110}, {120, 118}, {108, 118}},
        // 2: from the huts across the centre pad, west of the frame building, to the pit.
        {{146, 92}, {144, 100}, {112, 140}, {108, 152}},
        // 3: the excavator digs where it stands.
        {},
        // 4: from the pit's east rim straight east along the north side to the dumping area.
        {{110, 170}, {140, 170}, {169, 170}},
        // 5: up the gate road, east to the ramp and up it onto the platform.
        {{128, 58}, {128, 100}, {142, 124}, {150, 124}, {166, 124}, {178, 124}},
        // 6: south through the stone yard, between the material stacks.
        {{83, 118}, {84, 80}},
        // 7: the excavator loads where it stands.
        {},
        // 8: from the stone yard diagonally across the centre pad to the dumping area.
        {{92, 104}, {130, 132.5f}, {168, 161}},
        // 9: east along the huts' pad, lined up with the gap between the barriers before it,
        // then straight north into the zone (turning at the gap clipped its east barrier).
        {{128, 86}, {146, 86.5f}, {150, 90}, {150, 100}},
        // 10: the excavator up the ramp onto the platform.
        {{136, 124}, {150, 124}, {166, 124}, {177, 124}},
    }};
    assert(level >= 1 && level <= 10);
    static const std::vector<RoutePoint> none;
    return level >= 1 && level <= 10 ? routes[level - 1] : none;
}

}  // namespace game
