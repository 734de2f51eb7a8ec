#pragma once
// Decides the excavator's arm joysticks for loading loose stones into a waiting truck, from
// what a player sees: the arm's joint angles, where the stones lie and where the truck's bed
// is. One stone at a time: slew over it with the boom raised, lower the opened bucket beyond
// it, sweep the bucket in under it with the stick, lift it with the bucket's mouth kept
// facing up, slew over the bed and tip the bucket. It reads a
// view of the scene and gives joystick arrows to hold; it changes nothing itself.

#include <string>
#include <vector>

namespace app {

// The arm's joints in degrees: boom, stick and bucket as their joints report them, the slew
// clockwise from the machine's ahead in (-180, 180].
struct ArmPose {
    float boom = 0, stick = 0, bucket = 0, slew = 0;
};

// A point in the machine's frame: x to its right, z ahead of its slewing centre, y above the
// ground it stands on (m).
struct MachinePoint {
    float x = 0, y = 0, z = 0;
};

struct ArmView {
    ArmPose pose;
    std::vector<MachinePoint> stones;  // loose stones not yet counted
    MachinePoint bed;                  // the middle of the truck's bed floor
    double time = 0;                   // game seconds
    float step = 0;                    // degrees a joint turns in one frame at full deflection
};

// How far to push each tool joystick this frame: x to the right, y up, each -1..1 (0, 0:
// let go). Pushed onto one arrow (a single axis at 1) a joint moves at full speed; from 0.5
// on an axis moves its joint at that fraction of its speed, so a diagonal push moves both of
// a joystick's joints at once.
struct StickPush {
    float x = 0, y = 0;
    bool operator==(const StickPush&) const = default;
};
struct ArmSticks {
    StickPush left;   // x: slew, y: boom
    StickPush right;  // x: bucket, y: stick
};

class StoneLoader {
public:
    enum class Phase { Pick, Over, Lower, Sweep, Lift, Tip };

    ArmSticks update(const ArmView& view);
    Phase phase() const { return phase_; }
    int tipped() const { return tipped_; }

    // The slew (degrees, clockwise from ahead) that puts the arm's line over a point, and the
    // distance along that line from the slewing axis to it.
    static void aim(const MachinePoint& p, float& slew, float& reach);
    // Height of the bucket's pivot above the ground for a pose (m).
    static float pivotHeight(const ArmPose& p);
    // Where the bucket's mouth faces for a pose (degrees from ahead, 90 up).
    static float mouth(const ArmPose& p);

private:
    bool choose(const ArmView& view);
    void enter(Phase p, double now);

    Phase phase_ = Phase::Pick;
    double since_ = 0;      // game time the phase began
    float stoneSlew_ = 0;   // the slew over the chosen stone
    bool tipWide_ = false;  // tipping: a stone stayed in, the bucket opens all the way
    int tipped_ = 0;
};

}  // namespace app
