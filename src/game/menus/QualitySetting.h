#pragma once
// The settings dialog's picture-quality row: one button that steps the saved "quality" setting
// through automatic, low, medium and high, and a label that shows the choice. The app applies
// a changed setting to the renderer from the next frame on; "auto" lets the renderer choose
// from its measured frame time.

#include <string_view>

#include "engine/core/Component.h"

namespace sw {
class Text;
}

namespace game {

class QualitySetting : public sw::Component {
public:
    sw::Ref<sw::Text> label;

    void onEnable() override;
    // The button: the next choice, saved at once.
    void Next();

    // The choice after `setting` (anything unknown reads as automatic, as the renderer does).
    static std::string_view next(std::string_view setting);
    // What the label says for `setting`.
    static std::string_view caption(std::string_view setting);

private:
    void refresh();
};

}  // namespace game
