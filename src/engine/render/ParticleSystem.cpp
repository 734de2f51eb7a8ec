/*
 * Simulates particles on the CPU and registers them for drawing. Each update() hands the frame
 * time to simulate(), which moves the living particles, drops the expired ones and then turns the
 * emission rate into whole spawns through emit() and spawnOne(). The enable and disable hooks
 * share world_, so a system leaves the same RenderWorld it joined.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/render/RenderWorld.h"

namespace sw {

void ParticleSystem::awake() {
    // The multiplier spreads neighbouring ids far apart; the set low bit keeps the seed from being
    // zero.
    rng_.seed(static_cast<uint32_t>(instanceId() * 2654435761u) | 1u);
    if (playOnAwake)
        play();
}

void ParticleSystem::play() {
    playing_ = true;
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    emitAccumulator_ = 0.0f;
    if (clearParticles)
        particles_.clear();
}

float ParticleSystem::random01() {
    return static_cast<float>(rng_() - rng_.min()) / static_cast<float>(rng_.max() - rng_.min());
}

void ParticleSystem::spawnOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles)
        return;
    const Transform& t = transform();
    // Direction: a random point within the cone around the local forward axis.
    float cosMax = std::cos(Mathf::Clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad);
    // Uniform in the cosine means uniform over the cap's area: at 15 degrees cz runs from 0.966 to
    // 1.
    float cz = 1.0f - random01() * (1.0f - cosMax);
    float sz = std::sqrt(std::max(0.0f, 1.0f - cz * cz));
    float phi = random01() * 2.0f * Mathf::PI;
    Vector3 localDir{sz * std::cos(phi), sz * std::sin(phi), cz};
    // The square root evens the density over the disc; a plain random radius would crowd the
    // centre.
    float r = emitterRadius * std::sqrt(random01());
    float a = random01() * 2.0f * Mathf::PI;
    Vector3 localOffset{r * std::cos(a), r * std::sin(a), 0.0f};
    Particle p;
    p.position = t.position() + t.rotation() * localOffset;
    p.velocity = (t.rotation() * localDir) * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.age = 0.0f;
    // Drawing divides age by lifetime, so it must stay above zero.
    p.lifetime = std::max(0.01f, startLifetime);
    p.spin = random01() * 2.0f * Mathf::PI;
    particles_.push_back(p);
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i)
        spawnOne();
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f)
        return;
    const Vector3 gravity{0.0f, -9.81f * gravityModifier, 0.0f};
    // Clamped, so strong drag or a long step stops a particle instead of reversing it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + gravity * dt) * keep;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (isEmitting() && emissionRate > 0.0f) {
        emitAccumulator_ += emissionRate * dt;
        // The fraction carries over: at 10 per second and 0.016 s steps, the seventh step reaches
        // 1.12, spawns one and keeps 0.12.
        int n = static_cast<int>(emitAccumulator_);
        emitAccumulator_ -= static_cast<float>(n);
        emit(n);
    }
}

void ParticleSystem::update() {
    simulate(Time::deltaTime());
}

void ParticleSystem::onEnable() {
    RenderWorld::attach(this, world_);
}
void ParticleSystem::onDisable() {
    RenderWorld::detach(this, world_);
}
void ParticleSystem::onDestroy() {
    RenderWorld::detach(this, world_);
}

}  // namespace sw
