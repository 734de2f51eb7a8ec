#include "game/scenes/LevelLayouts.h"

#include "game/scenes/SiteLayout.h"

namespace game {

const std::vector<LevelLayout>& levelLayouts() {
    static const std::vector<LevelLayout> layouts = [] {
        std::vector<LevelLayout> l(10);
        const float truckW = 4.5f, truckL = 10.5f, excW = 7.0f, excL = 7.0f;
        // 1: from the gate up the road, one turn left onto the centre pad.
        l[0] = {1, {128, 58, 0}, false, {}, {{{108, 118, 270}, truckW, truckL}}, {}, {}};
        // 2: the excavator from the huts to a zone by the sand pit, which lies ahead of it
        // across the centre pad: a long straight crawl for the slow machine.
        l[1] = {2, {146, 92, 328}, false, {}, {{{108, 152, 328}, excW, excL}}, {}, {}};
        // 3: excavator on flat ground at the pit's edge facing the sand, the truck waiting
        // beside it with its bed within the arm's reach.
        l[2] = {3, {107, 163, 270}, true, {109, 155.5f, 90}, {}, {}, {}};
        // 4: the loaded truck from the sand pit's east rim past the north side of the frame
        // building to a zone in the dumping area.
        l[3] = {4, {110, 170, 90}, false, {}, {{{169, 170, 90}, truckW, truckL}}, {}, {}};
        // 5: from the gate the long way round to the raised platform, up the ramp.
        l[4] = {5, {128, 58, 0}, false, {}, {{{178, 124, 90}, truckW, truckL}}, {}, {}};
        // 6: from the stone yard past the material stacks to the south-west corner.
        l[5] = {6, {83, 118, 180}, false, {}, {{{84, 80, 180}, excW, excL}}, {}, {}};
        // 7: excavator in the stone yard, truck waiting on its left, five stones in an arc
        // from ahead of the machine round towards the truck, 6.2 to 6.7 m out: where the
        // bucket's sweep takes them.
        l[6] = {7,
                {84, 112, 270},
                true,
                {85, 104, 90},
                {},
                {{77.4f, 112.3f, 0},
                 {77.9f, 110.8f, 25},
                 {77.9f, 109.2f, -15},
                 {79.1f, 108, 40},
                 {80.1f, 106.8f, 10}},
                {}};
        // 8: the truck loaded with stones from the yard diagonally across the centre pad to a
        // zone at the dumping area's south edge, lying along the way in.
        l[7] = {8, {92, 104, 53}, false, {}, {{{168, 161, 53}, truckW, truckL}}, {}, {}};
        // 9: a tight zone between barriers, best reached in reverse.
        l[8] = {9,
                {128, 86, 0},
                false,
                {},
                {{{150, 100, 0}, 3.8f, 10.0f}},
                {},
                {{147.2f, 100, 0},
                 {152.8f, 100, 0},
                 {147.2f, 93, 0},
                 {152.8f, 93, 0},
                 {150, 106.2f, 90}}};
        // 10: the excavator up the ramp onto the platform, the zone on the ramp's line.
        l[9] = {10, {136, 124, 90}, false, {}, {{{177, 124, 90}, excW, excL}}, {}, {}};
        return l;
    }();
    return layouts;
}

LevelPose freeModeTruckPose() {
    return {124, 58, 0};
}
LevelPose freeModeExcavatorPose() {
    return {134, 60, 0};
}

}  // namespace game
