#pragma once
// Small dialogs of the menu scenes: a shade over the page and a box with a title bar, a
// message and buttons the caller adds to "Box". Start hidden.

#include <string>

#include "engine/core/Scene.h"

namespace sw {
class Text;
}

namespace game {

class MenuDialogs {
public:
    static sw::GameObject& small(sw::Scene& scene, sw::GameObject& parent, const std::string& name,
                                 const std::string& title, const std::string& message,
                                 sw::Text** messageOut = nullptr);
};

}  // namespace game
