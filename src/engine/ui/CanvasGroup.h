#pragma once
// Fades and switches off input for a whole subtree of the UI: dialogs animate their alpha and
// stop taking touches while they fade out.

#include "engine/core/Component.h"

namespace sw {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;          // multiplies the alpha of every graphic below
    bool interactable = true;    // false: buttons below act as disabled
    bool blocksRaycasts = true;  // false: graphics below take no pointer events
};

}  // namespace sw
