#pragma once
// An engine with one live scene for the animation tests, run at 60 frames per second.

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace sw::test {

struct AnimTestScene {
    Engine engine;
    Scene* scene = nullptr;
    AnimTestScene() {
        engine.scenes().registerScene(0, "anim", [](Scene&) {});
        engine.scenes().loadSceneNow(0);
        scene = engine.scenes().activeScene();
        Time::setTimeScale(1.0f);
    }
    ~AnimTestScene() { Time::setTimeScale(1.0f); }
    // Runs whole frames of 1/60 s covering the given seconds.
    void run(float seconds) {
        engine.runFrames(static_cast<int>(seconds * 60.0f + 0.5f), 1.0f / 60.0f);
    }
};

}  // namespace sw::test
