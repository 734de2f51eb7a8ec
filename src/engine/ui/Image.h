#pragma once
// A coloured or textured rectangle: plain, nine-slice (rounded panels keep their corners at any
// size) or filled to a fraction (progress bars, radial timers).

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace sw {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Where filling starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    using FillOrigin = int;

    SpritePtr sprite;  // null: a plain colour rectangle
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;    // radial direction
    bool preserveAspect = false;  // simple images keep the sprite's aspect inside the rect

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);  // clamped to 0..1

    void populate(const UiBuildContext& ctx) override;

private:
    void populateSimple(const UiBuildContext& ctx, const Rect& r, const Affine2& m, uint32_t c);
    void populateSliced(const UiBuildContext& ctx, const Rect& r, const Affine2& m, uint32_t c);
    void populateFilled(const UiBuildContext& ctx, const Rect& r, const Affine2& m, uint32_t c);

    float fillAmount_ = 1.0f;
};

}  // namespace sw
