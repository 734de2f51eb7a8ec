#include "app/StoneLoader.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "engine/core/Mathf.h"
#include "game/scenes/MachineTuning.h"
#include "game/tools/ExcavatorToolsWorking.h"

namespace app {

namespace {

using T = game::ExcavatorTuning;
using Arm = game::ExcavatorToolsWorking;
constexpr float kDeg = sw::Mathf::Deg2Rad;

// The sweep that scoops a stone: the boom at kSweepBoom and the bucket opened to kSweepBucket,
// the stick comes in from kSweepFrom to kSweepTo. Its teeth then dip under the ground from
// about 7.9 m out to 5.1 m (0.3 m deep at most) and a stone lying there slides over them into
// the bucket's mouth, which faces the machine; coming up at the end the mouth has turned to
// face up. The bucket's pivot stays above the ground, so nothing is dug.
constexpr float kSweepBoom = 36.0f;
constexpr float kSweepBucket = 90.0f;
constexpr float kSweepFrom = 80.0f;
constexpr float kSweepTo = 33.0f;
constexpr float kReachMin = 5.4f, kReachMax = 7.6f;  // stones the sweep takes
constexpr float kSweepEarly = 10.0f;  // degrees of boom still to come down as the sweep begins
// Carried with the boom up, the stick out and the mouth facing up: the bucket's bottom clears
// the truck's walls. Tipped past kTipBucket the stone has dropped; the bucket opens on to the
// sweep's angle on the way back.
constexpr float kCarryStick = 88.0f;
constexpr float kCarryBucket = 0.0f;
constexpr float kTipBucket = 75.0f;
constexpr float kTipSlew = 20.0f;  // degrees off the bed's middle the tip may begin
// Each stone dropped at its own place along the bed (degrees of slew off its middle), so
// they lie side by side rather than on top of each other.
constexpr float kDropAlong[] = {0.0f, -10.0f, 10.0f, -5.0f, 5.0f};
constexpr float kAloft = 2.0f;      // m: a stone this high is still in the bucket
constexpr double kTipGiveUp = 8.0;  // s after which a tip moves on whatever stayed in
// While a stone rides in the bucket its mouth is kept between these (degrees from ahead):
// past about 125 the stone would slide out towards the machine.
constexpr float kLevelLow = 92.0f, kLevelHigh = 106.0f;
// The upper body slews towards the truck only once the stone is up in the carrying pose (a
// swing while the stick and bucket still move can tip it out) with the bucket's pivot this
// high, so the bucket passes over the truck's walls.
constexpr float kClearHeight = 4.0f;
// The loaded slew's joystick deflection: at most this far, and so that the bucket moves at
// most kCarryStep degrees a frame (it is moved once a frame, so at a coarse frame time a
// faster swing jolts the stone), but never below the half-way deflection that moves it.
constexpr float kCarrySlew = 0.85f;
constexpr float kCarryStep = 0.36f;

float wrap(float d) {
    while (d > 180.0f)
        d -= 360.0f;
    while (d <= -180.0f)
        d += 360.0f;
    return d;
}

// Which way (+1, -1, or 0 when it is there) to move a joint towards its target: within one
// and a half frames' turn it is there, because a push or a let-go acts a frame later.
float towards(float error, float step) {
    if (std::fabs(error) <= 1.5f * step)
        return 0.0f;
    return error > 0 ? 1.0f : -1.0f;
}

// Both of a joystick's joints at once: a diagonal push, each at the half-way deflection
// that still moves it (0.7 of its speed).
StickPush both(float x, float y) {
    const float d = (x != 0.0f && y != 0.0f) ? 0.7f : 1.0f;
    return {x * d, y * d};
}

}  // namespace

void StoneLoader::aim(const MachinePoint& p, float& slew, float& reach) {
    const float rho = std::hypot(p.x, p.z);
    const float side = T::boomMount.x;
    const float bearing = std::atan2(p.x, p.z) / kDeg;
    const float off = rho > side ? std::asin(side / rho) / kDeg : 90.0f;
    slew = wrap(bearing - off);
    reach = std::sqrt(std::max(0.0f, rho * rho - side * side));
}

float StoneLoader::mouth(const ArmPose& p) {
    return p.boom + p.stick + p.bucket + T::teethDir - 90.0f;
}

float StoneLoader::pivotHeight(const ArmPose& p) {
    const float a1 = (p.boom + T::boomRest) * kDeg, a2 = (p.boom + p.stick + T::stickRest) * kDeg;
    return T::baseHeight + T::boomMount.y + T::boomLength * std::sin(a1) +
           T::stickLength * std::sin(a2);
}

bool StoneLoader::choose(const ArmView& view) {
    float bedSlew = 0, bedReach = 0;
    aim(view.bed, bedSlew, bedReach);
    bool found = false;
    float best = 0;
    for (const MachinePoint& s : view.stones) {
        if (s.y > 1.0f)
            continue;  // not on the ground (riding in the bucket, or in the bed)
        float slew = 0, reach = 0;
        aim(s, slew, reach);
        if (reach < kReachMin || reach > kReachMax)
            continue;
        // The stone nearest the truck first: the slews are short and the bucket never
        // passes low over the others.
        float away = std::fabs(wrap(slew - bedSlew));
        if (!found || away < best) {
            stoneSlew_ = slew;
            best = away;
            found = true;
        }
    }
    return found;
}

void StoneLoader::enter(Phase p, double now) {
    phase_ = p;
    since_ = now;
}

ArmSticks StoneLoader::update(const ArmView& view) {
    ArmSticks out;
    const ArmPose& now = view.pose;
    const float step = view.step;
    float bedSlew = 0, bedReach = 0;
    aim(view.bed, bedSlew, bedReach);
    const int spots = static_cast<int>(std::size(kDropAlong));
    const float dropSlew = wrap(bedSlew + kDropAlong[tipped_ % spots]);
    const float carry = std::clamp(kCarryStep / std::max(step, 1e-3f), 0.5f, kCarrySlew);

    auto boom = [&](float to) { return towards(to - now.boom, step); };
    auto slew = [&](float to) { return towards(wrap(to - now.slew), step); };
    auto stick = [&](float to) { return towards(to - now.stick, step); };
    auto bucket = [&](float to) { return towards(to - now.bucket, step); };
    const float facing = mouth(now);
    const StickPush rest;

    switch (phase_) {
        case Phase::Pick:
            if (!choose(view))
                return out;  // nothing left in reach
            enter(Phase::Over, view.time);
            [[fallthrough]];
        case Phase::Over:
            // Boom up, then slew over the stone; meanwhile open the bucket and bring the stick
            // out past the stone, so the teeth come down beyond it.
            if (now.boom < Arm::kBoomMax - 5.0f)
                out.left = {0, boom(Arm::kBoomMax)};
            else
                out.left = {slew(stoneSlew_), 0};
            out.right = both(bucket(kSweepBucket), stick(kSweepFrom));
            if (out.left == rest && out.right == rest)
                enter(Phase::Lower, view.time);
            break;
        case Phase::Lower:
            // The sweep may begin while the boom still comes down: its first degrees keep the
            // teeth beyond the stones.
            out.left = {0, boom(kSweepBoom)};
            if (now.boom - kSweepBoom < kSweepEarly)
                out.right = {0, stick(kSweepTo)};
            if (out.left == rest)
                enter(Phase::Sweep, view.time);
            break;
        case Phase::Sweep:
            out.right = {0, stick(kSweepTo)};
            if (out.right == rest)
                enter(Phase::Lift, view.time);
            break;
        case Phase::Lift: {
            // The stick reaches out and the bucket curls together (a diagonal push, which keeps
            // the mouth's facing), the bucket alone while the mouth has turned back past
            // kLevelHigh, the stick alone while it faces forward of kLevelLow: the stone stays
            // in as the arm rises. The boom rises while the mouth is not turned further back
            // than that. Then the slew to the truck.
            float b = bucket(kCarryBucket), st = stick(kCarryStick);
            if (facing > kLevelHigh && b < 0)
                st = 0;
            else if (facing < kLevelLow && st > 0)
                b = 0;
            out.right = both(b, st);
            // The boom is pushed on to its stop, where the joint holds it.
            if (now.boom < Arm::kBoomMax - 0.01f)
                out.left = {0, facing < kLevelHigh + 3.0f ? 1.0f : 0.0f};
            else if (out.right == rest && pivotHeight(now) >= kClearHeight)
                // Slewed gently with a stone on board: a sudden full-speed swing 8 m out would
                // throw it over the bucket's side.
                out.left = {slew(dropSlew) * carry, 0};
            // Over the bed (its middle within kTipSlew) with the bucket up: tip while the slew
            // ends.
            if (out.right == rest && now.boom >= Arm::kBoomMax - 0.01f &&
                std::fabs(wrap(dropSlew - now.slew)) < kTipSlew)
                enter(Phase::Tip, view.time);
            break;
        }
        case Phase::Tip: {
            // Open until the stone has dropped; one that stays wedged in the bucket when it is
            // opened to the sweep's angle comes out with the bucket opened all the way.
            bool aloft = false;
            for (const MachinePoint& p : view.stones)
                aloft = aloft || p.y > kAloft;
            if (aloft && now.bucket >= kSweepBucket - 1.5f * step)
                tipWide_ = true;
            out.left = {slew(dropSlew) * carry, 0};
            out.right = {bucket(tipWide_ ? Arm::kBucketMax : kSweepBucket), 0};
            if ((now.bucket >= kTipBucket && !aloft) || view.time - since_ > kTipGiveUp) {
                ++tipped_;
                tipWide_ = false;
                enter(Phase::Pick, view.time);
            }
            break;
        }
    }
    return out;
}

}  // namespace app
