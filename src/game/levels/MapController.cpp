/*
 * Swaps between the driving view and the full-screen map. The M key goes through update to zoom or
 * Cross, which switch the cameras, the small map, the close button, the HUD and the time scale
 * together. The flag open_ tells which view is showing and also guards the saved look of the HUD.
 */
#include "game/levels/MapController.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/EventManager.h"
#include "game/core/SaveKeys.h"

namespace game {
namespace {

void show(sw::GameObject* o, bool on) {
    if (o)
        o->setActive(on);
}

void show(sw::Camera* c, bool on) {
    if (c)
        c->setEnabled(on);
}

}  // namespace

void MapController::start() {
    if (SaveKeys::levelno.read() == 3)
        show(minimapCanvas, false);
}

void MapController::update() {
    if (!sw::Input::getKeyDown("M"))
        return;
    // Closing is tested first and without looking at the time scale, since the open map itself has
    // set that to 0.
    if (open_)
        Cross();
    else if (sw::Time::timeScale() > 0.0f)
        zoom();  // the key opens the map only while the game runs (not over a freezing dialog)
}

void MapController::zoom() {
    EventManager::ClickSoundEvent.raise();
    show(mapCamera, true);
    show(minimapCanvas, false);
    show(MainCamera, false);
    show(crossBtn, true);
    // Must run before open_ changes: setHudHidden does nothing when its argument equals open_, so
    // setting the flag first would leave the HUD visible.
    setHudHidden(true);
    sw::Time::setTimeScale(0.0f);
    open_ = true;
}

void MapController::Cross() {
    EventManager::ClickSoundEvent.raise();
    show(mapCamera, false);
    show(minimapCanvas, true);
    show(MainCamera, true);
    show(crossBtn, false);
    setHudHidden(false);
    sw::Time::setTimeScale(1.0f);
    open_ = false;
}

void MapController::setHudHidden(bool hidden) {
    // Hidden once per opening, so the look saved on opening is the one restored.
    if (!mainCanvas || hidden == open_)
        return;
    auto* group = mainCanvas->getComponent<sw::CanvasGroup>();
    // A canvas without a group gets one on first use, and that group's initial values are then
    // what is saved and restored.
    if (!group)
        group = &mainCanvas->addComponent<sw::CanvasGroup>();
    if (hidden) {
        hudAlpha_ = group->alpha;
        hudBlocks_ = group->blocksRaycasts;
        hudInteractable_ = group->interactable;
        group->alpha = 0.0f;
        group->blocksRaycasts = false;
        group->interactable = false;
    } else {
        group->alpha = hudAlpha_;
        group->blocksRaycasts = hudBlocks_;
        group->interactable = hudInteractable_;
    }
}

}  // namespace game
