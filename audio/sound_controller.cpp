/*
 * Turns sound names into playing clips: Start fills dictSounds from soundConfig, and PlaySound and
 * PlayMusic look clips up there through GetAudioClip. A clip still on its way enters the same map
 * later, when an arrival event calls TakeArrived, which stores it or parks its path in decoding_
 * for Update to retry. The isSound flag stops new effects, while isMusic only mutes the track.
 * soundConfig has to be filled before Start, which reads it once to build the map and decide
 * whether to listen for arrivals.
 */
#include "audio/sound_controller.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "audio/audio_manager.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/late_assets.h"
#include "platform/ui/ui_sounds.h"

using Vialora::AUDIO_KEY;
using Vialora::AudioManager;
using Vialora::SoundScript;

namespace {
// Resource paths are the same in any case of their letters.
bool SamePath(std::string_view a, std::string_view b) {
    // Only ASCII letters are folded, so "Sounds/A" equals "sounds/a"; other bytes must match
    // exactly.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        const char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}
}  // namespace

void SoundController::OnInit() {
    clickSound_ = Engine::UiSounds::Click.Install([this] { PlaySound(AUDIO_KEY::SOUND_UI_CLICK, 1.0f); });
}

// The click handler and the arrival callback both capture this, so they are released before the
// base class's own teardown.
void SoundController::OnDestroy() {
    clickSound_.Reset();
    arrivedSubscription_.Reset();
    Singleton::OnDestroy();
}

void SoundController::Start() {
    SetMusic(AudioManager::IsMusicEnable());
    isSound = AudioManager::IsSoundEnable();

    dictSounds.clear();
    for (const auto& item : soundConfig.sounds) {
        // The first entry of a key wins; a repeated key is a mistake in the asset, but it must not
        // cost the rest of the sounds.
        if (!dictSounds.emplace(item.key, item.clip).second)
            Engine::Debug::LogError("SoundConfig: key " + std::string(Vialora::AudioKeyName(item.key)) +
                                    " is configured more than once; the first entry is used");
    }

    if (!soundConfig.coming.empty())
        arrivedSubscription_ =
            Engine::LateAssets::Arrived.Subscribe([this](const std::string& path) { TakeArrived(path); });
    soundStateSubscription_ = AudioManager::SoundStateChanged.Subscribe([this](bool on) { isSound = on; });
    musicStateSubscription_ = AudioManager::MusicStateChanged.Subscribe([this](bool on) { SetMusic(on); });
}

void SoundController::PlaySound(AUDIO_KEY nameClip, float volume) {
    if (!isSound) return;
    // Recorded before the clip lookup, so a key without a clip still appears in the record.
    if (recordingPlayedSounds_) playedSounds_.push_back({nameClip, volume});

    auto clip = GetAudioClip(nameClip);
    if (!clip) return;

    tempSound = nullptr;
    // The loop does not stop at a match, so the last idle player wins: with players 0 and 2 idle,
    // 2 is taken.
    for (SoundScript* player : objSounds)
        if (!player->IsBusy()) tempSound = player;
    if (!tempSound) {
        tempSound = &SoundScript::Create("SOUND", /*loop*/ false);
        objSounds.push_back(tempSound);
    }
    tempSound->SetVolume(volume);
    tempSound->PlayOnce(nameClip, std::move(clip));
}

void SoundController::StopSound(AUDIO_KEY nameClip) {
    for (SoundScript* player : objSounds) {
        if (player->IsBusy() && player->nameClip == nameClip) {
            player->StopAndFree();
            return;
        }
    }
}

// A track whose clip has not arrived is still started, with a null clip; TakeArrived later
// recognises it by its name and the empty audio source.
void SoundController::PlayMusic(AUDIO_KEY nameClip) {
    if (!objMusic) objMusic = &SoundScript::Create("MUSIC", /*loop*/ true);
    if (objMusic->nameClip != nameClip) {
        objMusic->SetVolume(0.0f);
        objMusic->PlayTrack(nameClip, GetAudioClip(nameClip));
        objMusic->FadeVolume(kMusicVolume, kMusicFadeSeconds);
    }
    objMusic->SetMute(!isMusic);
}

void SoundController::SetMusic(bool isOn) {
    // Set before the calls below, which read it to choose the mute. Turning music off therefore
    // silences the track at once, and the fade to 0 runs unheard.
    isMusic = isOn;
    if (isOn)
        ResumeMusic();
    else
        StopMusic();
}

void SoundController::ResumeMusic() {
    if (!objMusic) return;
    if (isMusic) objMusic->SetMute(false);
    objMusic->FadeVolume(kMusicVolume, kMusicFadeSeconds);
}

// Called directly while music is on, this leaves the track unmuted, so the fade from 0.7 to 0 is
// audible.
void SoundController::StopMusic() {
    if (!objMusic) return;
    if (!isMusic) objMusic->SetMute(true);
    objMusic->FadeVolume(0.0f, kMusicFadeSeconds);
}

void SoundController::MuteMusic(bool isMute) {
    if (isMusic && objMusic) objMusic->SetMute(isMute);
}

void SoundController::SetSound(bool isOn) { isSound = isOn; }

// Goes through the whole list, since several keys may share one clip. A key already in dictSounds
// is skipped, so a repeated call does not restart its track.
void SoundController::TakeArrived(const std::string& path) {
    for (const Vialora::SoundConfig::ComingClip& coming : soundConfig.coming) {
        if (!SamePath(coming.clip, path)) continue;
        Engine::AudioClipPtr clip = Engine::LateAssets::Instance().LoadAudioClip(coming.clip);
        if (!clip) continue;
        // Where the game decodes sounds ahead, a piece a frame, the track waits for its last piece:
        // decoded whole in the frame that starts it, it would stall the game for a moment.
        if (!clip->Decoded() && Engine::DecodingAhead()) {
            // Two keys with the same clip would otherwise queue the path twice.
            if (std::find(decoding_.begin(), decoding_.end(), path) == decoding_.end()) decoding_.push_back(path);
            continue;
        }
        if (!dictSounds.emplace(coming.key, clip).second) continue;
        // The track asked for while it was on its way starts now, fading in as it would have.
        if (objMusic && objMusic->nameClip == coming.key && !objMusic->myAudioSource->clip()) {
            objMusic->SetVolume(0.0f);
            objMusic->PlayTrack(coming.key, clip);
            objMusic->FadeVolume(kMusicVolume, kMusicFadeSeconds);
            objMusic->SetMute(!isMusic);
        }
    }
}

void SoundController::Update() {
    if (decoding_.empty()) return;
    std::vector<std::string> waiting;
    // TakeArrived may push a path back into decoding_, so the list is emptied first; each waiting
    // path is tried once a frame.
    waiting.swap(decoding_);
    for (const std::string& path : waiting) TakeArrived(path);
}

// A clip counts as coming in two stages: until it arrives, and then while its path waits in
// decoding_. Without the second, GetAudioClip would log an error during decoding.
bool SoundController::IsComing(AUDIO_KEY key) const {
    for (const Vialora::SoundConfig::ComingClip& coming : soundConfig.coming) {
        if (coming.key != key) continue;
        if (Engine::LateAssets::Instance().IsComing(coming.clip)) return true;
        for (const std::string& path : decoding_)
            if (SamePath(coming.clip, path)) return true;
    }
    return false;
}

Engine::AudioClipPtr SoundController::GetAudioClip(AUDIO_KEY nameFile) {
    auto it = dictSounds.find(nameFile);
    if ((it == dictSounds.end() || !it->second) && IsComing(nameFile)) return nullptr;  // not here yet: silence
    if (it == dictSounds.end() || !it->second) {
        Engine::Debug::LogError("WHY---!!!");
        return nullptr;
    }
    return it->second;
}
