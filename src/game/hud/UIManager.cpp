#include "game/hud/UIManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/EventManager.h"

namespace game {

namespace {

void setShown(const sw::Ref<sw::GameObject>& object, bool shown) {
    if (sw::GameObject* o = object.get())
        o->setActive(shown);
}

}  // namespace

void UIManager::onEnable() {
    EventManager::SwitchToolControlsEvent.add(*this, &UIManager::SwitchVehicleCoontrols);
    EventManager::ToolSelectEvent.add(*this, &UIManager::EnableTool);
    EventManager::ShowHelpScreenEvent.add(*this, &UIManager::ShowHelpScreen);
}

void UIManager::onDisable() {
    EventManager::SwitchToolControlsEvent.remove(*this, &UIManager::SwitchVehicleCoontrols);
    EventManager::ToolSelectEvent.remove(*this, &UIManager::EnableTool);
    EventManager::ShowHelpScreenEvent.remove(*this, &UIManager::ShowHelpScreen);
}

void UIManager::SwitchVehicleCoontrols(bool temp) {
    if (temp) {
        if (!helpScreenDone) {
            helpScreenDone = true;
            EventManager::ShowHelpScreenEvent.raise(true);
        }
        setShown(VehicleControls, false);
        setShown(VehicleToolControls, true);
    } else {
        setShown(VehicleControls, true);
        setShown(VehicleToolControls, false);
    }
}

void UIManager::EnableTool(int index) {
    sw::GameObject* tools = VehicleToolControls.get();
    if (!tools)
        return;
    if (index < 0 || index >= tools->transform().childCount()) {
        sw::Log::warning("UIManager: no tool panel number ", index);
        return;
    }
    tools->child(index)->setActive(true);
}

void UIManager::ShowHelpScreen(bool isActive) {
    setShown(helpScreen, isActive);
}

}  // namespace game
