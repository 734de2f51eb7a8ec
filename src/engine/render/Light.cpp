/*
 * Hands the light to RenderWorld when enabled and detaches it when disabled or destroyed.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderWorld.h"

namespace sw {

void Light::onEnable() {
    RenderWorld::attach(this, world_);
}
void Light::onDisable() {
    RenderWorld::detach(this, world_);
}
void Light::onDestroy() {
    RenderWorld::detach(this, world_);
}

}  // namespace sw
