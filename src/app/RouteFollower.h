#pragma once
// Decides a driver's pedals and steering from the machine's pose along a route of waypoints:
// it steers at a point a little ahead on the route, slows before the route's corners and its
// end so the machine can take them, and backs out when the machine stops moving against
// the throttle. It reads a pose and gives button presses; it changes nothing itself.

#include <vector>

#include "game/scenes/LevelRoutes.h"

namespace app {

struct DriverPose {
    float x = 0, z = 0;  // world position (m)
    float heading = 0;   // degrees, 0 north (+z), 90 east (+x)
    float speed = 0;     // m/s, magnitude
    double time = 0;     // game seconds
};

// What the on-screen controls are to hold this frame.
struct DriverCommand {
    int steer = 0;         // -1 left, 0 none, 1 right
    bool race = false;     // the throttle pedal
    bool brake = false;    // the brake pedal
    bool reverse = false;  // the reverse pedal
    bool recover = false;  // click the recover button (a last resort when stuck)
};

class RouteFollower {
public:
    struct Tuning {
        float topSpeed = 11.0f;      // m/s on a straight
        float endSpeed = 3.0f;       // m/s at the route's last point
        float brakeDecel = 2.5f;     // m/s^2 the speed plan assumes when slowing
        float steerDeadband = 3.0f;  // degrees of heading error held without steering
        float lookahead = 5.0f;      // m, at a standstill; grows with speed
    };

    RouteFollower(std::vector<game::RoutePoint> route, Tuning tuning);

    DriverCommand update(const DriverPose& pose);

    // Distance (m) from the pose to the route's last point.
    float distanceToEnd(const DriverPose& pose) const;
    // The speed the plan allows at the pose (m/s), before any stuck handling.
    float plannedSpeed(const DriverPose& pose) const;
    // Signed heading error (degrees, positive: the aim point lies to the right).
    float headingError(const DriverPose& pose) const;
    int recoveries() const { return recoveries_; }

private:
    // Nearest point's segment index and distance along the route from its start.
    void project(float x, float z, int& segment, float& along) const;
    // The route point at a distance along the route (clamped to its ends).
    game::RoutePoint pointAt(float along) const;

    std::vector<game::RoutePoint> route_;
    std::vector<float> cumulative_;  // distance along the route at each waypoint
    Tuning tuning_;
    double slowSince_ = -1.0;     // game time the machine stopped moving against the throttle
    double reverseUntil_ = -1.0;  // backing out until this game time
    int reverseSteer_ = 0;
    int stuckCount_ = 0;  // back-outs since the machine last made headway
    int recoveries_ = 0;
    float bestAlong_ = 0.0f;  // furthest progress along the route so far
};

}  // namespace app
