#pragma once
// Plays the engine's audio sources through OpenAL (Emscripten's Web Audio version in the browser).
// A clip becomes one buffer the first time it plays (WAV or Ogg Vorbis, through AudioClip::Samples);
// each source gets an AL source of its own. Without a sound device the game runs silent: playback
// state lives in AudioSource either way.
#include <AL/alc.h>

#include <string>
#include <unordered_map>

#include "platform/audio_source.h"

namespace Engine {

class OpenAlAudioDevice : public IAudioDevice {
public:
    // Opens the default device. With logNow off, what went wrong is only kept (OpenNote), so the
    // device can be opened on a worker and the note logged by the thread that owns the log.
    explicit OpenAlAudioDevice(bool logNow = true);
    ~OpenAlAudioDevice() override;
    OpenAlAudioDevice(const OpenAlAudioDevice&) = delete;
    OpenAlAudioDevice& operator=(const OpenAlAudioDevice&) = delete;

    bool Available() const { return context_ != nullptr; }
    // Why the game plays silent; empty when the device is in use.
    const std::string& OpenNote() const { return openNote_; }

    void OnPlay(AudioSource& source) override;
    void OnStop(AudioSource& source) override;
    void OnChanged(AudioSource& source) override;
    void OnDestroyed(AudioSource& source) override;

private:
    unsigned BufferFor(const AudioClip& clip);
    void Apply(AudioSource& source, unsigned al);

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::string openNote_;
    std::unordered_map<std::string, unsigned> buffers_;  // by clip file: the store caches clips by path
    std::unordered_map<const AudioSource*, unsigned> sources_;
};

}  // namespace Engine
