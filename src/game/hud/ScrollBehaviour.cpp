/*
 * Advances the offset before looking at the renderer, so a surface shown again appears where
 * uninterrupted scrolling would have brought it.
 */
#include "game/hud/ScrollBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"

namespace game {

void ScrollBehaviour::lateUpdate() {
    uvOffset += uvAnimationRate * sw::Time::deltaTime();
    auto* r = gameObject().getComponent<sw::MeshRenderer>();
    if (!r || !r->enabled())
        return;
    // A mesh renderer draws one material: any other index names nothing.
    if (materialIndex != 0 || !r->material().setTextureOffset(textureName, uvOffset)) {
        // The same failure would recur every frame, so each component reports it only once.
        if (!warned_)
            sw::Log::warning("ScrollBehaviour on ", gameObject().name(), ": no material ",
                             materialIndex, " with a texture \"", textureName, "\"");
        warned_ = true;
    }
}

}  // namespace game
