#pragma once
// Points the minimap at the vehicle that has just become active (MiniMapTargetEvent) and shows
// that vehicle's map marker, the first child of its "VMapPoint" child.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class MiniMap;

class MiniMapManager : public sw::Component {
public:
    MiniMap* target = nullptr;  // the minimap (set in the scene)

    // A vehicle's map marker, or null when it has none.
    static sw::GameObject* markerOf(sw::GameObject& vehicle);

    void onEnable() override;
    void onDisable() override;
    void setTarget(sw::GameObject* vehicle);

private:
    sw::Ref<sw::GameObject> shownMarker_;
};

}  // namespace game
