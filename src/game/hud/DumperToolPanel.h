#pragma once
// The dump truck's work-mode panel, built into the tool group's "DumperTool" container:
//
//   DumperTool            DumperToolPanel (this component)
//     Raise               held: the bed rises   (axis "Vertical1" +1; key I)
//     Lower               held: the bed lowers  (axis "Vertical1" -1; key K)
//     BedGauge            the bed's tilt: a column that fills from 0 to 55 degrees
//       Fill, Mark, Angle the fill, the 20-degree pour mark, the angle in degrees
//
// While the panel is shown it publishes the two buttons on the bed's axis, so a finger, the
// mouse and the keys all move the bed through the same buttons and show their pressed state.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace sw {
class Image;
class Text;
}  // namespace sw

namespace game {

class DumperToolPanel : public sw::Component {
public:
    static constexpr const char* kAxis = "Vertical1";

    sw::Ref<sw::GameObject> raise;  // the raise button
    sw::Ref<sw::GameObject> lower;  // the lower button
    sw::Ref<sw::Image> gaugeFill;   // fills with the bed's tilt
    sw::Ref<sw::Text> gaugeText;    // the tilt in degrees
    const char* raiseKey = "I";
    const char* lowerKey = "K";

    // Builds the panel's controls under `container` and returns the panel.
    static DumperToolPanel& build(sw::GameObject& container);

    void onDisable() override;
    void update() override;

    // The value published on the axis now: +1 raising, -1 lowering, 0 neither or both.
    float axisValue() const;

private:
    void follow(sw::GameObject* button, const char* key, bool& held, int pointer);

    bool raiseKeyHeld_ = false;
    bool lowerKeyHeld_ = false;
};

}  // namespace game
