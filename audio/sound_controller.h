#pragma once
// Plays every sound of the game by name: effects on a pool of players that grows as effects
// overlap and is never shrunk, and one looping music track that fades in and out. Lives for the
// whole run (one instance, kept across scene changes); follows the sound and music settings
// through their change events after reading them once at its start.
//
//   auto& controller = object.AddComponent<SoundController>();
//   controller.soundConfig = Vialora::SoundConfig::Load();     // before its first frame
//   ...
//   SoundController::Instance()->PlaySound(Vialora::AUDIO_KEY::SOUND_UI_CLICK, 1.0f);
//
// While it exists it answers the click-sound seam of every control (Engine::UiSounds::Click).
#include <map>
#include <vector>

#include "audio/audio_key.h"
#include "audio/sound_config.h"
#include "audio/sound_script.h"
#include "platform/event.h"
#include "platform/singleton.h"

class SoundController : public Engine::Singleton<SoundController> {
public:
    static constexpr float kMusicVolume = 0.7f;
    static constexpr float kMusicFadeSeconds = 0.3f;

    Vialora::SoundConfig soundConfig;  // scene-set
    std::map<Vialora::AUDIO_KEY, Engine::AudioClipPtr> dictSounds;
    std::vector<Vialora::SoundScript*> objSounds;  // effect players, in creation order
    Vialora::SoundScript* objMusic = nullptr;      // created by the first PlayMusic
    Vialora::SoundScript* tempSound = nullptr;     // the player of the latest effect
    bool isSound = true;
    bool isMusic = true;

    // Plays an effect once on an idle player (a new one when all are busy). Silent while sound is
    // off; effects already playing are not cut when it is turned off. A key without a clip is
    // logged and takes no player, so nothing is heard and the pool does not grow for it.
    void PlaySound(Vialora::AUDIO_KEY nameClip, float volume);
    // Stops the first busy player, in pool order, that plays nameClip.
    void StopSound(Vialora::AUDIO_KEY nameClip);

    // Plays a track in a loop; asking again for the track that is playing changes nothing. While
    // music is off the track still runs, muted, so turning music on brings it back in place.
    void PlayMusic(Vialora::AUDIO_KEY nameClip);
    void SetMusic(bool isOn);
    // Fade in to 0.7 (unmuting unless music is off) / fade out to 0 (muting when music is off).
    void ResumeMusic();
    void StopMusic();
    // For the ads controller while an ad plays; ignored while music is off.
    void MuteMusic(bool isMute);
    void SetSound(bool isOn);

    // The configured clip, or none (logging "WHY---!!!") for a key without one. A clip still on its
    // way (a late asset) is none without a word; once it arrives it is taken, and the music asked
    // for in the meantime starts.
    Engine::AudioClipPtr GetAudioClip(Vialora::AUDIO_KEY nameFile);

    // Every PlaySound that got past the sound setting, in order, kept only while something asked for
    // it (the scripted driver and tests): the shipped game keeps no record, which would grow for as
    // long as it runs. Asking applies to every controller, also those built later.
    static void SetRecordingPlayedSounds(bool on) { recordingPlayedSounds_ = on; }
    static bool IsRecordingPlayedSounds() { return recordingPlayedSounds_; }
    struct PlayedSound {
        Vialora::AUDIO_KEY key;
        float volume;
    };
    const std::vector<PlayedSound>& PlayedSounds() const { return playedSounds_; }
    void ClearPlayedSounds() { playedSounds_.clear(); }

protected:
    void OnInit() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

private:
    void TakeArrived(const std::string& path);
    bool IsComing(Vialora::AUDIO_KEY key) const;

    Engine::Subscription clickSound_;  // answers the economy's click-sound seam while this lives
    Engine::Subscription arrivedSubscription_;
    Engine::Subscription soundStateSubscription_;
    Engine::Subscription musicStateSubscription_;
    std::vector<PlayedSound> playedSounds_;
    std::vector<std::string> decoding_;  // arrived, being decoded ahead before they are taken
    static inline bool recordingPlayedSounds_ = false;
};
