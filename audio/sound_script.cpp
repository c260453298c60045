/*
 * Builds and drives single players, using the object's active flag as the busy flag. PlayOnce sets
 * it and schedules a delayed call that clears it, while PlayTrack schedules nothing, so a music
 * player stays active.
 */
#include "audio/sound_script.h"

#include "platform/audio_source.h"
#include "platform/game_object.h"

namespace Vialora {

SoundScript& SoundScript::Create(const std::string& name, bool loop) {
    auto& object = Engine::GameObject::Create(name);
    Engine::GameObject::DontDestroyOnLoad(&object);
    auto& source = object.AddComponent<Engine::AudioSource>();
    source.SetLoop(loop);
    auto& script = object.AddComponent<SoundScript>();
    script.myAudioSource = &source;
    return script;
}

bool SoundScript::IsBusy() const { return gameObject().activeSelf(); }

void SoundScript::PlayOnce(AUDIO_KEY key, Engine::AudioClipPtr clip) {
    // A call left from an earlier effect would switch the object off partway through the new clip.
    tweenDeactive.Kill();
    nameClip = key;
    gameObject().SetName(AudioKeyName(key));
    gameObject().SetActive(true);
    // Read the length before the clip is moved away below. A null clip counts as 0 seconds, so the
    // player is due to become idle at once.
    const float length = clip ? clip->length : 0.0f;
    myAudioSource->SetClip(std::move(clip));
    myAudioSource->Play();
    tweenDeactive = Engine::Tweens::DelayedCall(
        length, [this] { gameObject().SetActive(false); }, /*ignoreTimeScale*/ true, &gameObject());
}

void SoundScript::StopAndFree() {
    myAudioSource->Stop();
    tweenDeactive.Kill();
    gameObject().SetActive(false);
}

void SoundScript::PlayTrack(AUDIO_KEY key, Engine::AudioClipPtr clip) {
    nameClip = key;
    gameObject().SetName(AudioKeyName(key));
    myAudioSource->SetClip(std::move(clip));
    myAudioSource->Play();
}

void SoundScript::SetVolume(float volume) { myAudioSource->SetVolume(volume); }
void SoundScript::SetMute(bool mute) { myAudioSource->SetMute(mute); }

void SoundScript::FadeVolume(float to, float duration) {
    Engine::AudioSource* source = myAudioSource;
    // Fades carry the source as their target, so this ends the running one; two together would
    // both write the volume. The start value is read from the source, which is why a fade in from
    // silence needs SetVolume(0) first.
    Engine::Tweens::Kill(source);
    Engine::Tweens::To(std::function<float()>([source] { return source->volume(); }),
                       std::function<void(float)>([source](float v) { source->SetVolume(v); }), to, duration)
        .SetUpdate(/*ignoreTimeScale*/ true)
        .SetTarget(source)
        .SetLink(&gameObject());
}

}  // namespace Vialora
