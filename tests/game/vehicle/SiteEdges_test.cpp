// Driving into the site's edges on the real site: the fence on every side of the compound
// stops the truck driven at it forwards or backwards at speed, and so do the walls at the
// terrain's border outside it.

#include <gtest/gtest.h>

#include "DrivingFixture.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/SiteBuilder.h"
#include "game/scenes/SiteLayout.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

struct SiteEdges : DrivingFixture {
    sw::GameObject* truck = nullptr;
    CarController* car = nullptr;

    void build(float x, float z, float yaw) {
        load([&](sw::Scene& s) {
            SiteBuilder::build(s);
            truck = &DumpTruckBuilder::build(s, nullptr);
            truck->transform().setPositionAndRotation({x, siteHeight(x, z) + 0.3f, z},
                                                      sw::Quaternion::Euler(0, yaw, 0));
            truck->setTag("Vehicle");
        });
        car = truck->getComponent<CarController>();
        run(30);
    }
};

}  // namespace

TEST_F(SiteEdges, TheFenceAndTheBorderStopTheTruckForwardsAndBackwards) {
    const SiteRect& c = SiteLayout::compound;
    const float size = SiteLayout::terrainSize.x;
    struct Case {
        const char* what;
        float x, z, yaw, pedal;
        int axis;      // 0: x, 2: z
        float lo, hi;  // where the truck's middle must stay
    } cases[] = {
        {"north fence, forwards", 100, c.z1 - 30, 0, 1, 2, 0, c.z1},
        {"east fence, backwards", c.x1 - 30, 170, 270, -1, 0, 0, c.x1},
        {"west fence, forwards", c.x0 + 30, 140, 270, 1, 0, c.x0, size},
        {"south fence by the gate, backwards", 100, c.z0 + 30, 0, -1, 2, c.z0, size},
        {"south border, backwards", 128, 50, 0, -1, 2, 0.0f, size},
        {"south border, forwards", 128, 50, 180, 1, 2, 0.0f, size},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        build(k.x, k.z, k.yaw);
        car->inputs.yAxis = k.pedal;
        float lowest = 1e9f, highest = -1e9f;
        for (int i = 0; i < 900; ++i) {  // 18 s on the pedal
            run(1);
            sw::Vector3 p = truck->transform().position();
            float v = k.axis == 0 ? p.x : p.z;
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
            ASSERT_GT(p.y, 0.0f) << "fell off the world at " << p;
        }
        EXPECT_GT(lowest, k.lo) << "went through";
        EXPECT_LT(highest, k.hi) << "went through";
        // It was stopped, not slowed: it stands (or pushes) at the edge.
        EXPECT_LT(car->speed, 1.5f);
        engine.scenes().shutdown();
    }
}
