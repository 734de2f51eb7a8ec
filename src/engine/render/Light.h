#pragma once
// A light: the directional sun (shines along its object's forward, casts soft shadows) or a
// point light with colour, intensity and range (lamps).

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace sw {

class RenderWorld;

enum class LightType { Directional, Point };

class Light : public Component {
public:
    Light() = default;
    explicit Light(LightType t) : type(t) {}

    LightType type = LightType::Point;
    Color color = Color::white();
    float intensity = 1.0f;  // sun: 1 is full midday light; lamps: 1 is a dim glow, 8 very bright
    float range = 10.0f;     // point lights: metres at which the light has faded out
    bool shadows = true;     // directional light only: casts sun shadows

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    RenderWorld* world_ = nullptr;
};

}  // namespace sw
