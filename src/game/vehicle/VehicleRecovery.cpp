/*
 * Follows the active vehicle through an event and moves it back to clear ground. Each physics step
 * asks hasFallenOff() and, at most once a second, starts Recover(); the key goes through the
 * button instead and has no such limit here. Recover() picks a start point and heading, searches
 * outwards with isClearSpot(), and touches the vehicle only once a spot is found. All of this
 * needs an active terrain with data; without it the checks answer false and Recover() fails.
 */
#include "game/vehicle/VehicleRecovery.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"
#include "engine/terrain/TerrainData.h"
#include "engine/ui/Button.h"
#include "game/core/EventManager.h"

namespace game {

namespace {

// Seconds between two automatic attempts when no clear spot was found.
constexpr float kRetryInterval = 1.0f;
// Metres between the rings of the search, and at most between spots on a ring.
constexpr float kSearchStep = 3.0f;

// Walks from the object up through its parents, so a collider on a nested child still counts as
// part of root. A null object belongs to nothing.
bool isPartOf(const sw::GameObject* object, const sw::GameObject& root) {
    for (const sw::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == &root)
            return true;
    return false;
}

}  // namespace

void VehicleRecovery::onEnable() {
    EventManager::SwitchVehicleControlsEvent.add(*this, &VehicleRecovery::SetVehicle);
}

void VehicleRecovery::onDisable() {
    EventManager::SwitchVehicleControlsEvent.remove(*this, &VehicleRecovery::SetVehicle);
}

void VehicleRecovery::SetVehicle(sw::GameObject* v) {
    vehicle = v;
}

void VehicleRecovery::update() {
    sw::GameObject* b = button.get();
    if (!b || !b->activeInHierarchy() || recoverKey.empty() || !sw::Input::getKeyDown(recoverKey))
        return;
    // The key clicks the button, so it does whatever a finger on the button does.
    if (auto* click = b->getComponent<sw::Button>())
        click->onClick.invoke();
}

void VehicleRecovery::fixedUpdate() {
    if (!hasFallenOff())
        return;
    double now = sw::Time::fixedTime();
    // attempted_ lets the very first attempt run at once, even when the fixed time is still below
    // the retry interval.
    if (attempted_ && now - lastAttempt_ < kRetryInterval)
        return;
    // Noted before the search and whatever its outcome, so a failed search is not repeated in
    // every physics step.
    attempted_ = true;
    lastAttempt_ = now;
    sw::Log::info("recover : ", vehicle.get()->name(), " left the ground");
    Recover();
}

sw::Terrain* VehicleRecovery::terrain() const {
    return sw::Terrain::activeTerrain();
}

bool VehicleRecovery::hasFallenOff() const {
    sw::GameObject* v = vehicle.get();
    sw::Terrain* t = terrain();
    if (!v || !t || !t->terrainData() || !v->activeInHierarchy())
        return false;
    sw::Vector3 p = v->transform().position();
    sw::Vector3 c = t->corner();
    sw::Vector3 size = t->terrainData()->size();
    // Comparisons with NaN are false, so a broken position would pass the tests below as being on
    // the terrain.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return true;
    if (p.x < c.x || p.z < c.z || p.x > c.x + size.x || p.z > c.z + size.z)
        return true;
    return p.y < t->sampleHeight(p) - belowTerrainMargin;
}

bool VehicleRecovery::isClearSpot(float x, float z) const {
    sw::GameObject* v = vehicle.get();
    sw::Terrain* t = terrain();
    if (!v || !t || !t->terrainData())
        return false;
    sw::Vector3 c = t->corner();
    sw::Vector3 size = t->terrainData()->size();
    if (x < c.x + edgeMargin || z < c.z + edgeMargin || x > c.x + size.x - edgeMargin ||
        z > c.z + size.z - edgeMargin)
        return false;
    auto& physics = v->scene().system<sw::PhysicsWorld>();
    // The y of a unit normal is the cosine of the slope: at 10 degrees the limit is about 0.985,
    // and a smaller y means steeper ground.
    const float minUp = std::cos(maxSlope * sw::Mathf::Deg2Rad);
    // Rays start 10 m above the terrain's full height and, being size.y + 20 long, end 10 m below
    // its base.
    const float top = c.y + size.y + 10.0f;
    // A grid of rays a metre apart over the footprint's disc.
    const int n = static_cast<int>(std::ceil(footprintRadius));
    for (int gx = -n; gx <= n; ++gx)
        for (int gz = -n; gz <= n; ++gz) {
            // With a radius of 4.5, n is 5 and the limit 20.25: offset (4, 2) gives 20 and is
            // tested, (4, 3) gives 25 and is skipped.
            if (gx * gx + gz * gz > footprintRadius * footprintRadius)
                continue;
            sw::Vector3 p{x + gx, top, z + gz};
            if (t->sampleNormal(p).y < minUp)
                return false;
            // The first hit that is neither the vehicle nor a trigger decides, which relies on the
            // hits being ordered from the top down. A ray that meets nothing leaves this false and
            // rejects the spot.
            bool reachedGround = false;
            for (const sw::RaycastHit& hit :
                 physics.raycastAll(p, sw::Vector3::down(), size.y + 20.0f)) {
                if (isPartOf(hit.gameObject, *v))
                    continue;  // the vehicle itself, where it lies now
                if (hit.collider && hit.collider->isTrigger()) {
                    if (hit.gameObject && hit.gameObject->compareTag("water"))
                        return false;
                    continue;  // zones and other volumes do not stand in the way
                }
                reachedGround = hit.gameObject && hit.gameObject->compareTag("terrain");
                break;
            }
            if (!reachedGround)
                return false;
        }
    return true;
}

bool VehicleRecovery::Recover() {
    sw::GameObject* v = vehicle.get();
    sw::Terrain* t = terrain();
    if (!v || !t || !t->terrainData()) {
        sw::Log::warning("recover : no vehicle or no terrain");
        return false;
    }
    sw::Transform& tr = v->transform();
    sw::Vector3 from = tr.position();
    sw::Vector3 c = t->corner();
    sw::Vector3 size = t->terrainData()->size();
    // A vehicle off the terrain searches from the nearest point inside it.
    if (!std::isfinite(from.x) || !std::isfinite(from.z))
        from = c + sw::Vector3{size.x * 0.5f, 0, size.z * 0.5f};
    // These are the same limits isClearSpot() uses, so on a terrain wider than both margins the
    // start point is not refused for being near the border.
    from.x = sw::Mathf::Clamp(from.x, c.x + edgeMargin, c.x + size.x - edgeMargin);
    from.z = sw::Mathf::Clamp(from.z, c.z + edgeMargin, c.z + size.z - edgeMargin);

    // Keep the heading the vehicle had on the ground; an upended one takes it from its roof.
    sw::Vector3 heading = tr.forward();
    heading.y = 0;
    // Below 0.3 the nose points more than about 72 degrees up or down, and its flat part says
    // little about direction. Nose up, the roof faces backwards, hence the minus sign; nose down,
    // it faces forwards.
    if (heading.magnitude() < 0.3f) {
        heading = tr.up() * (tr.forward().y > 0 ? -1.0f : 1.0f);
        heading.y = 0;
    }
    float yaw = heading.magnitude() > 1e-3f ? std::atan2(heading.x, heading.z) * sw::Mathf::Rad2Deg
                                            : tr.eulerAngles().y;

    bool found = false;
    sw::Vector3 spot = from;
    // Rings are tried from the inside out, so the spot found lies on the nearest ring that has
    // one. Radius 0 is a single spot, 3 m is raised from 6 to 8 spots, and 6 m has 12.
    for (float r = 0.0f; r <= searchRadius && !found; r += kSearchStep) {
        int n = r == 0.0f ? 1 : std::max(8, static_cast<int>(2.0f * 3.14159265f * r / kSearchStep));
        for (int i = 0; i < n && !found; ++i) {
            float a = 2.0f * 3.14159265f * i / n;
            float x = from.x + std::sin(a) * r, z = from.z + std::cos(a) * r;
            if (isClearSpot(x, z)) {
                spot = {x, 0, z};
                found = true;
            }
        }
    }
    if (!found) {
        sw::Log::warning("recover : no clear spot within ", searchRadius, " m of ", v->name());
        return false;
    }
    spot.y = t->sampleHeight(spot) + lift;
    tr.setPositionAndRotation(spot, sw::Quaternion::Euler(0, yaw, 0));
    if (auto* rb = v->getComponent<sw::RigidBody>()) {
        // Any speed left from the fall would carry on at the new place, and a body still asleep
        // could hang at the lift height instead of settling.
        rb->setVelocity({});
        rb->setAngularVelocity({});
        rb->wakeUp();
    }
    sw::Log::info("recover : ", v->name(), " set down at ", spot);
    return true;
}

}  // namespace game
