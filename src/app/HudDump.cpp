/*
 * Builds a JSON snapshot of the gameplay HUD from the active scene. The UI manager decides whether
 * there is a snapshot at all; the two other controllers only fill in fields that start as null.
 */
#include "app/HudDump.h"

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/hud/GUIController.h"
#include "game/hud/Generic_UI_Controllers.h"
#include "game/hud/UIManager.h"

namespace app {

using nlohmann::json;

namespace {

// A missing Text gives null, which stays distinct from an empty string.
json textOf(const sw::Text* t) {
    return t ? json(t->text) : json(nullptr);
}

// The text of a shown object's Text, or null when it is hidden or has none.
json shownText(const sw::Ref<sw::GameObject>& o) {
    sw::GameObject* g = o.get();
    if (!g || !g->activeInHierarchy())
        return nullptr;
    return textOf(g->getComponent<sw::Text>());
}

}  // namespace

json HudDump::capture() {
    sw::Scene* scene = sw::Engine::instance().scenes().activeScene();
    auto* ui = scene ? scene->findObjectOfType<game::UIManager>() : nullptr;
    if (!ui)
        return nullptr;
    json dialogs = json::array();
    // Names follow this list's order, not the order of opening; unset or hidden dialogs are
    // skipped.
    for (const sw::Ref<sw::GameObject>* d :
         {&ui->ObjectiveDialoge, &ui->HowToPlayDialoge, &ui->helpScreen, &ui->PauseDialoge,
          &ui->GameCompleteDialoge, &ui->popManeyPanel, &ui->GameFailDialoge, &ui->TimeUpDialoge,
          &ui->RateUsDialoge})
        if (sw::GameObject* g = d->get(); g && g->activeInHierarchy())
            dialogs.push_back(g->name());
    // The objective is read even while its dialog is hidden, but the reward only while shown.
    json h = {{"dialogs", dialogs},
              {"objective", textOf(ui->objectiveDialogeText.get())},
              {"reward", shownText(ui->textMoney)},
              {"money", nullptr},
              {"speed", nullptr},
              {"gear", nullptr}};
    // The scene cannot be null here, since ui was found in it.
    if (auto* c = scene->findObjectOfType<game::Generic_UI_Controllers>())
        h["money"] = textOf(c->moneytext.get());
    if (auto* g = scene->findObjectOfType<game::GUIController>()) {
        h["speed"] = textOf(g->speedUI.get());
        h["gear"] = textOf(g->gearUI.get());
    }
    return h;
}

}  // namespace app
