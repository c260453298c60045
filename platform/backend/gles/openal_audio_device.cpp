#include "platform/backend/gles/openal_audio_device.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/debug.h"
#include "platform/input.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// Whether the page's sound is not running: a browser holds it until the player first touches the
// page, and a sound started before then is heard when it resumes.
EM_JS(int, SoundHeld, (), {
    try {
        var ctx = AL.currentCtx;
        return ctx && ctx.audioCtx && ctx.audioCtx.state != 'running' ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
#endif

namespace Engine {

OpenAlAudioDevice::OpenAlAudioDevice(bool logNow) {
    device_ = alcOpenDevice(nullptr);
    if (!device_) {
        openNote_ = "No sound device; the game plays silent";
    } else {
        context_ = alcCreateContext(device_, nullptr);
        // A failure here resets both pointers, so context_ alone tells whether there is sound.
        if (!context_ || !alcMakeContextCurrent(context_)) {
            openNote_ = "The sound device cannot be used; the game plays silent";
            if (context_) alcDestroyContext(context_);
            context_ = nullptr;
            alcCloseDevice(device_);
            device_ = nullptr;
        }
    }
    if (logNow && !openNote_.empty()) Debug::Log(openNote_);
}

OpenAlAudioDevice::~OpenAlAudioDevice() {
    if (!context_) return;
    // Sources go before buffers because OpenAL refuses to delete a buffer still attached to a
    // source. Both need the context current, so it is released last.
    for (auto& [source, al] : sources_) {
        alSourceStop(al);
        alDeleteSources(1, &al);
    }
    for (auto& [file, buffer] : buffers_)
        if (buffer) alDeleteBuffers(1, &buffer);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

unsigned OpenAlAudioDevice::BufferFor(const AudioClip& clip) {
    const std::string key = clip.file.string();
    if (auto it = buffers_.find(key); it != buffers_.end()) return it->second;
    const std::vector<int16_t>& samples = clip.Samples();
    ALuint buffer = 0;
    if (!samples.empty() && (clip.channels == 1 || clip.channels == 2) && clip.sampleRate > 0) {
        alGenBuffers(1, &buffer);
        // The size is in bytes: 88200 samples make 176400.
        alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
                     static_cast<ALsizei>(samples.size() * sizeof(int16_t)), clip.sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    if (!buffer) Debug::LogError("The sound " + clip.name + " cannot be played");
    buffers_[key] = buffer;  // a clip that failed once is not decoded again
    return buffer;
}

void OpenAlAudioDevice::Apply(AudioSource& source, unsigned al) {
    alSourcef(al, AL_GAIN, source.mute() ? 0.0f : source.volume());
    alSourcei(al, AL_LOOPING, source.loop() ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::OnPlay(AudioSource& source) {
    if (!context_ || !source.clip()) return;
#ifdef __EMSCRIPTEN__
    // Before the first touch a sound of one moment would be heard at that touch, out of its moment
    // (the level's start sound came with the first lift): it is let go. Music (a loop) starts and is
    // heard from the first touch.
    if (!source.loop() && !Input::EverPressed() && SoundHeld()) return;
#endif
    const unsigned buffer = BufferFor(*source.clip());
    if (!buffer) return;
    unsigned& al = sources_[&source];
    if (!al) {
        alGenSources(1, &al);
        alSourcei(al, AL_SOURCE_RELATIVE, AL_TRUE);
    }
    alSourceStop(al);
    alSourcei(al, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, al);
    alSourcePlay(al);
}

void OpenAlAudioDevice::OnStop(AudioSource& source) {
    if (auto it = sources_.find(&source); it != sources_.end()) alSourceStop(it->second);
}

void OpenAlAudioDevice::OnChanged(AudioSource& source) {
    if (auto it = sources_.find(&source); it != sources_.end()) Apply(source, it->second);
}

void OpenAlAudioDevice::OnDestroyed(AudioSource& source) {
    auto it = sources_.find(&source);
    if (it == sources_.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    // The key is an address, which a later source may reuse; a leftover entry would hand it a
    // deleted AL source.
    sources_.erase(it);
}

}  // namespace Engine
