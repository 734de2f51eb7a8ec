#include <cmath>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/core/Mathf.h"
#include "engine/physics/WheelCollider.h"

using namespace sw;
using sw::test::PhysicsFixture;

namespace {

// A 2 t test vehicle: 2 x 1 x 4 m body, wheels of radius 0.4 m on a 3 m wheelbase and a
// 1.8 m track, front wheels at +z. 20 sub-steps per fixed step.
struct Vehicle : PhysicsFixture {
    static constexpr float kWheelbase = 3.0f;
    static constexpr float kRadius = 0.4f;
    GameObject* car = nullptr;
    RigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right

    void flatGround() { box("ground", {0, -0.5f, 0}, {400, 1, 400}); }

    void build(Vector3 position, Quaternion rotation = {}) {
        car = &scene.createObject("car");
        car->transform().setPositionAndRotation(position, rotation);
        car->addComponent<BoxCollider>(Vector3(2, 1, 4), Vector3(0, 0.5f, 0));
        body = &car->addComponent<RigidBody>();
        body->setMass(2000.0f);
        body->setCenterOfMass({0, 0.2f, 0});
        const Vector3 at[4] = {
            {-0.9f, 0, 1.5f}, {0.9f, 0, 1.5f}, {-0.9f, 0, -1.5f}, {0.9f, 0, -1.5f}};
        for (Vector3 p : at) {
            GameObject& w = scene.createObject("wheel", car);
            w.transform().setLocalPosition(p);
            auto& wc = w.addComponent<WheelCollider>();
            wc.setRadius(kRadius);
            wc.setSuspensionDistance(0.3f);
            wc.setSuspensionSpring({35000, 4500, 0.5f});
            wheels.push_back(&wc);
        }
        wheels[0]->configureVehicleSubsteps(5, 20, 20);
    }
    // Height of the body's origin with the suspension at its target (wheel centre 0.15 m below
    // the wheel object, tyre radius below that).
    static float restHeight() { return 0.15f + kRadius; }

    float forwardSpeed() const {
        return Vector3::Dot(body->velocity(), car->transform().forward());
    }
    void drive(float torque) {
        for (auto* w : wheels)
            w->setMotorTorque(torque);
    }
    void brake(float torque) {
        for (auto* w : wheels)
            w->setBrakeTorque(torque);
    }
    Vector3 rearAxleCentre() const {
        return (wheels[2]->transform().position() + wheels[3]->transform().position()) * 0.5f;
    }
};

// Algebraic circle fit (least squares on x² + z² + a x + b z + c = 0); returns the radius.
float fitCircleRadius(const std::vector<Vector3>& pts, Vector3& centre) {
    double m[3][4] = {};
    for (Vector3 p : pts) {
        double row[3] = {p.x, p.z, 1.0};
        double rhs = -(double(p.x) * p.x + double(p.z) * p.z);
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j)
                m[i][j] += row[i] * row[j];
            m[i][3] += row[i] * rhs;
        }
    }
    for (int i = 0; i < 3; ++i)  // Gauss-Jordan
        for (int k = 0; k < 3; ++k) {
            if (k == i)
                continue;
            double f = m[k][i] / m[i][i];
            for (int j = 0; j < 4; ++j)
                m[k][j] -= f * m[i][j];
        }
    double a = m[0][3] / m[0][0], b = m[1][3] / m[1][1], c = m[2][3] / m[2][2];
    centre = {float(-a / 2), 0, float(-b / 2)};
    return float(std::sqrt(a * a / 4 + b * b / 4 - c));
}

}  // namespace

// Tolerances: wheel surface speed within 3 % of the body speed while driving without wheel
// spin; stopping from about 4 m/s within 4 s.
TEST_F(Vehicle, MotorTorqueAcceleratesWheelsRollWithTheBodyAndBrakesStopIt) {
    flatGround();
    build({0, restHeight(), 0});
    step(50);       // settle
    drive(250.0f);  // 1000 N·m in all: about 0.5 m/s² on 2 t
    float previous = 0.0f;
    for (int s = 1; s <= 8; ++s) {
        step(50);
        float v = forwardSpeed();
        EXPECT_GT(v, previous + 0.3f) << "after " << s << " s";
        previous = v;
        for (auto* w : wheels) {
            float surface = w->rpm() * 2.0f * Mathf::PI / 60.0f * w->radius();
            EXPECT_NEAR(surface, v, 0.03f * v) << "after " << s << " s";
            EXPECT_TRUE(w->isGrounded());
        }
    }
    EXPECT_GT(previous, 3.0f);
    // Straight ahead: no drift sideways.
    EXPECT_NEAR(car->transform().position().x, 0.0f, 0.05f);

    drive(0.0f);
    brake(3000.0f);
    step(200);
    EXPECT_LT(std::fabs(forwardSpeed()), 0.01f);
    for (auto* w : wheels)
        EXPECT_LT(std::fabs(w->rpm()), 1.0f);
}

TEST_F(Vehicle, WheelInTheAirSpinsUpUnderTorque) {
    build({0, 50, 0});
    body->setUseGravity(false);
    wheels[2]->setMotorTorque(100.0f);
    step(5);
    float early = wheels[2]->rpm();
    step(20);
    EXPECT_FALSE(wheels[2]->isGrounded());
    EXPECT_GT(early, 0.0f);
    EXPECT_GT(wheels[2]->rpm(), 3.0f * early);
    EXPECT_EQ(wheels[0]->rpm(), 0.0f);
    // Fully extended in the air.
    Vector3 p;
    Quaternion q;
    wheels[2]->getWorldPose(p, q);
    EXPECT_NEAR(p.y, wheels[2]->transform().position().y - 0.3f, 1e-4f);
}

// Radius of the rear axle's path within 5 % of wheelbase / tan(steer), at about 2 m/s.
TEST_F(Vehicle, LowSpeedSteeringFollowsTheGeometricCircle) {
    flatGround();
    build({0, restHeight(), 0});
    const float steer = 20.0f;
    wheels[0]->setSteerAngle(steer);
    wheels[1]->setSteerAngle(steer);
    std::vector<Vector3> path;
    for (int s = 0; s < 1000; ++s) {
        float v = forwardSpeed();
        for (int i = 2; i < 4; ++i)
            wheels[i]->setMotorTorque(v < 2.0f ? 150.0f : 0.0f);
        step();
        if (s > 300)
            path.push_back(rearAxleCentre());
    }
    Vector3 centre;
    float radius = fitCircleRadius(path, centre);
    float expected = kWheelbase / std::tan(steer * Mathf::Deg2Rad);
    EXPECT_NEAR(radius, expected, 0.05f * expected);
    // Positive steering turns to the right (+x).
    EXPECT_GT(centre.x, 0.0f);
}

// Braked on a 15 degree slope: moves less than 1 cm in 60 s. Released, it rolls away.
TEST_F(Vehicle, BrakedVehicleHoldsOnSlopeAndRollsWhenReleased) {
    Quaternion tilt = Quaternion::AngleAxis(15.0f, Vector3::right());  // nose down the slope
    box("slope", tilt * Vector3(0, -0.5f, 0), {60, 1, 200}, 0.0f, tilt);
    build(tilt * Vector3(0, restHeight(), 0), tilt);
    brake(3000.0f);
    step(100);
    Vector3 start = car->transform().position();
    for (int s = 0; s < 3000; ++s) {
        step();
        ASSERT_LT(Vector3::Distance(car->transform().position(), start), 0.01f) << "step " << s;
    }
    brake(0.0f);
    step(100);
    EXPECT_GT(Vector3::Distance(car->transform().position(), start), 0.5f);
}

// Parked on flat ground with no input: slower than 1 mm/s from 1 s after placing.
TEST_F(Vehicle, ParkedVehicleStaysStill) {
    flatGround();
    build({0, restHeight(), 0});
    step(50);
    Vector3 start = car->transform().position();
    for (int s = 0; s < 1000; ++s) {
        step();
        ASSERT_LT(body->velocity().magnitude(), 0.001f) << "step " << s;
        ASSERT_LT(body->angularVelocity().magnitude(), 0.001f) << "step " << s;
    }
    EXPECT_LT(Vector3::Distance(car->transform().position(), start), 0.002f);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_NEAR(hit.force, 2000.0f * 9.81f / 4.0f, 0.15f * 2000.0f * 9.81f / 4.0f);
    }
}

// The wheels share the weight by their distance from the centre of mass, so a tail-heavy
// vehicle still settles level (within 0.3 degrees) at the springs' target positions.
TEST_F(Vehicle, WeightIsSharedByLeverArmsAndTheBodySettlesLevel) {
    flatGround();
    build({0, restHeight(), 0});
    body->setCenterOfMass({0, 0.2f, -0.75f});
    step(150);
    EXPECT_NEAR(wheels[0]->sprungMass(), 250.0f, 1.0f);
    EXPECT_NEAR(wheels[3]->sprungMass(), 750.0f, 1.0f);
    EXPECT_LT(Vector3::Angle(car->transform().up(), Vector3::up()), 0.3f);
    EXPECT_NEAR(car->transform().position().y, restHeight(), 0.01f);
}

// The shares follow the body through a run: a centre of mass moved forward, a heavier load, the
// rear axle moved back. Each axle carries the part of the weight the lever rule gives it.
TEST_F(Vehicle, WeightSharesFollowTheCentreOfMassTheMassAndTheWheelsPlaces) {
    flatGround();
    build({0, restHeight(), 0});
    step(50);
    const struct {
        const char* what;
        float comZ, mass, rearZ;
    } changes[] = {{"centre of mass forward", 0.75f, 2000, -1.5f},
                   {"twice the mass", 0.75f, 4000, -1.5f},
                   {"rear axle moved back", 0.75f, 4000, -3.0f}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        body->setCenterOfMass({0, 0.2f, c.comZ});
        body->setMass(c.mass);
        for (int i : {2, 3}) {
            Vector3 p = wheels[size_t(i)]->transform().localPosition();
            wheels[size_t(i)]->transform().setLocalPosition({p.x, p.y, c.rearZ});
        }
        step(5);
        const float front = c.mass * (c.comZ - c.rearZ) / (1.5f - c.rearZ) / 2.0f;
        EXPECT_NEAR(wheels[0]->sprungMass(), front, 1.0f);
        EXPECT_NEAR(wheels[3]->sprungMass(), c.mass / 2.0f - front, 1.0f);
    }
}

// Work mode: a vehicle locked on all axes, or made kinematic, stays put under motor torque;
// unlocked it drives again.
TEST_F(Vehicle, LockedOrKinematicVehicleIgnoresMotorTorque) {
    flatGround();
    build({0, restHeight(), 0});
    step(20);
    Vector3 start = car->transform().position();
    drive(400.0f);
    body->setConstraints(RigidbodyConstraints::FreezeAll);
    step(100);
    EXPECT_LT(Vector3::Distance(car->transform().position(), start), 1e-3f);
    body->setConstraints(RigidbodyConstraints::None);
    body->setIsKinematic(true);
    step(100);
    EXPECT_LT(Vector3::Distance(car->transform().position(), start), 1e-3f);
    body->setIsKinematic(false);
    step(100);
    EXPECT_GT(forwardSpeed(), 0.5f);
}

// A driven run over a varied ground (a ramp, a bump to bounce over) with throttle, steering,
// braking and reverse: the solver's per-step bookkeeping must not change where the vehicle
// goes. The reference poses were recorded from the solver before its per-step constants were
// hoisted out of the sub-step loop.
TEST_F(Vehicle, DrivenTrajectoryStaysOnItsReferencePath) {
    flatGround();
    GameObject& ramp = box("ramp", {16, -0.2f, 12}, {10, 1, 10});
    ramp.transform().setRotation(Quaternion::Euler(-6, 0, 0));
    box("bump", {0, 0, 5}, {6, 0.3f, 1});
    build({0, restHeight(), 0});
    step(25);
    struct Phase {
        int steps;
        float torque, steer, brake;
    };
    const Phase phases[] = {{250, 200, 0, 0},  {400, 150, 12, 0}, {150, 0, -20, 4000},
                            {300, -150, 0, 0}, {150, 0, 0, 4000}, {300, 200, -15, 0},
                            {300, 150, 25, 0}};
    std::vector<Vector3> path;
    for (const Phase& p : phases) {
        drive(p.torque);
        brake(p.brake);
        wheels[0]->setSteerAngle(p.steer);
        wheels[1]->setSteerAngle(p.steer);
        step(p.steps);
        path.push_back(car->transform().position());
    }
    const Vector3 reference[] = {{0.000f, 0.554f, 10.348f},  {27.143f, 0.560f, 3.666f},
                                 {26.441f, 0.550f, -1.673f}, {26.032f, 0.552f, 9.270f},
                                 {25.983f, 0.550f, 10.573f}, {35.602f, 0.554f, 1.139f},
                                 {26.439f, 0.560f, -7.763f}};
    ASSERT_EQ(path.size(), std::size(reference));
    for (size_t i = 0; i < path.size(); ++i)
        EXPECT_LT(Vector3::Distance(path[i], reference[i]), 0.03f)
            << "after phase " << i << ": " << path[i].x << ", " << path[i].y << ", " << path[i].z;
}

// A parked vehicle falls asleep and its wheels stop casting rays; moving it while it sleeps
// (a teleport, a recovery) must make them look at the ground again.
TEST_F(Vehicle, SleepingVehicleKeepsItsWheelContactsUntilItIsMoved) {
    flatGround();
    build({0, restHeight(), 0});
    step(200);
    ASSERT_TRUE(body->isSleeping());
    for (auto* w : wheels)
        ASSERT_TRUE(w->isGrounded());
    step(10);
    for (auto* w : wheels) {
        EXPECT_TRUE(w->isGrounded());
        WheelHit hit;
        ASSERT_TRUE(w->getGroundHit(hit));
        EXPECT_NEAR(hit.force, 2000.0f * 9.81f / 4.0f, 0.15f * 2000.0f * 9.81f / 4.0f);
    }
    car->transform().setPosition({0, 20, 0});
    body->sleep();
    step();
    for (auto* w : wheels)
        EXPECT_FALSE(w->isGrounded()) << "a wheel 20 m up still reports the ground";
}

// Braked on a kinematic platform that carries it along x: the tyres hold against the moving
// ground, not the world, so the vehicle rides with the platform (within 5 % of its travel)
// instead of the platform sliding away under it.
TEST_F(Vehicle, BrakedVehicleRidesAMovingPlatform) {
    GameObject& platform = box("platform", {0, -0.5f, 0}, {40, 1, 40});
    auto& rb = platform.addComponent<RigidBody>();
    rb.setIsKinematic(true);
    build({0, restHeight(), 0});
    brake(3000.0f);
    step(50);
    const float speed = 2.0f;  // m/s
    Vector3 start = car->transform().position();
    Vector3 at = platform.transform().position();
    for (int s = 0; s < 150; ++s) {
        at.x += speed * 0.02f;
        platform.transform().setPosition(at);
        step();
    }
    const float travel = speed * 150 * 0.02f;
    EXPECT_NEAR(car->transform().position().x - start.x, travel, 0.05f * travel);
    EXPECT_NEAR(body->velocity().x, speed, 0.05f * speed);
    EXPECT_NEAR(car->transform().position().z, start.z, 0.05f);
}
