// The machines may run the wheel solver with fewer sub-steps at walking pace than at road
// speed. Fewer passes must not change where a machine goes: the same drive with the full count
// at every speed is the reference (40 sub-steps move the excavator's path by about 1 cm from
// it, 15 by 3 cm, 10 by 22 cm).

#include <gtest/gtest.h>

#include <vector>

#include "DrivingFixture.h"
#include "game/scenes/DumpTruckBuilder.h"
#include "game/scenes/ExcavatorBuilder.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

struct SolverSubsteps : DrivingFixture {
    // Throttle, then a turn, reverse with the other lock, then rolling out; the pose every
    // half second (the body's origin and the tip of its nose, so heading counts too).
    std::vector<sw::Vector3> drive(bool excavator, int slowSubsteps) {
        sw::GameObject* machine = nullptr;
        load([&](sw::Scene& s) {
            flatTerrain(s);
            machine = excavator ? &ExcavatorBuilder::build(s, nullptr)
                                : &DumpTruckBuilder::build(s, nullptr);
            machine->transform().setPosition({128, 10.05f, 100});
            machine->setTag("Vehicle");
        });
        auto* car = machine->getComponent<CarController>();
        EXPECT_NE(car, nullptr);
        if (!car)
            return {};
        if (slowSubsteps > 0)
            car->slowSubsteps = slowSubsteps;  // else the count the machine was built with
        struct Phase {
            int steps;
            float throttle, steer;
        };
        const Phase phases[] = {{60, 0, 0}, {300, 1, 0}, {300, 1, 1}, {250, -1, -1}, {150, 0, 0}};
        std::vector<sw::Vector3> path;
        for (const Phase& p : phases) {
            car->inputs.yAxis = p.throttle;
            car->inputs.xAxis = p.steer;
            for (int i = 0; i < p.steps; i += 25) {
                run(25);
                const sw::Transform& t = machine->transform();
                path.push_back(t.position());
                path.push_back(t.transformPoint({0, 0, 4}));
            }
        }
        return path;
    }
};

}  // namespace

TEST_F(SolverSubsteps, BothMachinesKeepTheirPathWithTheSlowCount) {
    for (bool excavator : {false, true}) {
        SCOPED_TRACE(excavator ? "excavator" : "truck");
        std::vector<sw::Vector3> reference = drive(excavator, 20);
        std::vector<sw::Vector3> path = drive(excavator, -1);
        ASSERT_EQ(path.size(), reference.size());
        float worst = 0.0f, travelled = 0.0f;
        for (size_t i = 0; i < path.size(); ++i) {
            worst = std::max(worst, sw::Vector3::Distance(path[i], reference[i]));
            travelled = std::max(travelled, sw::Vector3::Distance(reference[i], reference[0]));
        }
        EXPECT_LT(worst, 0.05f);
        EXPECT_GT(travelled, 8.0f);  // the drive went somewhere
    }
}
