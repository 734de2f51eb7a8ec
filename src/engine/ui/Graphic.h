#pragma once
// Base of the visible UI elements (Image, Text). A graphic draws itself into the frame's
// UiDrawList in its RectTransform's rectangle and, when raycastTarget is set, takes pointer
// events for its object (see EventSystem).

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/Affine2.h"
#include "engine/ui/Rect.h"

namespace sw {

class RectTransform;

// What a graphic needs to draw itself.
struct UiBuildContext {
    UiDrawList* list = nullptr;
    float canvasScale = 1.0f;  // screen pixels per canvas unit
    float alpha = 1.0f;        // product of the enclosing canvas groups' alphas
    float screenHeight = 720;  // to turn y-up screen pixels into the draw list's y-down
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    void awake() override;
    RectTransform& rectTransform() const;

    // Colour multiplier set by a controlling Button (pressed and disabled looks).
    void setTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    // color x tint x alpha of the context, as packed vertex colour.
    uint32_t vertexColor(const UiBuildContext& ctx) const;

    // Appends this graphic's triangles.
    virtual void populate(const UiBuildContext& ctx) = 0;

protected:
    // Appends a quad given in local units (corners top-left, top-right, bottom-right,
    // bottom-left) and its texture coordinates (same order, (0,0) top-left of the texture).
    static void addLocalQuad(const UiBuildContext& ctx, const Affine2& toScreen,
                             const Vector2 corners[4], const float uv[8], const Texture2D* texture,
                             uint32_t rgba);

private:
    Color tint_ = Color::white();
};

}  // namespace sw
