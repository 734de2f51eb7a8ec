/*
 * Hangs glowing beams between a floodlight tower's lamps and the ground, and reports how many
 * towers were fitted. Towers are found by object name, so the site must be built before build()
 * runs. A fitted tower gets a ground target and a controller that holds makeBeam() as its beam
 * factory; the beams share one looping fade clip.
 */
#include "game/scenes/FloodlightBeams.h"

#include <memory>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "game/scenes/SiteLayout.h"
#include "game/vehicle/LightBeamsControlScript.h"
#include "game/vehicle/RayBehavior.h"

namespace game {

namespace {

// One fade: in, a steady glow, out, then the beam moves elsewhere and fades in again.
std::shared_ptr<const sw::AnimationClip> fadeClip() {
    // Built on the first call and kept for the program's life; it is const because the beams share
    // this one copy.
    static const auto clip = [] {
        auto c = std::make_shared<sw::AnimationClip>(RayBehavior::kClip, 4.0f, sw::WrapMode::Loop);
        using K = sw::Keyframe<float>;
        const auto smooth = sw::Interpolation::Smooth;
        c->floatChannel(RayBehavior::kChannel, {K{0.0f, 0.0f, smooth}, K{1.2f, 0.22f, smooth},
                                                K{2.8f, 0.22f, smooth}, K{4.0f, 0.0f, smooth}});
        // Fires 0.05 s before the loop restarts, when the fade is almost down to zero, so the jump
        // to a new place is not seen.
        c->addEvent(3.95f, "ResetRay");
        return c;
    }();
    return clip;
}

}  // namespace

sw::GameObject& FloodlightBeams::makeBeam(sw::Scene& scene) {
    sw::GameObject& beam = scene.createObject("LightBeam");
    auto& line = beam.addComponent<sw::LineRenderer>();
    line.blend = sw::BlendMode::Additive;
    line.setPositionCount(2);
    auto& anim = beam.addComponent<sw::Animation>();
    anim.addClip(fadeClip());
    anim.setWrapMode(sw::WrapMode::Loop);
    beam.addComponent<RayBehavior>();
    return beam;
}

int FloodlightBeams::build(sw::Scene& scene) {
    const sw::Vector3 centre = SiteLayout::compound.centre();
    int towers = 0;
    // The towers are gathered into a list first because the loop body creates scene objects, which
    // could upset a walk over scene.objects() itself.
    for (sw::GameObject* tower : [&] {
             std::vector<sw::GameObject*> out;
             for (const auto& o : scene.objects())
                 if (o->name() == "FloodlightTower")
                     out.push_back(o.get());
             return out;
         }()) {
        // A tower without a "Lamps" child is skipped and left out of the returned count.
        sw::GameObject* lamps = tower->child("Lamps");
        if (!lamps)
            continue;
        // The beams land on the ground a little way into the compound.
        sw::Vector3 base = tower->transform().position();
        // Height is dropped so that the 20 m are measured level. With the centre 30 m along x and
        // 40 m along z from the tower, the direction is (0.6, 0, 0.8) and the spot lies 12 m and
        // 16 m away.
        sw::Vector3 towards = sw::Vector3{centre.x - base.x, 0, centre.z - base.z}.normalized();
        sw::GameObject& target = scene.createObject("BeamTarget", tower);
        sw::Vector3 spot = base + towards * 20.0f;
        target.transform().setPosition({spot.x, siteHeight(spot.x, spot.z) + 0.2f, spot.z});

        sw::GameObject& holder = scene.createObject("LightBeams", tower);
        holder.transform().setPosition(lamps->transform().position());
        auto& beams = holder.addComponent<LightBeamsControlScript>();
        beams.SourceObject = lamps;
        beams.TargetObject = &target;
        beams.RayTemplate = [](sw::Scene& s) -> sw::GameObject& { return makeBeam(s); };
        beams.RayColor = sw::Color::hex(0xFFF1C9);
        beams.PositionRange = {1.0f, 0.2f, 1.0f};
        beams.RadiusA = 0.4f;
        beams.RadiusB = 3.0f;
        beams.WidthA = 0.5f;
        beams.WidthB = 3.2f;
        beams.FadeSpeed = 0.8f;
        beams.NumRays = 6;
        beams.TimeToSpawnAll = 3.0f;
        ++towers;
    }
    return towers;
}

}  // namespace game
