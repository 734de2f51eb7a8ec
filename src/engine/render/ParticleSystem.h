#pragma once
// CPU particles drawn as camera-facing billboards (exhaust smoke, pouring sand). Particles live
// in world space, so smoke stays behind a moving vehicle. The emitter shoots particles along its
// object's forward (+z) within a cone.

#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector.h"
#include "engine/render/Material.h"

namespace sw {

class RenderWorld;

struct Particle {
    Vector3 position;  // world metres
    Vector3 velocity;  // metres per second
    Color color;       // start colour; alpha fades over the lifetime
    float size;        // start size in metres
    float age;         // seconds since birth
    float lifetime;    // seconds it lives
    float spin;        // billboard rotation, radians
};

class ParticleSystem : public Component {
public:
    // Emission and particle start values (read when a particle is born).
    float startSpeed = 5.0f;            // metres per second along the emission direction
    Color startColor = Color::white();  // colour with opacity
    float startSize = 1.0f;             // metres
    float startLifetime = 5.0f;         // seconds
    float emissionRate = 10.0f;         // particles per second while playing and emission is on
    bool emissionEnabled = true;        // the emission module; off keeps existing particles alive
    bool playOnAwake = true;
    int maxParticles = 1000;
    // Shape and motion.
    float coneAngle = 15.0f;        // degrees of spread around the forward direction
    float emitterRadius = 0.05f;    // particles start within this radius of the emitter
    float gravityModifier = 0.0f;   // 1: falls with gravity (sand); negative rises
    float drag = 0.0f;              // fraction of speed lost per second
    float sizeOverLifetime = 1.0f;  // size multiplier reached at the end of life (smoke grows)
    float endAlpha = 0.0f;          // opacity multiplier at the end of life (fade out)
    MaterialPtr material;  // sprite texture and blend; null: the default soft sprite, blended

    void play();
    // Stops emitting; existing particles live out their lifetime unless cleared.
    void stop(bool clearParticles = false);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    void clear() { particles_.clear(); }
    // Emits `count` particles at once (even while stopped).
    void emit(int count);
    // Advances the simulation by dt seconds (update() calls it with the frame's delta time).
    void simulate(float dt);

    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    void awake() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void spawnOne();
    float random01();

    std::vector<Particle> particles_;
    bool playing_ = false;
    float emitAccumulator_ = 0.0f;
    // Its own generator: particle looks must not change the game's seeded random sequence.
    std::minstd_rand rng_{12345u};
    RenderWorld* world_ = nullptr;
};

}  // namespace sw
