#pragma once
// A bundle of light beams between two objects (a floodlight and the ground it lights): NumRays
// beams appear one by one over TimeToSpawnAll seconds, each a copy of RayTemplate handed this
// script's settings, and live as long as the scene.

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Vector.h"

namespace game {

class RayBehavior;

class LightBeamsControlScript : public sw::Component {
public:
    sw::Ref<sw::GameObject> SourceObject;     // where the beams begin
    sw::Ref<sw::GameObject> TargetObject;     // where they end
    sw::Prefab RayTemplate;                   // one beam: a line with a RayBehavior and its fade
    sw::Color RayColor = sw::Color::white();  // colour of both ends of every beam
    sw::Vector3 PositionRange;                // half-extent of each beam's random offset
    float RadiusA = 1.0f;                     // offset scale at the beginning
    float RadiusB = 1.0f;                     // offset scale at the end
    float WidthA = 0.1f;                      // line width at the beginning
    float WidthB = 0.1f;                      // line width at the end
    float FadeSpeed = 1.0f;                   // playback speed of the beams' fade
    int NumRays = 10;                         // number of beams
    int Spawned = 0;                          // beams created so far
    float TimeToSpawnAll = 3.0f;              // seconds over which the beams appear
    float spawnInterval = 1.0f;               // seconds between two beams (set at start)
    float currentCountdown = 0.0f;            // seconds until the next beam
    std::vector<sw::Ref<RayBehavior>> rays;   // the created beams

    void start() override;
    void update() override;

    // Creates the next beam while fewer than NumRays exist, and restarts the countdown.
    void SpawnRay();
    // Hands a beam this script's settings and gives it a fresh offset.
    void setRayValues(RayBehavior& ray);
};

}  // namespace game
