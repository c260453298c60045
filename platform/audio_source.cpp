/*
 * Keeps the playback state itself and tells the sound device, when there is one, about each
 * change, so a source behaves the same without a device. Advance moves the position and ends a
 * finished clip through Stop, the same path a disabled component takes.
 */
#include "platform/audio_source.h"

#include <algorithm>

#include "platform/runtime.h"

namespace Engine {

namespace {
IAudioDevice* Device() { return Runtime::Get().AudioDevice(); }
}  // namespace

AudioSource::~AudioSource() {
    if (auto* d = Device()) d->OnDestroyed(*this);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (auto* d = Device()) d->OnChanged(*this);
}
void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (auto* d = Device()) d->OnChanged(*this);
}
void AudioSource::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    if (auto* d = Device()) d->OnChanged(*this);
}

void AudioSource::Play() {
    time_ = 0.0f;
    playing_ = clip_ != nullptr && isActiveAndEnabled();
    if (playing_)
        if (auto* d = Device()) d->OnPlay(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    time_ = 0.0f;
    if (auto* d = Device()) d->OnStop(*this);
}

void AudioSource::Advance(float dt) {
    if (!playing_ || !clip_) return;
    time_ += dt;
    if (time_ >= clip_->length) {
        // A looping clip of zero length stops too, as the wrap below would never end. With a
        // length of 2, a time of 5 wraps to 1.
        if (loop_ && clip_->length > 0) {
            while (time_ >= clip_->length) time_ -= clip_->length;
        } else {
            Stop();
        }
    }
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace Engine
