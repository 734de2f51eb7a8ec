// The route follower's decisions from a pose: which way it steers, when it brakes for a
// corner or the route's end, and how it gets out when the machine stops against the throttle.

#include "app/RouteFollower.h"

#include <gtest/gtest.h>

using app::DriverCommand;
using app::DriverPose;
using app::RouteFollower;

namespace {

// North 100 m, then a right angle east for 50 m.
std::vector<game::RoutePoint> lRoute() {
    return {{0, 0}, {0, 100}, {50, 100}};
}

}  // namespace

TEST(RouteFollower, SteersTowardsTheRouteFromEitherSide) {
    struct Case {
        const char* what;
        DriverPose pose;
        int steer;
    };
    const Case cases[] = {
        {"on the line, facing along it", {0, 20, 0, 5}, 0},
        {"facing east of the line", {0, 20, 40, 5}, -1},
        {"facing west of the line", {0, 20, -40, 5}, 1},
        {"east of the line, facing north", {4, 20, 0, 5}, -1},
        {"west of the line, facing north", {-4, 20, 0, 5}, 1},
        {"facing back down the route", {0, 20, 170, 2}, -1},
        {"on the second leg, facing east", {30, 100, 90, 5}, 0},
        {"on the second leg, facing north", {30, 100, 0, 5}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteFollower f(lRoute(), {});
        EXPECT_EQ(f.update(c.pose).steer, c.steer);
    }
}

TEST(RouteFollower, BrakesForTheCornerAndTheEndButNotOnTheOpenStraight) {
    struct Case {
        const char* what;
        DriverPose pose;
        bool race, brake;
    };
    const Case cases[] = {
        {"slow at the start", {0, 5, 0, 2}, true, false},
        {"fast on the open straight", {0, 20, 0, 10}, true, false},
        {"fast just before the corner", {0, 92, 0, 10}, false, true},
        {"slow just before the corner", {0, 92, 0, 3}, true, false},
        {"fast just before the end", {46, 100, 90, 9}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RouteFollower f(lRoute(), {});
        DriverCommand cmd = f.update(c.pose);
        EXPECT_EQ(cmd.race, c.race);
        EXPECT_EQ(cmd.brake, c.brake);
        EXPECT_FALSE(cmd.reverse);
    }
}

TEST(RouteFollower, BacksOutWhenStuckThenPressesRecoverAfterThreeTries) {
    RouteFollower f(lRoute(), {});
    // Standing against something, aimed a little east of the line: the throttle is held.
    DriverPose p{0, 20, 20, 0.0f, 0.0};
    int backOuts = 0;
    bool recovered = false;
    bool wasReversing = false;
    for (int i = 0; i < 60 * 40 && !recovered; ++i) {
        p.time = i / 60.0;
        DriverCommand c = f.update(p);
        if (c.reverse && !wasReversing) {
            ++backOuts;
            // Backing out with the wheels turned the other way swings the nose to the line.
            EXPECT_EQ(c.steer, 1);
            EXPECT_FALSE(c.race);
        }
        wasReversing = c.reverse;
        recovered = c.recover;
    }
    EXPECT_EQ(backOuts, 2);
    EXPECT_TRUE(recovered);
    EXPECT_EQ(f.recoveries(), 1);
}

TEST(RouteFollower, HeadwayBetweenStopsStartsTheCountOfBackOutsAgain) {
    RouteFollower f(lRoute(), {});
    DriverPose p{0, 10, 0, 0.0f, 0.0};
    double t = 0;
    int recovers = 0;
    // Stuck for up to two back-outs at each place, then 10 m further on: never three
    // in a row at one place, so the recover button is never needed.
    for (int place = 0; place < 5; ++place) {
        p.z = 10.0f + 10.0f * place;
        for (int i = 0; i < 60 * 8; ++i, t += 1.0 / 60.0) {
            p.time = t;
            if (f.update(p).recover)
                ++recovers;
        }
    }
    EXPECT_EQ(recovers, 0);
}
