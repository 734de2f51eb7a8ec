// The physics-free site excavator: driving by tread pivots, the tread textures and wheels,
// the F and Tab keys, and the arm animation stopped by ResetSpeed.

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/input/InputHooks.h"
#include "game/scenes/ExcavatorBuilder.h"
#include "game/tools/ExcavatorScript.h"
#include "game/tools/ResetSpeed.h"
#include "game/tools/SiteExcavatorRounds.h"
#include "game/vehicle/DrivingFixture.h"

using namespace game;
using game::test::DrivingFixture;

namespace {

// Drives the built site excavator through the same script calls the buttons make and through
// simulated keys, then reads back its transform, materials and animator. Button calls such as
// DriveForward set a state that lasts until it is called with false, and the frames run afterwards
// turn that state into motion. SetUp loads the scene and runs one frame before any test reads the
// machine. TearDown shuts the scenes down before removing the hooks, which as a member of this
// fixture die before anything the base fixture holds, and then clears the static input state.
struct SiteExcavator : DrivingFixture {
    sw::InputHooks hooks;
    sw::GameObject* machine = nullptr;
    ExcavatorScript* script = nullptr;

    void SetUp() override {
        DrivingFixture::SetUp();
        engine.addHooks(&hooks);
        load([&](sw::Scene& s) { machine = &ExcavatorBuilder::buildSiteExcavator(s, nullptr); });
        script = machine->getComponent<ExcavatorScript>();
        ASSERT_NE(script, nullptr);
        engine.runFrames(1, 0.02f);
    }
    void TearDown() override {
        engine.scenes().shutdown();
        engine.removeHooks(&hooks);
        sw::Input::reset();
    }
    float heading() const { return machine->transform().eulerAngles().y; }
    sw::Vector3 at() const { return machine->transform().position(); }
};

}  // namespace

TEST_F(SiteExcavator, ForwardPivotsOnBothTreadsAndCarriesTheMachineStraightAhead) {
    script->DriveForward(true);
    engine.runFrames(50, 0.02f);
    // Two opposite pivots of 30 deg/s about treads 2.4 m apart: 0.52 rad/s x 2.4 m.
    EXPECT_NEAR(at().z, 1.2566f, 0.05f);
    EXPECT_NEAR(at().x, 0.0f, 0.05f);
    // The heading is folded into -180 to 180 so that a hair left of straight ahead does not read
    // as nearly a full turn: 359.8 + 180 = 539.8, modulo 360 is 179.8, less 180 is -0.2.
    EXPECT_NEAR(std::fmod(heading() + 180.0f, 360.0f) - 180.0f, 0.0f, 0.5f);
    script->DriveForward(false);
    script->DriveReverse(true);
    engine.runFrames(50, 0.02f);
    EXPECT_NEAR(at().z, 0.0f, 0.05f);
}

TEST_F(SiteExcavator, TurnButtonsPivotOnOneTreadAndForwardWithLeftAdvancesWhileTurningLeft) {
    struct Case {
        bool forward, left, right;
        float turn;  // degrees per second, clockwise from above
        bool advances;
    } cases[] = {{false, true, false, -30, false},
                 {false, false, true, 30, false},
                 {true, true, false, -30, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        // The expected heading and distance are absolute, so each case has to start from the
        // origin facing ahead.
        machine->transform().setPositionAndRotation({}, sw::Quaternion::identity());
        script->DriveForward(c.forward);
        script->LeftTurn(c.left);
        script->RightTurn(c.right);
        engine.runFrames(50, 0.02f);
        // After one second of left turn a heading of 330 becomes 510, then 150, then -30, which
        // matches the signed rate in the table.
        float h = std::fmod(heading() + 180.0f, 360.0f) - 180.0f;
        EXPECT_NEAR(h, c.turn, 0.5f);
        // Pivoting about a tread moves the centre along an arc; with the forward button the
        // machine also gains ground.
        EXPECT_EQ(at().z > 1.2f, c.advances) << at().z;
        script->DriveForward(false);
        script->LeftTurn(false);
        script->RightTurn(false);
    }
}

TEST_F(SiteExcavator, TreadTexturesScrollAlongTheChosenAxesAndTheWheelsSpin) {
    ASSERT_TRUE(script->matL && script->matR);
    // Each tread needs a material of its own, or writing one tread's offset would move the other's
    // as well.
    ASSERT_NE(script->matL, script->matR);
    script->DriveForward(true);
    engine.runFrames(30, 0.02f);
    float t = static_cast<float>(sw::Time::time());
    // The offset follows from the total game time and is not summed per frame: at 0.62 s it would
    // be 0.62 x 0.5 = 0.31. It wraps at 1, a whole texture length.
    EXPECT_NEAR(script->offsetL, std::fmod(t * 0.5f, 1.0f), 1e-4f);
    EXPECT_EQ(script->matL->mainTextureOffset, (sw::Vector2{0, script->offsetL}));  // V only
    // V is still set here, so both components now take the same offset.
    script->U = true;
    engine.runFrames(1, 0.02f);
    EXPECT_EQ(script->matR->mainTextureOffset, (sw::Vector2{script->offsetR, script->offsetR}));
    // With both axes off, the material keeps the last offset written to it; it is not put back to
    // zero.
    script->U = script->V = false;
    sw::Vector2 kept = script->matR->mainTextureOffset;
    engine.runFrames(5, 0.02f);
    EXPECT_EQ(script->matR->mainTextureOffset, kept);
    // Reverse runs the texture the other way.
    script->DriveForward(false);
    script->DriveReverse(true);
    engine.runFrames(1, 0.02f);
    // fmod keeps the sign of its first argument, so the reversed offset lies between -1 and 0, and
    // zero itself is allowed.
    EXPECT_LE(script->offsetL, 0.0f);
    EXPECT_NE(script->WheelFrontLeft.get()->transform().localRotation(),
              sw::Quaternion::Euler(0, 90, 0));
}

TEST_F(SiteExcavator, FTogglesTheDoorAndTabTheTreadDriving) {
    sw::Animator* anim = script->anim.get();
    ASSERT_NE(anim, nullptr);
    sw::Input::pressKey("F");
    engine.runFrames(1, 0.02f);
    EXPECT_TRUE(script->opened);
    EXPECT_TRUE(anim->getBool("DoorOpen"));
    // The release gets a frame of its own so that the next press counts as a new one and toggles
    // the door back.
    sw::Input::releaseKey("F");
    engine.runFrames(1, 0.02f);
    sw::Input::pressKey("F");
    engine.runFrames(1, 0.02f);
    EXPECT_FALSE(script->opened);
    EXPECT_FALSE(anim->getBool("DoorOpen"));

    sw::Input::pressKey("Tab");
    engine.runFrames(1, 0.02f);
    EXPECT_FALSE(script->InDriveMode);
    script->DriveForward(true);
    engine.runFrames(20, 0.02f);
    EXPECT_NEAR(at().z, 0.0f, 1e-4f);  // the treads do not drive
    // Called directly, this flips the same flag as the Tab key, here from off to on.
    script->DriveTogle();
    EXPECT_TRUE(script->InDriveMode);
}

TEST_F(SiteExcavator, TheBoomRisesAtStartAndResetSpeedStopsItWhereItGot) {
    sw::Animator* anim = script->anim.get();
    EXPECT_EQ(anim->getCurrentAnimatorStateInfo(0).name, "BigOpen");
    EXPECT_FLOAT_EQ(anim->getFloat("BigArmSpeed"), 10.0f);
    sw::Transform* boom = machine->transform().find("baseRotate/UpperBody/BoomMount/bigArm");
    // SetUp has already run one frame of the rise, so this is the angle just after the start and
    // the check below measures the gain from there.
    float start = boom->localEulerAngles().z;
    engine.runFrames(100, 0.02f);  // 2 s of the 3 s rise
    float mid = boom->localEulerAngles().z;
    EXPECT_GT(mid, start + 15.0f);
    engine.runFrames(100, 0.02f);  // past the end: the event stopped it
    EXPECT_EQ(anim->getInteger("BigArmPosition"), 1);
    EXPECT_FLOAT_EQ(anim->getFloat("BigArmSpeed"), 0.0f);
    auto* reset = machine->getComponent<ResetSpeed>();
    // The call records the position it is given and zeroes the shovel's own speed, just as the
    // clip's event did for the big arm.
    reset->ShovelPosition(2);
    EXPECT_EQ(anim->getInteger("ShovelPosition"), 2);
    EXPECT_FLOAT_EQ(anim->getFloat("ShovelSpeed"), 0.0f);
}

TEST_F(SiteExcavator, ItsRoundsCloseOnThemselves) {
    machine->addComponent<SiteExcavatorRounds>();
    // Four sides of 8 s ahead, 1.5 s pauses and 3 s turns: 56 s a round.
    for (int round = 1; round <= 3; ++round) {
        // Each side and each turn is followed by a pause: 4 x (8 + 1.5 + 3 + 1.5) = 56 s. The
        // machine is not put back between rounds, so drift adds up and the third round is the
        // strictest check.
        engine.runFrames(56 * 60, 1.0f / 60.0f);
        SCOPED_TRACE(round);
        EXPECT_LT(at().magnitude(), 0.5f) << at();
        // A heading slightly below zero wraps to just under 360, which is why both ends of the
        // range are accepted.
        float h = std::fmod(heading() + 360.0f, 360.0f);
        EXPECT_TRUE(h < 2.0f || h > 358.0f) << h;
    }
}
