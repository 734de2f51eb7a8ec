/*
 * Spawns light beams one at a time and configures each through its RayBehavior. The first appears
 * in start; update then counts down spawnInterval and asks for the next until Spawned reaches
 * NumRays.
 */
#include "game/vehicle/LightBeamsControlScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/vehicle/RayBehavior.h"

namespace game {

void LightBeamsControlScript::start() {
    // With the defaults, 3 seconds over 10 beams gives 0.3, so the last beam comes after about 2.7
    // seconds because the first needs no wait.
    spawnInterval = NumRays > 0 ? TimeToSpawnAll / static_cast<float>(NumRays) : 0.0f;
    rays.assign(static_cast<size_t>(std::max(NumRays, 0)), nullptr);
    SpawnRay();
}

void LightBeamsControlScript::update() {
    if (Spawned >= NumRays)
        return;
    if (currentCountdown <= 0.0f)
        SpawnRay();
    currentCountdown -= sw::Time::deltaTime();
}

void LightBeamsControlScript::SpawnRay() {
    if (Spawned < NumRays) {
        if (!RayTemplate) {
            sw::Log::warning("LightBeamsControlScript: no beam template on ", gameObject().name());
        } else {
            sw::GameObject& beam = gameObject().scene().instantiate(
                RayTemplate, transform().position(), sw::Quaternion::identity(), &transform());
            if (RayBehavior* ray = beam.getComponent<RayBehavior>()) {
                rays[static_cast<size_t>(Spawned)] = ray;
                setRayValues(*ray);
            } else {
                sw::Log::warning("LightBeamsControlScript: the beam template has no RayBehavior");
            }
        }
    }
    // Counted even when the template or its RayBehavior is missing, so a failed slot stays null
    // and the warnings end after NumRays attempts.
    Spawned += 1;
    currentCountdown = spawnInterval;
}

void LightBeamsControlScript::setRayValues(RayBehavior& ray) {
    ray.PositionRange = PositionRange;
    ray.BeginLocation = SourceObject;
    ray.EndLocation = TargetObject;
    ray.BeginColor = RayColor;
    ray.EndColor = RayColor;
    ray.WidthA = WidthA;
    ray.WidthB = WidthB;
    ray.RadiusA = RadiusA;
    ray.RadiusB = RadiusB;
    ray.FadeSpeed = FadeSpeed;
    // Must come after PositionRange is assigned, because the new offset is drawn from it.
    ray.ResetRay();
}

}  // namespace game
