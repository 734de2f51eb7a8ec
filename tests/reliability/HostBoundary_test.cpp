// The host reaches only the operations of its protocol: every operation any component of any
// scene defines, addressed by the host under its object's name or path, is dropped unless the
// pair is one of the host routes.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "GameInProcess.h"
#include "engine/core/GameObject.h"

using reliability::GameInProcess;

namespace {

// (object name or path, operation) for every operation defined in the loaded scenes.
std::set<std::pair<std::string, std::string>> definedOperations(sw::Engine& engine) {
    std::set<std::pair<std::string, std::string>> out;
    std::function<void(sw::GameObject&)> walk = [&](sw::GameObject& g) {
        for (const auto& c : g.components())
            for (const std::string& op : c->operationNames()) {
                out.emplace(g.name(), op);
                out.emplace(g.path(), op);
            }
        for (sw::Transform* child : g.transform().children())
            walk(child->gameObject());
    };
    for (sw::Scene* scene : {engine.scenes().activeScene(), &engine.scenes().persistentScene()})
        for (sw::GameObject* root : scene->rootObjects())
            walk(*root);
    return out;
}

}  // namespace

TEST(HostBoundary, OnlyTheListedOperationsCanBeReached) {
    GameInProcess game;
    std::set<std::string> internal;  // operations seen that the host may not call
    int routesSeen = 0;
    const std::pair<int, int> scenes[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1},
                                          {3, 3}, {3, 7}, {3, 8}, {3, 31}};
    for (const auto& [index, level] : scenes) {
        SCOPED_TRACE("scene " + std::to_string(index) + " level " + std::to_string(level));
        game.load(index, level);
        game.frames(3);  // objects made at start (the persistent advert object) are there
        sw::HostBridge::clear();
        int posted = 0;
        for (const auto& [object, op] : definedOperations(game.engine())) {
            if (sw::HostBridge::isRoute(object, op)) {
                ++routesSeen;
                continue;
            }
            internal.insert(op);
            for (const char* arg : {"", "1", "7"}) {
                sw::HostBridge::post({object, op, arg});
                ++posted;
            }
            if (sw::HostBridge::pending() >= sw::HostBridge::kQueueLimit - 3) {
                EXPECT_EQ(sw::HostBridge::deliver(), 0);
            }
        }
        EXPECT_EQ(sw::HostBridge::deliver(), 0) << posted << " messages posted";
        game.frames(2);  // and nothing they might have scheduled happens later
    }
    // The scenes do define operations the host must not reach, and the routes themselves are
    // there, so the walk above looked at the real thing.
    EXPECT_TRUE(internal.count("FreezeDumper"));
    EXPECT_TRUE(internal.count("ResetRay"));
    EXPECT_GT(routesSeen, 0);
    sw::HostBridge::post({"AdsManager", "setToast", "reached"});
    EXPECT_EQ(sw::HostBridge::deliver(), 1);
}
