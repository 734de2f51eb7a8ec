#pragma once
// The per-scene list of what is drawn: renderers register while enabled, so drawing a frame
// never walks the whole object tree. Reached with scene.system<RenderWorld>().

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneSystem.h"
#include "engine/render/RenderSettings.h"

namespace sw {

class Scene;
class MeshRenderer;
class Light;
class Camera;
class ParticleSystem;
class LineRenderer;
class TerrainRenderer;

class RenderWorld : public SceneSystem {
public:
    explicit RenderWorld(Scene& scene) : scene_(scene) {}

    Scene& scene() const { return scene_; }
    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
    const std::vector<Light*>& lights() const { return lights_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<LineRenderer*>& lineRenderers() const { return lines_; }
    const std::vector<TerrainRenderer*>& terrains() const { return terrains_; }

    // Called by the components from onEnable / onDisable.
    void add(MeshRenderer* r) { addTo(meshRenderers_, r); }
    void remove(MeshRenderer* r) { removeFrom(meshRenderers_, r); }
    void add(Light* l) { addTo(lights_, l); }
    void remove(Light* l) { removeFrom(lights_, l); }
    void add(Camera* c) { addTo(cameras_, c); }
    void remove(Camera* c) { removeFrom(cameras_, c); }
    void add(ParticleSystem* p) { addTo(particles_, p); }
    void remove(ParticleSystem* p) { removeFrom(particles_, p); }
    void add(LineRenderer* l) { addTo(lines_, l); }
    void remove(LineRenderer* l) { removeFrom(lines_, l); }
    void add(TerrainRenderer* t) { addTo(terrains_, t); }
    void remove(TerrainRenderer* t) { removeFrom(terrains_, t); }

    // Registers a component with its scene's world (leaving the one it was in before, if its
    // object moved scene) and remembers where, so it leaves the same world later.
    template <class T>
    static void attach(T* c, RenderWorld*& slot) {
        RenderWorld& w = c->gameObject().scene().template system<RenderWorld>();
        if (slot && slot != &w)
            slot->remove(c);
        slot = &w;
        w.add(c);
    }
    template <class T>
    static void detach(T* c, RenderWorld*& slot) {
        if (slot)
            slot->remove(c);
        slot = nullptr;
    }

private:
    template <class T>
    static void addTo(std::vector<T*>& v, T* x) {
        if (std::find(v.begin(), v.end(), x) == v.end())
            v.push_back(x);
    }
    template <class T>
    static void removeFrom(std::vector<T*>& v, T* x) {
        v.erase(std::remove(v.begin(), v.end(), x), v.end());
    }

    Scene& scene_;
    RenderSettings settings_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<Light*> lights_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particles_;
    std::vector<LineRenderer*> lines_;
    std::vector<TerrainRenderer*> terrains_;
};

}  // namespace sw
