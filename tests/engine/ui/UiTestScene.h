#pragma once
// Shared set-up of the UI tests: an engine with one live scene whose frames feed Input, a
// screen of a chosen size, and helpers to build canvases and elements and to tap and drag.

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputHooks.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace sw::test {

struct UiTestScene {
    InputHooks hooks;
    Engine engine;
    Scene* scene = nullptr;

    explicit UiTestScene(int width = 1280, int height = 720) {
        Screen::setSize(width, height);
        Input::reset();
        EventSystem::current().reset();
        engine.addHooks(&hooks);
        engine.scenes().registerScene(0, "ui", [](Scene&) {});
        engine.scenes().loadSceneNow(0);
        scene = engine.scenes().activeScene();
    }
    ~UiTestScene() {
        engine.scenes().shutdown();
        engine.removeHooks(&hooks);
        Input::reset();
        Screen::setSize(1280, 720);
    }

    Canvas& canvas(const std::string& name = "Canvas", float match = 0.5f, int sortOrder = 0) {
        Canvas& c = scene->createObject(name).addComponent<Canvas>();
        c.matchWidthOrHeight = match;
        c.sortOrder = sortOrder;
        return c;
    }
    // A child element with anchors at one point (min = max), a pivot, position and size.
    RectTransform& element(GameObject& parent, const std::string& name, Vector2 anchor,
                           Vector2 pivot, Vector2 position, Vector2 size) {
        GameObject& o = scene->createObject(name, &parent);
        RectTransform& rt = RectTransform::of(o);
        rt.anchorMin = rt.anchorMax = anchor;
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.sizeDelta = size;
        return rt;
    }
    Image& image(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size) {
        RectTransform& rt = element(parent, name, {0, 0}, {0.5f, 0.5f}, centre, size);
        return rt.gameObject().addComponent<Image>();
    }

    void frame() { engine.frame(1.0f / 60.0f); }
    // Press at a, move through the given points, release at the last one; a frame each.
    void gesture(Vector2 a, std::initializer_list<Vector2> moves = {}) {
        int h = Input::pointerDown(a);
        frame();
        for (Vector2 m : moves) {
            Input::pointerMove(h, m);
            frame();
        }
        Input::pointerUp(h);
        frame();
        frame();
    }
};

}  // namespace sw::test
