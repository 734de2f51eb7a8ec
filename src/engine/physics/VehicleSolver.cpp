#include "engine/physics/VehicleSolver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WheelCollider.h"

namespace sw {

namespace {

// Below this contact speed (m/s) the tyre grips like static friction up to the extremum.
constexpr float kStaticSpeed = 0.5f;
// Rolling resistance: torque = coefficient × load × radius.
constexpr float kRollingResistance = 0.01f;
constexpr int kIterations = 4;

// The body's response to an impulse along one direction at a contact, fixed for the whole fixed
// step (the solver does not turn the body between its sub-steps).
struct Response {
    btVector3 rc;         // lever arm × direction: the angular impulse per unit impulse
    btVector3 lin;        // velocity change per unit impulse
    btVector3 ang;        // angular velocity change per unit impulse
    float k = 0.0f;       // inverse effective mass along the direction at the contact
    bool finite = false;  // lin and ang finite, so that a zero impulse gives exactly zero
};

struct WheelState {
    WheelCollider* wheel = nullptr;
    btVector3 up, contact, normal, forward, side;
    btVector3 r{0, 0, 0};  // contact relative to the centre of mass
    Response alongUp, alongForward, alongSide;
    btVector3 groundVelocity{0, 0, 0};
    btRigidBody* groundBody = nullptr;
    btVector3 groundImpulse{0, 0, 0};  // summed impulse the wheel put on the body
    bool grounded = false;
    float compression = 0.0f;
    float load = 0.0f;
    float inertia = 1.0f;
    float longSlip = 0.0f, latSlip = 0.0f;
    float omega = 0.0f;  // the wheel's spin while the sub-steps run
    // Fixed for the whole step, worked out once instead of once per sub-step.
    float target = 0.0f;  // spring's target compression
    float weight = 0.0f;  // the spring's share of the weight along the suspension
    float spinK = 0.0f;   // radius² / inertia: the spin's share of the rolling response
    // Reciprocals for the passes, whose chain of dependent impulses a division would lengthen:
    // of the inertia, of the rolling response with the spin free and held, of the sideways one.
    float invInertia = 0.0f, invRolling = 0.0f, invHeld = 0.0f, invSide = 0.0f;
    bool movingGround = false;  // ground velocity not exactly zero: subtract it
};

// Tyre impulse limits of one sub-step and the impulses summed so far.
struct Acc {
    float brake = 0, lon = 0, lat = 0;
    float brakeMax = 0, lonMax = 0, latMax = 0;
};

// Working memory reused from step to step.
struct Scratch {
    std::vector<WheelState> st;
    std::vector<Acc> acc;
    std::vector<float> xs, zs;
};

Scratch& scratch() {
    static thread_local Scratch s;
    return s;
}

// Share of the body's mass over each wheel: the weights closest to an even split whose
// moments about the centre of mass balance (in the body's ground plane), so a vehicle settles
// level at the springs' target positions wherever its centre of mass lies. They depend on the
// wheels' places on the body only, so they are worked out again only when those change.
const std::vector<float>& sprungMasses(RigidBody& body, const std::vector<WheelCollider*>& wheels,
                                       Scratch& work) {
    auto& bi = body.internal();
    size_t n = wheels.size();
    float m = body.mass();
    bool same = bi.sprungMass == m && bi.sprungCom == bi.comUsed && bi.sprungWheels.size() == n;
    for (size_t i = 0; i < n && same; ++i)
        same = bi.sprungWheels[i] == wheels[i] &&
               bi.sprungPoses[i] == wheels[i]->transform().versionBelow(body.transform());
    if (same)
        return bi.sprung;
    bi.sprungMass = m;
    bi.sprungCom = bi.comUsed;
    bi.sprungWheels.assign(wheels.begin(), wheels.end());
    bi.sprungPoses.resize(n);
    for (size_t i = 0; i < n; ++i)
        bi.sprungPoses[i] = wheels[i]->transform().versionBelow(body.transform());
    std::vector<float>& w = bi.sprung;
    w.assign(n, n ? m / float(n) : 0.0f);
    if (n < 3)
        return w;
    const Transform& bt = body.transform();
    Vector3 com = body.internal().comUsed;
    std::vector<float>&xs = work.xs, &zs = work.zs;
    xs.resize(n);
    zs.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Vector3 p = bt.inverseTransformPoint(wheels[i]->transform().position()) - com;
        xs[i] = p.x;
        zs[i] = p.z;
    }
    // Minimum change of the even split that zeroes the moments: w += A^T (A A^T)^-1 (-A w0).
    double sxx = 0, sxz = 0, szz = 0, mx = 0, mz = 0;
    for (size_t i = 0; i < n; ++i) {
        sxx += double(xs[i]) * xs[i];
        sxz += double(xs[i]) * zs[i];
        szz += double(zs[i]) * zs[i];
        mx += double(w[i]) * xs[i];
        mz += double(w[i]) * zs[i];
    }
    double det = sxx * szz - sxz * sxz;
    if (std::fabs(det) < 1e-9)
        return w;
    double lx = (-mx * szz + mz * sxz) / det, lz = (-mz * sxx + mx * sxz) / det;
    float total = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        w[i] = std::max(0.0f, w[i] + float(lx * xs[i] + lz * zs[i]));
        total += w[i];
    }
    for (float& v : w)
        v = total > 0.0f ? v * m / total : m / float(n);
    return w;
}

}  // namespace

void VehicleSolver::step(PhysicsWorld& world, RigidBody& body,
                         const std::vector<WheelCollider*>& wheels, float dt) {
    auto& bi = body.internal();
    btRigidBody& rb = *bi.body;
    bool dynamic = !body.isKinematic() && bi.inWorld;

    bool wake = false;
    for (WheelCollider* w : wheels) {
        if (w->motorTorque_ != 0.0f || w->wakeRequest_)
            wake = true;
        w->wakeRequest_ = false;
    }
    if (wake && dynamic)
        rb.activate(true);
    bool simulate = dynamic && rb.isActive();

    // A sleeping body that has not moved since its wheels last looked at the ground keeps what
    // they saw: the rays would hit the same points again. Height edits under it wake it.
    const uint64_t pose = body.transform().version() + 1;  // 0 means "never looked"
    if (dynamic && !simulate) {
        bool unchanged = true;
        for (WheelCollider* w : wheels)
            unchanged = unchanged && w->restPose_ == pose && w->restSteer_ == w->steerAngle_;
        if (unchanged)
            return;
    }

    Scratch& work = scratch();
    const std::vector<float>& sprung = sprungMasses(body, wheels, work);
    Vector3 g = body.useGravity() ? world.gravity() : Vector3{};
    float gMag = g.magnitude();
    btVector3 gDir = gMag > 0 ? toBt(g / gMag) : btVector3(0, -1, 0);

    std::vector<WheelState>& st = work.st;
    st.assign(wheels.size(), WheelState{});
    for (size_t i = 0; i < wheels.size(); ++i) {
        WheelCollider& w = *wheels[i];
        WheelState& s = st[i];
        s.wheel = &w;
        w.sprungMass_ = sprung[i];
        const Transform& t = w.transform();
        Vector3 up = t.up().normalized();
        Vector3 top = t.transformPoint(w.center_);
        float reach = w.suspensionDistance_ + w.radius_;
        RaycastHit h;
        const bool hit = world.rayNearest(top, -up, reach, kAllLayers,
                                          QueryTriggerInteraction::Ignore, &body, h);
        s.up = toBt(up);
        s.inertia = std::max(0.5f * w.mass_ * w.radius_ * w.radius_, 0.01f);
        if (hit) {
            s.grounded = true;
            s.compression = std::max(0.0f, reach - h.distance);
            s.contact = toBt(h.point);
            s.normal = toBt(h.normal);
            w.hit_.collider = h.collider;
            if (h.rigidbody && h.rigidbody->internal().body && !h.rigidbody->isKinematic()) {
                s.groundBody = h.rigidbody->internal().body.get();
                s.groundVelocity = s.groundBody->getVelocityInLocalPoint(
                    s.contact - s.groundBody->getCenterOfMassPosition());
            } else if (h.rigidbody && h.rigidbody->internal().body) {
                s.groundVelocity = h.rigidbody->internal().body->getLinearVelocity();
            }
            Vector3 fwd = Quaternion::AngleAxis(w.steerAngle_, up) * t.forward();
            btVector3 f = toBt(fwd);
            f -= s.normal * f.dot(s.normal);
            s.forward = f.length2() > 1e-12f ? f.normalized() : toBt(t.forward());
            s.side = s.normal.cross(s.forward).normalized();
        }
    }

    auto finish = [&](bool simulated) {
        for (WheelState& s : st) {
            WheelCollider& w = *s.wheel;
            w.grounded_ = s.grounded;
            w.compression_ = s.grounded ? std::min(s.compression, w.suspensionDistance_) : 0.0f;
            if (!simulated && !dynamic && s.grounded) {
                // A kinematic vehicle: the wheels roll with the ground they move over.
                btVector3 v = rb.getVelocityInLocalPoint(s.contact - rb.getCenterOfMassPosition());
                w.omega_ = v.dot(s.forward) / w.radius_;
            } else if (!simulated) {
                w.omega_ = 0.0f;
            }
            w.restPose_ = !simulated && dynamic ? pose : 0;
            w.restSteer_ = w.steerAngle_;
            w.spinAngle_ = std::fmod(w.spinAngle_ + w.omega_ * dt * Mathf::Rad2Deg, 360.0f);
            if (s.grounded) {
                w.hit_.point = fromBt(s.contact);
                w.hit_.normal = fromBt(s.normal);
                w.hit_.forwardDir = fromBt(s.forward);
                w.hit_.sidewaysDir = fromBt(s.side);
                w.hit_.force = simulated ? s.load : w.sprungMass_ * gMag;
                w.hit_.forwardSlip = simulated ? s.longSlip : 0.0f;
                w.hit_.sidewaysSlip = simulated ? s.latSlip : 0.0f;
            } else {
                w.hit_ = WheelHit{};
            }
        }
    };
    if (!simulate) {
        finish(false);
        return;
    }

    const btVector3 com = rb.getCenterOfMassPosition();
    const float invM = rb.getInvMass();
    const btMatrix3x3& invI = rb.getInvInertiaTensorWorld();
    const btVector3 lf = rb.getLinearFactor(), af = rb.getAngularFactor();
    btVector3 v = rb.getLinearVelocity(), av = rb.getAngularVelocity();

    auto response = [&](const btVector3& r, const btVector3& dir) {
        Response out;
        out.rc = r.cross(dir);
        out.lin = dir * invM * lf;
        out.ang = (invI * out.rc) * af;
        out.k = out.lin.dot(dir) + out.ang.dot(out.rc);
        out.finite = std::isfinite(out.lin.x()) && std::isfinite(out.lin.y()) &&
                     std::isfinite(out.lin.z()) && std::isfinite(out.ang.x()) &&
                     std::isfinite(out.ang.y()) && std::isfinite(out.ang.z());
        return out;
    };
    for (WheelState& s : st) {
        WheelCollider& w = *s.wheel;
        s.omega = w.omega_;
        s.invInertia = 1.0f / s.inertia;
        if (!s.grounded)
            continue;
        s.r = s.contact - com;
        s.alongUp = response(s.r, s.up);
        s.alongForward = response(s.r, s.forward);
        s.alongSide = response(s.r, s.side);
        s.target = Mathf::Clamp01(w.spring_.targetPosition) * w.suspensionDistance_;
        s.weight = w.sprungMass_ * gMag * std::max(0.0f, s.up.dot(-gDir));
        s.spinK = w.radius_ * w.radius_ / s.inertia;
        const float rolling = s.alongForward.k + s.spinK;
        s.invRolling = rolling > 0.0f ? 1.0f / rolling : 0.0f;
        s.invHeld = s.alongForward.k > 0.0f ? 1.0f / s.alongForward.k : 0.0f;
        s.invSide = s.alongSide.k > 0.0f ? 1.0f / s.alongSide.k : 0.0f;
        const btVector3& gv = s.groundVelocity;
        s.movingGround = gv.x() != 0.0f || gv.y() != 0.0f || gv.z() != 0.0f ||
                         std::signbit(gv.x()) || std::signbit(gv.y()) || std::signbit(gv.z());
    }
    // Contact point velocity relative to the ground. Subtracting an exactly zero ground
    // velocity would change nothing, so resting ground leaves it out of the chain.
    auto pointVel = [&](const WheelState& s) {
        btVector3 vp = v + av.cross(s.r);
        if (s.movingGround)
            vp = vp - s.groundVelocity;
        return vp;
    };

    float speed = v.length();
    int steps = speed < bi.substepSpeedThreshold ? bi.substepsBelow : bi.substepsAbove;
    steps = std::clamp(steps, 1, 100);
    float h = dt / float(steps);
    const btVector3 gStep = toBt(g) * h * lf;

    std::vector<Acc>& acc = work.acc;
    acc.assign(st.size(), Acc{});
    btVector3 linImpulse(0, 0, 0), angImpulse(0, 0, 0);
    // An impulse of size j along a direction whose response is known. A tyre held at its
    // friction limit applies nothing more in a pass, so nearly half the impulses are zero.
    // Adding zero leaves a velocity as it is, bit for bit, unless a component is zero itself
    // (-0 + +0 is +0); such impulses skip the update, which takes them out of the chain of
    // dependent impulses that the passes are (the processor need not wait for them).
    auto unchangedByZero = [&] {
        return v.x() != 0.0f && v.y() != 0.0f && v.z() != 0.0f && av.x() != 0.0f &&
               av.y() != 0.0f && av.z() != 0.0f;
    };
    auto apply = [&](WheelState& s, const btVector3& dir, const Response& resp, float j) {
        if (j != 0.0f || !resp.finite || !unchangedByZero()) [[likely]] {
            v += resp.lin * j;
            av += resp.ang * j;
        }
        btVector3 impulse = dir * j;
        linImpulse += impulse;
        angImpulse += resp.rc * j;
        s.groundImpulse += impulse;
    };

    for (int step = 0; step < steps; ++step) {
        // Suspension: spring, damper and the share of weight, towards the target position.
        for (WheelState& s : st) {
            if (!s.grounded)
                continue;
            WheelCollider& w = *s.wheel;
            btVector3 vp = pointVel(s);
            float compressionSpeed = -vp.dot(s.up);
            s.compression = std::max(0.0f, s.compression + compressionSpeed * h);
            float force = w.spring_.spring * (s.compression - s.target) +
                          w.spring_.damper * compressionSpeed + s.weight;
            float j = std::max(0.0f, force) * h;
            if (s.compression >= w.suspensionDistance_) {
                // Bottomed out: the stop takes whatever still closes the suspension.
                float k = s.alongUp.k;
                float closing = vp.dot(s.up) + j * k;
                if (closing < 0.0f && k > 0.0f)
                    j += -closing / k;
                s.compression = w.suspensionDistance_;
            }
            apply(s, s.up, s.alongUp, j);
            s.load = j / h;
        }
        // Gravity after the springs, which react to the motion so far, and before the tyres,
        // which must hold against it: a body at rest then stays exactly at rest.
        v += gStep;
        // Tyres: limits from this sub-step's slip, then a few passes of clamped impulses.
        for (size_t i = 0; i < st.size(); ++i) {
            WheelState& s = st[i];
            WheelCollider& w = *s.wheel;
            s.omega += w.motorTorque_ / s.inertia * h;
            Acc& a = acc[i];
            a = Acc{};
            float resist = std::max(0.0f, w.brakeTorque_) + w.dampingRate_ * std::fabs(s.omega);
            if (s.grounded)
                resist += kRollingResistance * s.load * w.radius_;
            a.brakeMax = resist * h;
            if (!s.grounded)
                continue;
            btVector3 vp = pointVel(s);
            float vLong = vp.dot(s.forward), vLat = vp.dot(s.side);
            float slip = s.omega * w.radius_ - vLong;
            bool slow = std::sqrt(vLong * vLong + vLat * vLat) < kStaticSpeed;
            const WheelFrictionCurve& fc = w.forward_;
            const WheelFrictionCurve& sc = w.sideways_;
            a.lonMax = (slow && std::fabs(slip) < fc.extremumSlip ? fc.stiffness * fc.extremumValue
                                                                  : std::fabs(fc.evaluate(slip))) *
                       s.load * h;
            a.latMax = (slow && std::fabs(vLat) < sc.extremumSlip ? sc.stiffness * sc.extremumValue
                                                                  : std::fabs(sc.evaluate(vLat))) *
                       s.load * h;
        }
        for (int it = 0; it < kIterations; ++it) {
            for (size_t i = 0; i < st.size(); ++i) {
                WheelState& s = st[i];
                Acc& a = acc[i];
                // Brake and rolling resistance drive the wheel's spin towards zero.
                if (a.brakeMax > 0.0f) {
                    float want = -s.omega * s.inertia;
                    float next = std::clamp(a.brake + want, -a.brakeMax, a.brakeMax);
                    s.omega += (next - a.brake) * s.invInertia;
                    a.brake = next;
                }
                if (!s.grounded)
                    continue;
                float r = s.wheel->radius_;
                // Rolling direction.
                btVector3 vp = pointVel(s);
                float vLong = vp.dot(s.forward);
                bool held = a.brakeMax > 0.0f && std::fabs(s.omega) < 1e-4f;
                float k = s.alongForward.k + (held ? 0.0f : s.spinK);
                float slip = s.omega * r - vLong;
                if (k > 0.0f) {
                    float dj = slip * (held ? s.invHeld : s.invRolling);
                    float next = std::clamp(a.lon + dj, -a.lonMax, a.lonMax);
                    dj = next - a.lon;
                    a.lon = next;
                    apply(s, s.forward, s.alongForward, dj);
                    if (held) {
                        // The brake takes the reaction while it can; the rest turns the wheel.
                        float want = a.brake + dj * r;
                        float kept = std::clamp(want, -a.brakeMax, a.brakeMax);
                        a.brake = kept;
                        s.omega -= (want - kept) * s.invInertia;
                    } else {
                        s.omega -= dj * r * s.invInertia;
                    }
                }
                // Sideways.
                vp = pointVel(s);
                float vLat = vp.dot(s.side);
                float kl = s.alongSide.k;
                if (kl > 0.0f) {
                    float dj = -vLat * s.invSide;
                    float next = std::clamp(a.lat + dj, -a.latMax, a.latMax);
                    dj = next - a.lat;
                    a.lat = next;
                    apply(s, s.side, s.alongSide, dj);
                }
            }
        }
        for (WheelState& s : st) {
            if (!s.grounded)
                continue;
            btVector3 vp = pointVel(s);
            s.longSlip = s.omega * s.wheel->radius_ - vp.dot(s.forward);
            s.latSlip = vp.dot(s.side);
        }
    }

    // The wheels keep the spin the sub-steps left them with.
    for (WheelState& s : st)
        s.wheel->omega_ = s.omega;

    rb.applyCentralImpulse(linImpulse);
    rb.applyTorqueImpulse(angImpulse);
    for (WheelState& s : st)
        if (s.groundBody) {
            s.groundBody->applyImpulse(-s.groundImpulse,
                                       s.contact - s.groundBody->getCenterOfMassPosition());
            s.groundBody->activate();
        }
    finish(true);
}

}  // namespace sw
