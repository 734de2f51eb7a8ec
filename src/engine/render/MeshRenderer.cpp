/*
 * Picks the material to draw with, shared or private, and attaches the renderer to RenderWorld
 * while it is enabled.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderWorld.h"

namespace sw {

Material& MeshRenderer::material() {
    // Without a shared material, the private one starts from defaults.
    if (!instance_)
        instance_ = sharedMaterial_ ? std::make_shared<Material>(*sharedMaterial_)
                                    : std::make_shared<Material>();
    return *instance_;
}

void MeshRenderer::setSharedMaterial(MaterialPtr m) {
    sharedMaterial_ = std::move(m);
    // Discards changes made through material(); references it returned earlier must not be used.
    instance_.reset();
}

// Null when neither material is set.
const Material* MeshRenderer::drawnMaterial() const {
    return instance_ ? instance_.get() : sharedMaterial_.get();
}

void MeshRenderer::onEnable() {
    RenderWorld::attach(this, world_);
}
void MeshRenderer::onDisable() {
    RenderWorld::detach(this, world_);
}
void MeshRenderer::onDestroy() {
    RenderWorld::detach(this, world_);
}

}  // namespace sw
