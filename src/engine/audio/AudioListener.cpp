/*
 * Chooses which listener is heard and sends its pose to OpenAL. Enabling a listener makes it
 * active and remembers the one it replaced, and disabling it hands the role back. lateUpdate()
 * then pushes the pose of the active one.
 */
#include "engine/audio/AudioListener.h"

#include <AL/al.h>

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace sw {

namespace {
AudioListener* active = nullptr;
}

AudioListener* AudioListener::current() {
    return active;
}

void AudioListener::onEnable() {
    // Without this test, enabling the active listener again would make it its own predecessor.
    if (active != this)
        previous_ = active;
    active = this;
    applyPose();
}

void AudioListener::onDisable() {
    if (active == this) {
        // If B replaced A, disabling B returns to A, provided A still exists and is enabled;
        // otherwise no listener is active.
        AudioListener* prev = previous_.live();
        active = prev && prev->isActiveAndEnabled() ? prev : nullptr;
    }
    previous_ = nullptr;
}

void AudioListener::onDestroy() {
    if (active == this)
        active = nullptr;
}

void AudioListener::lateUpdate() {
    if (active == this)
        applyPose();
}

void AudioListener::applyPose() {
    if (!AudioDevice::instance().isOpen())
        return;
    const Transform& t = transform();
    const Vector3 p = t.position();
    const Vector3 f = t.forward();
    const Vector3 u = t.up();
    // OpenAL is right-handed with -z forward: mirror z.
    const float position[3] = {p.x, p.y, -p.z};
    // OpenAL expects the forward vector first, then up.
    const float orientation[6] = {f.x, f.y, -f.z, u.x, u.y, -u.z};
    alListenerfv(AL_POSITION, position);
    alListenerfv(AL_ORIENTATION, orientation);
}

}  // namespace sw
