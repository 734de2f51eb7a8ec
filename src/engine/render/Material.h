#pragma once
// Surface description shared by renderers. Scripts that change a renderer's look ask the
// renderer for material(), which gives that renderer its own copy first, so other objects using
// the same shared material are not affected.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"
#include "engine/render/Texture2D.h"

namespace sw {

enum class BlendMode {
    Opaque,       // depth-tested and written
    Transparent,  // alpha blended, drawn after opaque surfaces, far to near
    Additive,     // added onto what is behind (light beams, glows)
};

class Material {
public:
    Material() = default;
    explicit Material(Color c, std::string name = {}) : name(std::move(name)), color(c) {}

    std::string name;
    Color color = Color::white();           // multiplies the texture; alpha is the opacity
    TexturePtr mainTexture;                 // null: plain colour
    Vector2 mainTextureOffset{0.0f, 0.0f};  // added to the uvs (scrolling water, tracks)
    Vector2 mainTextureScale{1.0f, 1.0f};   // uv tiling
    Color emission = Color::black();        // light of its own, added after shading
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;        // colour and texture only (sky props, markers)
    bool doubleSided = false;  // no back-face culling
    float specular = 0.15f;    // strength of the sun's highlight (paint shines, ground does not)

    bool transparent() const { return blend != BlendMode::Opaque; }
    // Texture offsets by shader property name. The surface shader has one texture, "_MainTex";
    // other names are not found (false).
    bool setTextureOffset(std::string_view property, Vector2 offset) {
        if (property != "_MainTex")
            return false;
        mainTextureOffset = offset;
        return true;
    }
    void setTransparent(bool on) { blend = on ? BlendMode::Transparent : BlendMode::Opaque; }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace sw
