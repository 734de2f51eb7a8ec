// The stone loader's decisions: where it aims the arm, and its whole program played on an
// ideal arm (each joint moving at its joystick's speed, as the arm component moves it): the
// mouth of a loaded bucket kept facing up, the swing to the truck only in the carrying pose
// high over the walls, each stone dropped at its own place along the bed.

#include "app/StoneLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "game/tools/ExcavatorToolsWorking.h"

using app::ArmPose;
using app::ArmSticks;
using app::ArmView;
using app::MachinePoint;
using app::StoneLoader;
using Arm = game::ExcavatorToolsWorking;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeed = 25.0f;  // degrees a second at full deflection

// The point `reach` m out along the arm's line (0.35 m right of the slewing centre) with the
// upper body slewed `slew` degrees clockwise from ahead.
MachinePoint along(float slew, float reach, float y = 0.225f) {
    const float r = slew * sw::Mathf::Deg2Rad, side = 0.35f;
    return {side * std::cos(r) + reach * std::sin(r), y, -side * std::sin(r) + reach * std::cos(r)};
}

// Moves the joints as the arm component does: an axis counts from 0.5 on, clamped ranges.
void move(ArmPose& p, const ArmSticks& s) {
    const auto banded = Arm::banded;
    p.slew += banded(s.left.x) * kSpeed * kDt;
    p.boom = std::clamp(p.boom + banded(s.left.y) * kSpeed * kDt, 0.0f, Arm::kBoomMax);
    p.stick = std::clamp(p.stick + banded(s.right.y) * kSpeed * kDt, 0.0f, Arm::kStickMax);
    p.bucket = std::clamp(p.bucket + banded(s.right.x) * kSpeed * kDt, 0.0f, Arm::kBucketMax);
}

}  // namespace

TEST(StoneLoader, AimsTheArmsLineOverAPoint) {
    struct Case {
        const char* what;
        float slew, reach;
    };
    const Case cases[] = {{"ahead", 0.0f, 6.5f},
                          {"to the left", -56.0f, 6.5f},
                          {"to the right", 30.0f, 8.0f},
                          {"behind on the left", -120.0f, 5.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float slew = 0, reach = 0;
        StoneLoader::aim(along(c.slew, c.reach), slew, reach);
        EXPECT_NEAR(slew, c.slew, 0.01f);
        EXPECT_NEAR(reach, c.reach, 0.01f);
    }
}

TEST(StoneLoader, NothingInReachMovesNothing) {
    StoneLoader loader;
    ArmView view;
    view.pose = {50, 70, 30, 0};
    view.bed = along(-92.0f, 8.0f, 1.35f);
    view.stones = {along(0.0f, 3.0f), along(-30.0f, 10.0f), along(10.0f, 6.5f, 1.6f)};
    view.step = kSpeed * kDt;
    ArmSticks s = loader.update(view);
    EXPECT_EQ(s.left, app::StickPush{});
    EXPECT_EQ(s.right, app::StickPush{});
    EXPECT_EQ(loader.phase(), StoneLoader::Phase::Pick);
}

TEST(StoneLoader, LoadsEachStoneWithItsMouthUpAndSwingsOnlyHighOverTheTruck) {
    // Level 7's yard: five stones between ahead and the truck on the left.
    const float slews[] = {0.0f, -14.0f, -28.0f, -42.0f, -56.0f};
    std::vector<float> left(std::begin(slews), std::end(slews));
    StoneLoader loader;
    ArmView view;
    view.pose = {50, 70, 30, 0};
    view.bed = along(-92.0f, 8.0f, 1.35f);
    view.step = kSpeed * kDt;
    std::vector<float> drops, picked;
    StoneLoader::Phase was = loader.phase();
    float liftSlew = 0;
    for (int frame = 0; frame < 120 * 60 && !left.empty(); ++frame) {
        view.time = frame * kDt;
        view.stones.clear();
        for (float s : left)
            view.stones.push_back(along(s, 6.5f));
        const ArmPose before = view.pose;
        ArmSticks sticks = loader.update(view);
        const StoneLoader::Phase now = loader.phase();
        if (now == StoneLoader::Phase::Lift && was != now) {
            liftSlew = view.pose.slew;
            picked.push_back(liftSlew);
        }
        if (now == StoneLoader::Phase::Lift || now == StoneLoader::Phase::Tip) {
            // A stone on board: its mouth faces within some 20 degrees of straight up until
            // the tip, and it swings towards the truck only high enough to clear its walls,
            if (now == StoneLoader::Phase::Lift) {
                EXPECT_NEAR(StoneLoader::mouth(view.pose), 99.0f, 18.0f) << "frame " << frame;
            }
            // ...in the carrying pose, with the stick and bucket at rest until the tip.
            if (sticks.left.x != 0.0f) {
                EXPECT_GE(StoneLoader::pivotHeight(view.pose), 4.0f) << "frame " << frame;
                if (now == StoneLoader::Phase::Lift) {
                    EXPECT_EQ(sticks.right, app::StickPush{}) << "frame " << frame;
                }
                EXPECT_LT(std::fabs(sticks.left.x), 1.0f) << "a gentle swing";
            }
        }
        if (was == StoneLoader::Phase::Tip && now == StoneLoader::Phase::Pick) {
            // Dropped: the stone is in the bed.
            drops.push_back(before.slew);
            auto it = std::min_element(left.begin(), left.end(), [&](float a, float b) {
                return std::fabs(a - liftSlew) < std::fabs(b - liftSlew);
            });
            left.erase(it);
        }
        was = now;
        move(view.pose, sticks);
    }
    EXPECT_TRUE(left.empty());
    ASSERT_EQ(drops.size(), 5u);
    EXPECT_EQ(loader.tipped(), 5);
    // Nearest the truck first.
    ASSERT_EQ(picked.size(), 5u);
    for (size_t i = 0; i < picked.size(); ++i)
        EXPECT_NEAR(picked[i], slews[4 - i], 1.0f);
    // Dropped over the bed (within its 2.7 m either side of the middle, 18 degrees at 8.4 m
    // out), each at its own place.
    for (float d : drops)
        EXPECT_NEAR(d, -92.0f, 18.0f);
    std::vector<float> sorted = drops;
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GT(sorted[i] - sorted[i - 1], 3.0f);
}
