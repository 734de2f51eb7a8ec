#pragma once
// A component that plays clips: one assigned clip (play/stop/pause, loop, time) plus any number
// of overlapping one-shots. Sources are heard in the head (2D) unless spatialBlend is raised to
// 0.5 or more, then they are positioned at their object and fade with distance from the
// listener. Without a sound card every state stays observable; nothing is heard.
//
// Mute silences the source without stopping it: the play head keeps moving. Audio runs on
// real time, so a time scale of 0 does not stop it.

#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"
#include "engine/core/Component.h"

namespace sw {

class AudioClip;

class AudioSource : public Component, private AudioDevice::User {
public:
    AudioSource();
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Assigning another clip stops the current one.
    void setClip(std::shared_ptr<AudioClip> clip);

    // Plays the clip from its beginning (restarts it if it was playing).
    void play();
    // Stops the clip and every one-shot.
    void stop();
    void pause();
    void unPause();
    // Plays clip once over whatever plays, at volume × volumeScale; one-shots overlap freely.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

    // The assigned clip is playing (not paused, not ended). One-shots do not count.
    bool isPlaying() const;
    bool isPaused() const { return main_.paused(); }
    // One-shots still sounding.
    int oneShotCount() const;

    // Play head of the assigned clip in seconds.
    float time() const { return main_.time(); }
    void setTime(float seconds) { main_.setTime(seconds); }

    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    // 0..1.
    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    // 0 heard in the head (default), 1 positioned in the world; 0.5 and above count as 1.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float blend);
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    void setDistances(float minDistance, float maxDistance);
    // Starts the clip whenever the component is enabled.
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    void onEnable() override;
    void update() override;
    void onDisable() override;

private:
    struct OneShot {
        std::unique_ptr<AudioVoice> voice;
        float volumeScale;
    };
    VoiceParams params(float volumeScale = 1.0f) const;
    void pushParams();
    void releaseAudio() override;

    std::shared_ptr<AudioClip> clip_;
    AudioVoice main_;
    std::vector<OneShot> oneShots_;
    bool loop_ = false;
    float pitch_ = 1.0f;
    float volume_ = 1.0f;
    bool mute_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    bool playOnAwake_ = true;
};

}  // namespace sw
