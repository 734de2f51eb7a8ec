#include "game/tools/DumpBedLinkage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

float DumpBedLinkage::targetExtension() const {
    const sw::GameObject* b = bed.get();
    const sw::GameObject* r = bar.get();
    if (!b || !r)
        return 0.0f;
    // The ram's line from its pivot, and the plane of the floor's underside.
    sw::Vector3 origin = r->transform().position();
    sw::Vector3 dir = r->transform().rotation() * sw::Vector3{0, 0, -1};
    sw::Vector3 normal = b->transform().up();
    sw::Vector3 onPlane = b->transform().position() - normal * floorThickness;
    float approach = sw::Vector3::Dot(dir, normal);
    if (approach <= 1e-4f)
        return 0.0f;  // pointing along or away from the floor: fold in
    float t = sw::Vector3::Dot(onPlane - origin, normal) / approach;
    return std::clamp(t - barrelLength, 0.0f, maxExtension);
}

void DumpBedLinkage::lateUpdate() {
    float target = targetExtension();
    float step = slideSpeed * sw::Time::deltaTime();
    extension_ += std::clamp(target - extension_, -step, step);
    // Stage k of n slides out by k/n of the extension, so neighbours always overlap.
    const float n = static_cast<float>(stages.size());
    for (size_t k = 0; k < stages.size(); ++k)
        if (sw::GameObject* s = stages[k].get()) {
            sw::Vector3 p = s->transform().localPosition();
            p.z = -(barrelLength * 0.5f + extension_ * static_cast<float>(k + 1) / n);
            s->transform().setLocalPosition(p);
        }
    if (sw::GameObject* gate = tailgate.get()) {
        // Hangs plumb: it turns back by the bed's own tilt.
        const sw::GameObject* b = bed.get();
        float tilt = b ? b->transform().localEulerAngles().x : 0.0f;
        if (tilt > 180.0f)
            tilt -= 360.0f;
        gate->transform().setLocalEulerAngles({-std::max(0.0f, tilt), 0.0f, 0.0f});
    }
}

}  // namespace game
