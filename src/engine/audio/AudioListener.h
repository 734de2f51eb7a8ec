#pragma once
// The ears of the scene, usually on the main camera: spatial sources are heard relative to
// this object's position and orientation. The most recently enabled listener is the one used.

#include "engine/core/Component.h"

namespace sw {

class AudioListener : public Component {
public:
    // The listener in use, or null.
    static AudioListener* current();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void onDestroy() override;

    // Pushes the pose to OpenAL now (lateUpdate does it every frame).
    void applyPose();

private:
    Ref<AudioListener> previous_;
};

}  // namespace sw
