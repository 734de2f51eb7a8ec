#pragma once
// The eight paint skins made in code, and the two shared body materials they go on: skins 0..3
// paint the dump truck, 4..7 the excavator. The materials live for the program run, so a paint
// put on in the shop is what the machines wear in every later scene. Each paint is a tileable
// one-metre pattern (the machines' box faces tile their texture once per metre).

#include <array>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace game {

class SkinPaints {
public:
    // Paint texture of skin i (0..7), drawn once and shared.
    static const sw::TexturePtr& texture(int skin);
    // The four paints of the truck (skins 0..3) and of the excavator (skins 4..7).
    static std::array<sw::TexturePtr, 4> truckTextures();
    static std::array<sw::TexturePtr, 4> excavatorTextures();
    // Shared body material of each machine: white, so the texture shows its own colours.
    static const sw::MaterialPtr& truckMaterial();
    static const sw::MaterialPtr& excavatorMaterial();
    // Name of skin i as the shop shows it.
    static const char* name(int skin);
    // The paint's main colour (the shop's swatch border and tests).
    static sw::Color baseColour(int skin);
};

}  // namespace game
