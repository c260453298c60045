#pragma once
#include "platform/audio_clip.h"
#include "platform/component.h"

namespace Engine {

class AudioSource;

// The sound device of a backend. The headless one is silent; playback state lives in AudioSource
// either way, so both backends report the same "is playing" at the same moments.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    virtual void OnPlay(AudioSource& source) = 0;
    virtual void OnStop(AudioSource& source) = 0;
    virtual void OnChanged(AudioSource& source) = 0;  // volume, mute or loop changed
    virtual void OnDestroyed(AudioSource& source) = 0;
};

class AudioSource : public Component {
public:
    ~AudioSource() override;

    const AudioClipPtr& clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    bool loop() const { return loop_; }
    void SetLoop(bool loop);
    bool mute() const { return mute_; }
    void SetMute(bool mute);
    float volume() const { return volume_; }
    void SetVolume(float v);

    // Starts the clip from the beginning; with no clip nothing plays.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds into the clip

    // Runtime: advances playback by real time; a clip that is not looping stops at its end.
    void Advance(float dt);

protected:
    void OnDisable() override;

private:
    AudioClipPtr clip_;
    bool loop_ = false;
    bool mute_ = false;
    float volume_ = 1.0f;
    bool playing_ = false;
    float time_ = 0.0f;
};

}  // namespace Engine
