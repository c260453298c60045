#pragma once
// One sound player: a persistent scene object with an audio source. An effect player is busy
// while its object is active and idle while it is inactive, so the pool can be scanned without
// any bookkeeping of its own; the music player stays active for good.
#include <string>

#include "audio/audio_key.h"
#include "platform/audio_clip.h"
#include "platform/component.h"
#include "platform/tween_manager.h"

namespace Engine {
class AudioSource;
}

namespace Vialora {

class SoundScript : public Engine::Component {
public:
    AUDIO_KEY nameClip = AUDIO_KEY::NONE;  // what it plays, or last played
    Engine::AudioSource* myAudioSource = nullptr;
    // The pending real-time call that makes an effect player idle again.
    Engine::Tween tweenDeactive;

    // A new root object named `name`, kept across scene changes, with a (looping) audio source.
    static SoundScript& Create(const std::string& name, bool loop);

    bool IsBusy() const;

    // Effect players: take the key's name, become busy, play the clip once and become idle when
    // its length has passed in real time, whatever the game's time scale.
    void PlayOnce(AUDIO_KEY key, Engine::AudioClipPtr clip);
    // Cuts the effect short and makes the player idle at once.
    void StopAndFree();

    // The music player: restarts with a new track, looping.
    void PlayTrack(AUDIO_KEY key, Engine::AudioClipPtr clip);

    void SetVolume(float volume);
    void SetMute(bool mute);
    // Fades on real time (music keeps fading while the game is paused); replaces a running fade.
    void FadeVolume(float to, float duration);
};

}  // namespace Vialora
