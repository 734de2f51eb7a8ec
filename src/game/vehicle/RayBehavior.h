#pragma once
// One light beam: a line from BeginLocation to EndLocation, each end shifted by the beam's
// random offset (scaled by RadiusA at the beginning and RadiusB at the end), coloured with the
// opacity that its "RayAlphaCurve" animation drives through the channel "AlphaCurve". The
// animation may call ResetRay to move the beam somewhere new.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector.h"

namespace sw {
class Animation;
class LineRenderer;
}  // namespace sw

namespace game {

class RayBehavior : public sw::Component {
public:
    sw::Ref<sw::GameObject> BeginLocation;      // where the beam begins
    sw::Ref<sw::GameObject> EndLocation;        // where it ends
    sw::Color BeginColor = sw::Color::white();  // colour at the beginning
    sw::Color EndColor = sw::Color::white();    // colour at the end
    sw::Vector3 PositionRange;                  // half-extent of the random offset
    float WidthA = 1.0f;                        // line width at the beginning
    float WidthB = 1.0f;                        // line width at the end
    float RadiusA = 1.0f;                       // offset scale at the beginning
    float RadiusB = 1.0f;                       // offset scale at the end
    sw::LineRenderer* Line = nullptr;           // found at start
    sw::Animation* Anim = nullptr;              // found at start
    bool changed = true;                        // the points need recomputing
    sw::Vector3 Offset;                         // this beam's random offset
    float AlphaCurve = 0.0f;                    // current opacity (from the animation)
    float FadeSpeed = 1.0f;                     // playback speed of the fade

    // Name of the fade clip and of its opacity channel.
    static constexpr const char* kClip = "RayAlphaCurve";
    static constexpr const char* kChannel = "AlphaCurve";

    void awake() override;
    void start() override;
    void update() override;

    // Picks a new random offset within PositionRange.
    void ResetRay();
    // Places the line's two points and widths.
    void UpdateLineData();
};

}  // namespace game
