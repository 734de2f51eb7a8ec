// The site is drivable where it looks drivable: walking the generated height map along the
// roads (and a little past where they meet the land) and along every level's route finds no
// step and no slope a loaded truck cannot take, neither along the way nor across it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/terrain/TerrainData.h"
#include "game/scenes/LevelLayouts.h"
#include "game/scenes/LevelRoutes.h"
#include "game/scenes/SiteLayout.h"
#include "game/scenes/SiteTerrain.h"

using namespace game;

namespace {

// The truck climbs the site's 10.6 degree ramp loaded and is tested on 12 degrees; across its
// track (2.1 m) it must not lean past 10 degrees.
constexpr float kMaxGradeDegrees = 12.5f;
constexpr float kMaxCrossDegrees = 10.0f;
constexpr float kStep = 0.5f;  // one height sample
constexpr float kHalfTrack = 1.05f;

struct Worst {
    float grade = 0, cross = 0;  // degrees
    float x = 0, z = 0;          // where the grade is worst
};

const sw::TerrainData& site() {
    static std::shared_ptr<sw::TerrainData> data = SiteTerrain::generate();
    return *data;
}

float degrees(float rise, float run) {
    return std::atan2(std::fabs(rise), run) * 57.29578f;
}

// Walks the polyline; `only` (if set) limits the walk to the points it accepts.
Worst walk(const std::vector<RoutePoint>& line, bool (*only)(float, float) = nullptr) {
    const sw::TerrainData& d = site();
    Worst w;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        float dx = line[i + 1].x - line[i].x, dz = line[i + 1].z - line[i].z;
        float length = std::hypot(dx, dz);
        float ux = dx / length, uz = dz / length;
        for (float s = 0; s + kStep <= length; s += kStep) {
            float x = line[i].x + ux * s, z = line[i].z + uz * s;
            float nx = x + ux * kStep, nz = z + uz * kStep;
            if (only && (!only(x, z) || !only(nx, nz)))
                continue;
            float grade = degrees(d.heightAtLocal(nx, nz) - d.heightAtLocal(x, z), kStep);
            float cross = degrees(d.heightAtLocal(x - uz * kHalfTrack, z + ux * kHalfTrack) -
                                      d.heightAtLocal(x + uz * kHalfTrack, z - ux * kHalfTrack),
                                  2 * kHalfTrack);
            if (grade > w.grade)
                w = {grade, w.cross, x, z};
            w.cross = std::max(w.cross, cross);
        }
    }
    return w;
}

void expectDrivable(const std::string& name, const Worst& w) {
    SCOPED_TRACE(name);
    EXPECT_LE(w.grade, kMaxGradeDegrees) << "at (" << w.x << ", " << w.z << ")";
    EXPECT_LE(w.cross, kMaxCrossDegrees);
}

}  // namespace

TEST(SiteDrivable, TheGateRoadMeetsTheLandWithoutAStepAtItsEndAndAlongItsSides) {
    const SiteRect& r = SiteLayout::gateRoad;
    const float x = (r.x0 + r.x1) / 2;
    // Along the road and 12 m on past its south end, where reversing from the start goes.
    expectDrivable("along", walk({{x, r.z0 - 12}, {x, r.z1}}));
    // Off either side of it, outside the compound, over its verges.
    for (float z : {r.z0 + 2, r.z0 + 10, r.z0 + 18})
        expectDrivable("across at z " + std::to_string(z), walk({{r.x0 - 16, z}, {r.x1 + 16, z}}));
}

TEST(SiteDrivable, TheRingRoadIsLevelWhereverItsGravelLies) {
    const SiteRect& c = SiteLayout::compound;
    const float i = SiteLayout::ringInset;
    std::vector<RoutePoint> loop{{c.x0 + i, c.z0 + i},
                                 {c.x1 - i, c.z0 + i},
                                 {c.x1 - i, c.z1 - i},
                                 {c.x0 + i, c.z1 - i},
                                 {c.x0 + i, c.z0 + i}};
    expectDrivable("ring road", walk(loop, &onSiteRoad));
    // And the gravel never runs onto the pond's banks or up the platform's edges.
    const SiteCircle& p = SiteLayout::pond;
    EXPECT_FALSE(onSiteRoad(c.x1 - i, p.z));
    EXPECT_FALSE(onSiteRoad(c.x1 - i, (SiteLayout::platform.z0 + SiteLayout::platform.z1) / 2));
}

TEST(SiteDrivable, EveryLevelsRouteFromItsStartToItsZone) {
    for (int level = 1; level <= 10; ++level) {
        const std::vector<RoutePoint>& route = levelRoute(level);
        if (levelLayouts()[level - 1].zones.empty()) {
            EXPECT_TRUE(route.empty()) << level;  // the machine works where it starts
            continue;
        }
        ASSERT_GE(route.size(), 2u) << level;
        // It runs from the level's start to its first zone, as the layout has them now.
        const LevelLayout& layout = levelLayouts()[level - 1];
        ASSERT_FALSE(layout.zones.empty()) << level;
        EXPECT_NEAR(route.front().x, layout.vehiclepos.x, 0.5f) << level;
        EXPECT_NEAR(route.front().z, layout.vehiclepos.z, 0.5f) << level;
        EXPECT_NEAR(route.back().x, layout.zones[0].pose.x, 0.5f) << level;
        EXPECT_NEAR(route.back().z, layout.zones[0].pose.z, 0.5f) << level;
        expectDrivable("level " + std::to_string(level), walk(route));
    }
}

TEST(SiteDrivable, TheWalkFindsTheSlopesThatAreThere) {
    // The platform's falling edge is a wall for a truck, and the pond's bank too steep.
    const SiteRect& pl = SiteLayout::platform;
    Worst edge = walk({{pl.x1 - 3, 124}, {pl.x1 + 4, 124}});
    EXPECT_GT(edge.grade, 30.0f);
    const SiteCircle& p = SiteLayout::pond;
    Worst bank = walk({{p.x - p.radius - 4, p.z}, {p.x, p.z}});
    EXPECT_GT(bank.grade, kMaxGradeDegrees);
    // The ramp is climbed at its own angle.
    Worst ramp = walk({{SiteLayout::rampStartX + 1, 124}, {pl.x0 - 1, 124}});
    EXPECT_NEAR(ramp.grade, SiteLayout::rampDegrees(), 1.0f);
}
