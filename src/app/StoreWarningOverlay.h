#pragma once
// A small warning strip at the top of the screen, over every scene, while the saved store says
// progress is not being kept (an unreadable or read-only save file, a folder that cannot be
// written, a full disk, a file locked by another program). It lives in the persistent scene,
// takes no pointers, and hides itself again when the store recovers.

#include <string>

#include "engine/core/Component.h"

namespace sw {
class Canvas;
class SceneManager;
class Text;
}  // namespace sw

namespace app {

class StoreWarningOverlay : public sw::Component {
public:
    static constexpr const char* kObjectName = "StoreWarning";

    // Builds the overlay in the persistent scene of `scenes`.
    static StoreWarningOverlay& install(sw::SceneManager& scenes);

    void update() override;
    // The text shown now (empty while hidden).
    const std::string& shownText() const { return shown_; }
    // The strip's text for a store problem.
    static std::string textFor(const std::string& problem);

private:
    sw::Canvas* canvas_ = nullptr;
    sw::Text* text_ = nullptr;
    std::string shown_;
};

}  // namespace app
