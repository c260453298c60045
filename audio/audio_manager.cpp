/*
 * Keeps the sound and music switches in PrefManager with no cached copy, and raises the matching
 * event once a new value is stored.
 */
#include "audio/audio_manager.h"

#include "economy/pref_manager.h"

namespace Vialora {

namespace {
constexpr const char* kSound = "IsSoundEnable";
constexpr const char* kMusic = "IsMusicEnable";
}  // namespace

bool AudioManager::IsSoundEnable() { return PrefManager::GetBool(kSound, true); }
void AudioManager::SetIsSoundEnable(bool value) {
    // The getter counts a missing key as on, so setting true on a fresh store writes nothing and
    // raises nothing.
    if (value == IsSoundEnable()) return;
    PrefManager::SetBool(kSound, value);
    SoundStateChanged.Invoke(value);
}

bool AudioManager::IsMusicEnable() { return PrefManager::GetBool(kMusic, true); }
void AudioManager::SetIsMusicEnable(bool value) {
    if (value == IsMusicEnable()) return;
    PrefManager::SetBool(kMusic, value);
    MusicStateChanged.Invoke(value);
}

}  // namespace Vialora
