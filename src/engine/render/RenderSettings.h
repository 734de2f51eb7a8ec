#pragma once
// Scene-wide look: sky gradient, ambient light and distance haze. One per scene (RenderWorld).

#include "engine/core/Color.h"

namespace sw {

struct RenderSettings {
    Color skyZenith = Color::hex(0x5E9BD8);      // sky colour straight up
    Color skyHorizon = Color::hex(0xCFE3F2);     // pale band at the horizon (also the haze colour)
    Color ambientSky = Color::hex(0xA9C4DE);     // light from above on shaded sides
    Color ambientGround = Color::hex(0x8C7A5E);  // warm bounce from the ground on undersides
    float ambientIntensity = 0.4f;               // scales both ambient colours
    bool fog = true;                             // distance haze
    Color fogColor = Color::hex(0xCFE3F2);       // colour far things fade to
    float fogDensity = 0.0045f;                  // per metre (exponential squared falloff)
    float shadowDistance = 90.0f;                // metres from the camera that get sun shadows
    float shadowStrength = 0.75f;                // 1: shadowed sides get no sunlight at all
};

}  // namespace sw
