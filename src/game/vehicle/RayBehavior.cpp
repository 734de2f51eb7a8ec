/*
 * Draws one beam with a line renderer whose opacity comes from an animation channel. ResetRay
 * picks an offset and marks the points stale; the next update rebuilds them, while the colours are
 * rewritten every frame to follow the fade.
 */
#include "game/vehicle/RayBehavior.h"

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"

namespace game {

void RayBehavior::awake() {
    // The fade animation calls this by name.
    defineOperation("ResetRay", [this] { ResetRay(); });
}

void RayBehavior::start() {
    Line = getComponent<sw::LineRenderer>();
    Anim = getComponent<sw::Animation>();
    if (Anim) {
        Anim->bindFloat(kChannel, [this](float v) { AlphaCurve = v; });
        // The speed is copied to the clip here only, so FadeSpeed has to be set before start to
        // take effect.
        if (sw::AnimationState* s = Anim->state(kClip))
            s->speed = FadeSpeed;
    }
}

void RayBehavior::ResetRay() {
    Offset = {sw::Random::range(-PositionRange.x, PositionRange.x),
              sw::Random::range(-PositionRange.y, PositionRange.y),
              sw::Random::range(-PositionRange.z, PositionRange.z)};
    changed = true;
}

void RayBehavior::update() {
    if (!Line)
        return;
    // Between resets the points stay put, so the beam does not follow end objects that move.
    if (changed) {
        changed = false;
        UpdateLineData();
    }
    Line->startColor = sw::Color(BeginColor.r, BeginColor.g, BeginColor.b, AlphaCurve);
    Line->endColor = sw::Color(EndColor.r, EndColor.g, EndColor.b, AlphaCurve);
}

void RayBehavior::UpdateLineData() {
    if (!Line)
        return;
    sw::GameObject* begin = BeginLocation.get();
    sw::GameObject* end = EndLocation.get();
    if (!begin || !end)
        return;
    Line->useWorldSpace = true;
    // Both ends share one offset at different scales: an offset x of 2 with radii 0.5 and 3 shifts
    // them by 1 and 6, so a bundle fans out.
    Line->setPositions({begin->transform().position() + Offset * RadiusA,
                        end->transform().position() + Offset * RadiusB});
    Line->startWidth = WidthA;
    Line->endWidth = WidthB;
}

}  // namespace game
