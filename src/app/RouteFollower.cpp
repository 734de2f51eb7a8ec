/*
 * Turns each pose into button presses by placing the machine on the route, steering at a point
 * further along and comparing its speed with a planned one. The furthest progress made is kept
 * between calls and limits how far back a pose may be placed, which affects steering and speed
 * alike. Timers for being stuck and for backing out are kept too, so update must be called
 * regularly with a pose time that does not go backwards.
 */
#include "app/RouteFollower.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace app {

namespace {

constexpr float kDeg = 57.2957795f;

// Gives the short way round: heading -170 and target 170 differ by 340, which becomes -20, a small
// left turn.
float wrapDegrees(float a) {
    while (a > 180.0f)
        a -= 360.0f;
    while (a < -180.0f)
        a += 360.0f;
    return a;
}

float bearing(float fromX, float fromZ, float toX, float toZ) {
    // x comes first in atan2 so that 0 is +z and 90 is +x, as in DriverPose::heading.
    return std::atan2(toX - fromX, toZ - fromZ) * kDeg;
}

// Speed (m/s) at which a corner of `turn` degrees is taken.
float cornerSpeed(float turn, float top) {
    if (turn < 12.0f)
        return top;
    // With a top speed of 11, a 45 degree turn gives 5.5 and a 90 degree one is raised to the 3.5
    // floor. The clamp needs `top` to be at least 3.5.
    return std::clamp(top * (1.0f - turn / 90.0f), 3.5f, top);
}

// Seconds of no headway against the throttle before the driver backs out, and how long.
constexpr double kStuckAfter = 3.0;
constexpr double kBackOutFor = 2.5;
// Back-outs without headway before the recover button is pressed.
constexpr int kBackOutsBeforeRecover = 3;

}  // namespace

RouteFollower::RouteFollower(std::vector<game::RoutePoint> route, Tuning tuning)
    : route_(std::move(route)), tuning_(tuning) {
    assert(route_.size() >= 2);
    // Indexed like route_: points (0,0), (3,4), (3,10) give 0, 5, 11.
    cumulative_.push_back(0.0f);
    for (size_t i = 1; i < route_.size(); ++i)
        cumulative_.push_back(cumulative_.back() + std::hypot(route_[i].x - route_[i - 1].x,
                                                              route_[i].z - route_[i - 1].z));
}

void RouteFollower::project(float x, float z, int& segment, float& along) const {
    float best = 1e30f;
    segment = 0;
    along = 0.0f;
    for (size_t i = 0; i + 1 < route_.size(); ++i) {
        const game::RoutePoint& a = route_[i];
        const game::RoutePoint& b = route_[i + 1];
        float len = cumulative_[i + 1] - cumulative_[i];
        // Two equal waypoints make a segment of zero length; t stays 0 instead of dividing by
        // zero.
        float t =
            len > 0.0f ? ((x - a.x) * (b.x - a.x) + (z - a.z) * (b.z - a.z)) / (len * len) : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        float px = a.x + t * (b.x - a.x), pz = a.z + t * (b.z - a.z);
        float d = std::hypot(x - px, z - pz);
        float s = cumulative_[i] + t * len;
        // A route may pass near itself: never fall back far behind the progress made.
        if (s < bestAlong_ - 5.0f)
            continue;
        if (d < best) {
            best = d;
            segment = static_cast<int>(i);
            along = s;
        }
    }
}

game::RoutePoint RouteFollower::pointAt(float along) const {
    if (along <= 0.0f)
        return route_.front();
    for (size_t i = 0; i + 1 < route_.size(); ++i) {
        if (along <= cumulative_[i + 1]) {
            float len = cumulative_[i + 1] - cumulative_[i];
            // With distances 0, 5, 11 at the waypoints, 8 falls in the second segment at t = 0.5.
            float t = len > 0.0f ? (along - cumulative_[i]) / len : 0.0f;
            return {route_[i].x + t * (route_[i + 1].x - route_[i].x),
                    route_[i].z + t * (route_[i + 1].z - route_[i].z)};
        }
    }
    return route_.back();
}

float RouteFollower::distanceToEnd(const DriverPose& pose) const {
    // A straight line, not the length of route left, so it can be short where the route loops back
    // near its end.
    return std::hypot(route_.back().x - pose.x, route_.back().z - pose.z);
}

float RouteFollower::headingError(const DriverPose& pose) const {
    int segment;
    float along;
    project(pose.x, pose.z, segment, along);
    // At 10 m/s with the default tuning the aim lies 5 + 6 = 11 m further along.
    float ahead = along + tuning_.lookahead + pose.speed * 0.6f;
    game::RoutePoint aim = ahead >= cumulative_.back() ? route_.back() : pointAt(ahead);
    return wrapDegrees(bearing(pose.x, pose.z, aim.x, aim.z) - pose.heading);
}

float RouteFollower::plannedSpeed(const DriverPose& pose) const {
    int segment;
    float along;
    project(pose.x, pose.z, segment, along);
    const float a2 = 2.0f * tuning_.brakeDecel;
    float v = tuning_.topSpeed;
    for (size_t k = 1; k + 1 < route_.size(); ++k) {
        float d = cumulative_[k] - along;
        // A corner keeps its limit until 2 m past it, so the machine does not speed up while still
        // turning.
        if (d < -2.0f)
            continue;
        float in = bearing(route_[k - 1].x, route_[k - 1].z, route_[k].x, route_[k].z);
        float out = bearing(route_[k].x, route_[k].z, route_[k + 1].x, route_[k + 1].z);
        float vc = cornerSpeed(std::fabs(wrapDegrees(out - in)), tuning_.topSpeed);
        // The speed from which braking over d metres still reaches vc: for vc 5.5, d 10 and a
        // deceleration of 2.5, sqrt(30.25 + 50) is about 9 m/s.
        v = std::min(v, std::sqrt(vc * vc + a2 * std::max(d, 0.0f)));
    }
    float toEnd = distanceToEnd(pose);
    v = std::min(v, std::sqrt(tuning_.endSpeed * tuning_.endSpeed + a2 * toEnd));
    // Facing well away from the aim point (a recovery, an overshoot): turn slowly first.
    if (std::fabs(headingError(pose)) > 35.0f)
        v = std::min(v, 3.5f);
    return v;
}

DriverCommand RouteFollower::update(const DriverPose& pose) {
    DriverCommand c;
    int segment;
    float along;
    project(pose.x, pose.z, segment, along);
    // Small wobbles do not count as headway; otherwise rocking on the spot would keep clearing the
    // stuck count.
    if (along > bestAlong_ + 3.0f) {
        bestAlong_ = along;
        stuckCount_ = 0;
    }

    if (pose.time < reverseUntil_) {
        c.reverse = true;
        c.steer = reverseSteer_;
        return c;
    }

    float err = headingError(pose);
    if (err > tuning_.steerDeadband)
        c.steer = 1;
    else if (err < -tuning_.steerDeadband)
        c.steer = -1;

    float v = plannedSpeed(pose);
    // Between v and v + 1 neither pedal is held, which stops throttle and brake from alternating
    // around the planned speed.
    if (pose.speed < v)
        c.race = true;
    else if (pose.speed > v + 1.0f)
        c.brake = true;

    if (c.race && pose.speed < 0.4f) {
        if (slowSince_ < 0.0)
            slowSince_ = pose.time;
        if (pose.time - slowSince_ > kStuckAfter) {
            slowSince_ = -1.0;
            // Two back-outs come first and the third detection recovers instead: at the earliest 3
            // * 3 + 2 * 2.5 = 14 s after the machine first stalls.
            if (++stuckCount_ >= kBackOutsBeforeRecover) {
                stuckCount_ = 0;
                ++recoveries_;
                c = DriverCommand{};
                c.recover = true;
                return c;
            }
            // Backing out with the wheels the other way turns the nose towards the aim.
            reverseUntil_ = pose.time + kBackOutFor;
            reverseSteer_ = err >= 0.0f ? -1 : 1;
            c = DriverCommand{};
            c.reverse = true;
            c.steer = reverseSteer_;
        }
    } else {
        // Any frame with movement or without throttle restarts the wait, so only an unbroken stall
        // counts.
        slowSince_ = -1.0;
    }
    return c;
}

}  // namespace app
