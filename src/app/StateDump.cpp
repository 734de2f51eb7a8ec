/*
 * Gathers the running game's state into one JSON object, reading engine and game globals directly
 * and leaving the larger sections to the other dump classes. A missing scene or vehicle does not
 * stop the dump: their keys are still written, with placeholder values or null, so a reader can
 * rely on them being there.
 */
#include "app/StateDump.h"

#include <functional>

#include "app/AdsDump.h"
#include "app/DumperDump.h"
#include "app/ExcavatorDump.h"
#include "app/HudDump.h"
#include "app/MemoryDump.h"
#include "app/StonesDump.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Toasts.h"
#include "engine/store/Store.h"
#include "engine/ui/Canvas.h"
#include "game/levels/LevelManager.h"
#include "game/vehicle/VehicleManager.h"
#include "game/vehicle/VehicleState.h"

namespace app {

using nlohmann::json;

std::vector<std::string> StateDump::activeUiPaths() {
    std::vector<std::string> out;
    // A std::function because the lambda has to call itself by name for the children.
    std::function<void(sw::GameObject&)> walk = [&](sw::GameObject& g) {
        // Returning here drops the whole subtree, so nothing under an inactive or destroyed object
        // is listed. Parents come before their children.
        if (!g.activeInHierarchy() || g.isDestroyed())
            return;
        out.push_back(g.path());
        for (sw::Transform* c : g.transform().children())
            walk(c->gameObject());
    };
    for (sw::Canvas* c : sw::Canvas::rootCanvases())
        walk(c->gameObject());
    return out;
}

json StateDump::capture(const std::vector<std::string>& log) {
    json d;
    sw::Scene* scene = sw::Engine::instance().scenes().activeScene();
    d["scene"] = {{"index", scene ? scene->buildIndex() : -1},
                  {"name", scene ? scene->name() : std::string()}};
    d["time"] = sw::Time::time();
    d["unscaledTime"] = sw::Time::unscaledTime();
    d["timeScale"] = sw::Time::timeScale();
    d["frame"] = sw::Time::frameCount();

    // Starts as an object so that an empty store is written as {} rather than null.
    json store = json::object();
    for (const sw::StoreEntry& e : sw::Store::entries()) {
        // The generic lambda receives whichever type the entry holds, so numbers stay numbers and
        // text stays text in the JSON.
        std::visit([&](const auto& v) { store[e.key] = v; }, e.value);
    }
    d["store"] = store;
    // Why progress is not being kept (what the warning strip shows), or null.
    const std::string storeProblem = sw::Store::problem();
    d["storeProblem"] = storeProblem.empty() ? json(nullptr) : json(storeProblem);

    using game::LevelManager;
    d["level"] = {{"dumperTasks", LevelManager::dumperTasks},
                  {"excavatorTasks", LevelManager::excavatorTasks},
                  {"dumperTotalTasks", LevelManager::dumperTotalTasks},
                  {"excavatorTotalTasks", LevelManager::excavatorTotalTasks},
                  {"totalTasks", LevelManager::totalTasks},
                  {"times", LevelManager::times}};

    // Stays null unless a scene, a vehicle manager in it and a current vehicle are all found.
    json vehicle = nullptr;
    if (scene) {
        if (auto* vm = scene->findObjectOfType<game::VehicleManager>()) {
            if (sw::GameObject* v = vm->currentVehicle.get()) {
                sw::Vector3 p = v->transform().position();
                game::VehicleState s = game::VehicleState::of(*v);
                // "upright" is the dot product of the vehicle's up direction and the world's: 1
                // standing level, 0 on its side, -1 on its roof.
                vehicle = {{"name", v->name()},
                           {"position", {p.x, p.y, p.z}},
                           {"speed", s.speed},
                           {"gear", s.gear},
                           {"rpm", s.rpm},
                           {"heading", v->transform().eulerAngles().y},
                           {"upright", sw::Vector3::Dot(v->transform().up(), sw::Vector3::up())}};
            }
        }
    }
    d["vehicle"] = vehicle;
    ExcavatorDump::fill(d);
    // Indexing creates a null "tools" entry if there is none yet, so the key exists in the dump
    // even when nothing is added to it.
    DumperDump::addTo(d["tools"], scene);
    d["stones"] = StonesDump::capture(scene);
    d["ui"] = activeUiPaths();
    d["ads"] = AdsDump::capture();
    d["hud"] = HudDump::capture();
    d["toasts"] = sw::Toasts::takeShown();
    d["log"] = log;
    d["memory"] = MemoryDump::capture();
    return d;
}

}  // namespace app
