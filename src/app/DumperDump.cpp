/*
 * Reads the scene's truck, if there is one, and writes its bed state as five keys into a JSON
 * object shared with other writers.
 */
#include "app/DumperDump.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/tools/DumperToolWorking.h"

namespace app {

void DumperDump::addTo(nlohmann::json& tools, const sw::Scene* scene) {
    // An existing object keeps its other keys; any other value is replaced.
    if (!tools.is_object())
        tools = nlohmann::json::object();
    const game::DumperToolWorking* truck =
        scene ? scene->findObjectOfType<game::DumperToolWorking>(true) : nullptr;
    if (!truck) {
        // The keys are written even without a truck, so readers find all five.
        for (const char* key : {"bed", "bar", "bedSand", "bedStones", "bedSandScale"})
            tools[key] = nullptr;
        return;
    }
    tools["bed"] = truck->bedAngle();
    tools["bar"] = truck->barAngle();
    const sw::GameObject* sand = truck->dumperSand.get();
    const sw::GameObject* stones = truck->DumperStones.get();
    tools["bedSand"] = sand && sand->activeSelf();
    tools["bedStones"] = stones && stones->activeSelf();
    if (sand) {
        sw::Vector3 s = sand->transform().localScale();
        tools["bedSandScale"] = {s.x, s.y, s.z};
    } else {
        tools["bedSandScale"] = nullptr;
    }
}

}  // namespace app
