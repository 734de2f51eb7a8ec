#pragma once
// Keeps a map marker level at the markers' height straight above its parent, turned with the
// parent's heading, so a tilting or climbing machine still shows a flat marker on the map.

#include "engine/core/Component.h"

namespace game {

class MapMarker : public sw::Component {
public:
    float height = 60.0f;       // world height of the marker
    bool followHeading = true;  // turns with the parent about the vertical axis

    void lateUpdate() override;
};

}  // namespace game
