#include "app/ExcavatorDump.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "game/levels/Digg.h"
#include "game/tools/ExcavatorToolsWorking.h"
#include "game/vehicle/VehicleManager.h"

namespace app {

using nlohmann::json;

void ExcavatorDump::fill(json& d) {
    sw::Scene* scene = sw::Engine::instance().scenes().activeScene();

    json terrain = nullptr;
    if (scene)
        if (auto* digg = scene->findObjectOfType<game::Digg>(true); digg && digg->tData) {
            int changed = digg->changedSamples();
            terrain = {{"changedSamples", changed},
                       {"lowest", changed ? json(digg->lowestChangedMetres()) : json(nullptr)}};
        }
    d["terrain"] = terrain;

    json& tools = d["tools"];
    if (!tools.is_object())
        tools = json::object();
    for (const char* key : {"base", "boom", "stick", "bucket", "isShovelUp", "bucketSand"})
        tools[key] = nullptr;
    auto* vm = scene ? scene->findObjectOfType<game::VehicleManager>() : nullptr;
    sw::GameObject* vehicle = vm ? vm->currentVehicle.get() : nullptr;
    auto* arm = vehicle ? vehicle->getComponent<game::ExcavatorToolsWorking>() : nullptr;
    if (!arm)
        return;
    auto angle = [](const sw::Ref<sw::GameObject>& joint) -> json {
        const sw::GameObject* g = joint.get();
        return g ? json(game::ExcavatorToolsWorking::jointAngle(*g)) : json(nullptr);
    };
    // The base turns about its vertical z, whose Euler read-back is ambiguous (its x is -90);
    // its slew is the heading of the upper body relative to the machine, clockwise from
    // ahead, [0, 360).
    if (const sw::GameObject* base = arm->baseRotate.get()) {
        const sw::Transform& t = base->transform();
        const sw::Transform& upper = t.childCount() > 0 ? *t.getChild(0) : t;
        sw::Vector3 f = vehicle->transform().inverseTransformDirection(upper.forward());
        // To a thousandth of a degree, so a base at rest reads 0 rather than 359.99999.
        double deg = std::round(std::atan2(f.x, f.z) * 57295.7795) / 1000.0;
        tools["base"] = deg < 0.0 ? deg + 360.0 : (deg >= 360.0 ? 0.0 : deg);
    }
    tools["boom"] = angle(arm->bigArm);
    tools["stick"] = angle(arm->smallArm);
    tools["bucket"] = angle(arm->scoopTool);
    tools["isShovelUp"] = game::ExcavatorToolsWorking::isShovelUp;
    const sw::GameObject* bucket = arm->scoopTool.get();
    tools["bucketSand"] = bucket && bucket->transform().childCount() > 2 &&
                          bucket->transform().getChild(2)->gameObject().activeSelf();
}

}  // namespace app
