#pragma once
// Draws a shared Mesh with a Material at its object's transform.

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace sw {

class RenderWorld;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshPtr mesh, MaterialPtr material)
        : mesh(std::move(mesh)), sharedMaterial_(std::move(material)) {}

    MeshPtr mesh;                // shared between renderers; null draws nothing
    bool castShadows = true;     // drawn into the sun's shadow map
    bool receiveShadows = true;  // darkened where the sun's shadow falls

    // This renderer's own material: the first call copies the shared one, so a script's changes
    // touch only this object.
    Material& material();
    const MaterialPtr& sharedMaterial() const { return sharedMaterial_; }
    void setSharedMaterial(MaterialPtr m);
    // What is drawn: the own copy if one was made, else the shared material.
    const Material* drawnMaterial() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    MaterialPtr sharedMaterial_;
    MaterialPtr instance_;          // the own copy, once material() was called
    RenderWorld* world_ = nullptr;  // where this renderer is registered while enabled
};

}  // namespace sw
