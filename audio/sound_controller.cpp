#include "audio/sound_controller.h"

#include <string>

#include "audio/audio_manager.h"
#include "platform/audio_source.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/ui_sounds.h"

using Vialora::AUDIO_KEY;
using Vialora::AudioManager;
using Vialora::SoundScript;

void SoundController::OnInit() {
    clickSound_ = Engine::UiSounds::Click.Install([this] { PlaySound(AUDIO_KEY::SOUND_UI_CLICK, 1.0f); });
}

void SoundController::OnDestroy() {
    clickSound_.Reset();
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

    soundStateSubscription_ = AudioManager::SoundStateChanged.Subscribe([this](bool on) { isSound = on; });
    musicStateSubscription_ = AudioManager::MusicStateChanged.Subscribe([this](bool on) { SetMusic(on); });
}

void SoundController::PlaySound(AUDIO_KEY nameClip, float volume) {
    if (!isSound) return;
    playedSounds_.push_back({nameClip, volume});

    auto clip = GetAudioClip(nameClip);
    if (!clip) return;

    tempSound = nullptr;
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

void SoundController::StopMusic() {
    if (!objMusic) return;
    if (!isMusic) objMusic->SetMute(true);
    objMusic->FadeVolume(0.0f, kMusicFadeSeconds);
}

void SoundController::MuteMusic(bool isMute) {
    if (isMusic && objMusic) objMusic->SetMute(isMute);
}

void SoundController::SetSound(bool isOn) { isSound = isOn; }

Engine::AudioClipPtr SoundController::GetAudioClip(AUDIO_KEY nameFile) {
    auto it = dictSounds.find(nameFile);
    if (it == dictSounds.end() || !it->second) {
        Engine::Debug::LogError("WHY---!!!");
        return nullptr;
    }
    return it->second;
}
