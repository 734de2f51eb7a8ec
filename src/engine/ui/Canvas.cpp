/*
 * Keeps a process-wide list of enabled canvases and works out how screen pixels map to canvas
 * units. onEnable adds a canvas and stamps it with a rising number; onDisable and the destructor
 * take it out. rootCanvases filters that list and sorts it by sortOrder and then by the stamp.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/input/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace sw {

namespace {
std::vector<Canvas*>& registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
long long nextEnableOrder = 0;
}  // namespace

void Canvas::awake() {
    if (!getComponent<RectTransform>())
        gameObject().addComponent<RectTransform>();
    // The scene's UI system dispatches pointer events each frame.
    gameObject().scene().system<UiSystem>();
}

void Canvas::onEnable() {
    // Each enabling takes a new number, so a re-enabled canvas moves above others of equal
    // sortOrder.
    enableOrder_ = nextEnableOrder++;
    auto& r = registry();
    if (std::find(r.begin(), r.end(), this) == r.end())
        r.push_back(this);
}

void Canvas::onDisable() {
    std::erase(registry(), this);
}

Canvas::~Canvas() {
    std::erase(registry(), this);
}

float Canvas::scaleFactor() const {
    float w = static_cast<float>(Screen::width());
    float h = static_cast<float>(Screen::height());
    float rw = std::max(1.0f, referenceResolution.x);
    float rh = std::max(1.0f, referenceResolution.y);
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // Logarithms make doubling and halving weigh the same. A 2560 x 720 screen against 1280 x 720
    // gives logW 1 and logH 0; with a match of 0.5 the result is 2^0.5, about 1.41.
    float logW = std::log2(w / rw);
    float logH = std::log2(h / rh);
    return std::exp2(logW + (logH - logW) * m);
}

Vector2 Canvas::size() const {
    float s = scaleFactor();
    return {static_cast<float>(Screen::width()) / s, static_cast<float>(Screen::height()) / s};
}

RectTransform& Canvas::rectTransform() const {
    auto* rt = getComponent<RectTransform>();
    assert(rt && "a Canvas has a RectTransform from its awake");
    return *rt;
}

bool Canvas::isRootCanvas() const {
    // Disabled ancestors are passed over, so a nested canvas counts as a root while the canvases
    // around it are off.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().getComponent<Canvas>(); c && c->isActiveAndEnabled())
            return false;
    return true;
}

std::vector<Canvas*> Canvas::rootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : registry())
        if (!c->isDestroyed() && c->isActiveAndEnabled() && c->isRootCanvas())
            out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder)
            return a->sortOrder < b->sortOrder;
        return a->enableOrder_ < b->enableOrder_;
    });
    return out;
}

}  // namespace sw
