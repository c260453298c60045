/*
 * Drives the sound controller through its own calls and the AudioManager switches, then steps the
 * headless backend so that fades and clip ends happen in real time. Results are read from three
 * places: the pool of effect players in objSounds, the optional PlayedSounds record of requests,
 * and the backend's Plays list of what actually started. Comparing them tells a refused request
 * from one that was accepted but had nothing to play. Stored preferences must be set before
 * StartController, whose first frame reads them, and the waits are chosen around the clip lengths
 * in DefaultConfig.
 */
#include "audio/sound_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio/audio_manager.h"
#include "economy/pref_manager.h"
#include "platform/audio_source.h"
#include "platform/debug.h"
#include "platform/ui/ui_sounds.h"
#include "tests/audio/audio_fixture.h"

namespace Vialora::Testing {
namespace {

using SoundControllerTest = AudioTest;

// Asks the audio source itself, whereas IsBusy is the player's own state; tests check both so that
// the two cannot drift apart.
bool Playing(SoundScript* player) { return player->myAudioSource->isPlaying(); }

TEST_F(SoundControllerTest, TurningSoundOffSilencesLaterEffectsOnly) {
    auto& controller = StartController();
    controller.PlaySound(AUDIO_KEY::SOUND_WATER, 0.6f);
    ASSERT_EQ(controller.objSounds.size(), 1u);
    SoundScript* water = controller.objSounds[0];

    // From here a request is dropped before it reaches the pool, the record or the device, so all
    // three counts stay at 1 below.
    AudioManager::SetIsSoundEnable(false);
    EXPECT_FALSE(controller.isSound);
    controller.PlaySound(AUDIO_KEY::SOUND_UI_CLICK, 1.0f);
    // Half of the 1.0 s water clip: long enough for a wrongly started click to show, short enough
    // that water must still be playing.
    RunRealSeconds(0.5f);

    EXPECT_EQ(controller.objSounds.size(), 1u);
    EXPECT_TRUE(water->IsBusy());
    EXPECT_TRUE(Playing(water));
    EXPECT_EQ(backend_.Audio().Plays().size(), 1u);
    ASSERT_EQ(controller.PlayedSounds().size(), 1u);
    EXPECT_EQ(controller.PlayedSounds()[0].key, AUDIO_KEY::SOUND_WATER);
    EXPECT_FLOAT_EQ(controller.PlayedSounds()[0].volume, 0.6f);

    AudioManager::SetIsSoundEnable(true);
    controller.PlaySound(AUDIO_KEY::SOUND_UI_CLICK, 1.0f);
    EXPECT_EQ(controller.PlayedSounds().size(), 2u);
}

// Two requests for one key in the same frame need two players, since each keeps its own volume.
TEST_F(SoundControllerTest, OverlappingEffectsGetTheirOwnPlayersAndStopSoundStopsTheFirstBusyOne) {
    auto& controller = StartController();
    controller.PlaySound(AUDIO_KEY::SOUND_WATER, 0.4f);
    controller.PlaySound(AUDIO_KEY::SOUND_WATER, 0.8f);
    ASSERT_EQ(controller.objSounds.size(), 2u);
    SoundScript* first = controller.objSounds[0];
    SoundScript* second = controller.objSounds[1];
    EXPECT_EQ(first->gameObject().name(), "SOUND_WATER");
    EXPECT_EQ(second->gameObject().name(), "SOUND_WATER");
    EXPECT_FLOAT_EQ(first->myAudioSource->volume(), 0.4f);
    EXPECT_FLOAT_EQ(second->myAudioSource->volume(), 0.8f);

    // Both players match the key; the search goes in pool order, so the one at index 0 stops and
    // index 1 plays on.
    controller.StopSound(AUDIO_KEY::SOUND_WATER);
    EXPECT_FALSE(first->IsBusy());
    EXPECT_FALSE(Playing(first));
    EXPECT_TRUE(second->IsBusy());
    EXPECT_TRUE(Playing(second));

    controller.StopSound(AUDIO_KEY::SOUND_UI_CLICK);  // nothing plays it
    EXPECT_TRUE(second->IsBusy());

    // The next effect takes the last idle player found in the pool: here the first one.
    controller.PlaySound(AUDIO_KEY::SOUND_UI_CLICK, 1.0f);
    EXPECT_EQ(controller.tempSound, first);
    EXPECT_EQ(first->gameObject().name(), "SOUND_UI_CLICK");
    EXPECT_EQ(controller.objSounds.size(), 2u);

    // Outlasts the 1.0 s water clip on the second player and the 0.2 s click on the first, so both
    // are idle and the last one in the pool is picked next.
    RunRealSeconds(1.1f);
    EXPECT_FALSE(first->IsBusy());
    EXPECT_FALSE(second->IsBusy());
    controller.PlaySound(AUDIO_KEY::SOUND_UI_CLICK, 1.0f);
    EXPECT_EQ(controller.tempSound, second);
}

TEST_F(SoundControllerTest, EffectPlayerIsFreedAfterTheClipLengthInRealTime) {
    auto& controller = StartController();
    Engine::Time::SetTimeScale(0.0f);                            // the game paused: effects must still end
    controller.PlaySound(AUDIO_KEY::SOUND_BOTTLE_SELECT, 0.5f);  // a 0.5 s clip
    SoundScript* player = controller.objSounds.at(0);

    // 0.4 s falls short of the 0.5 s clip and the further 0.2 s takes it to 0.6 s, which brackets
    // the moment the player is freed. With the time scale at 0, a scaled timer would never get
    // there.
    RunRealSeconds(0.4f);
    EXPECT_TRUE(player->IsBusy());
    RunRealSeconds(0.2f);
    EXPECT_FALSE(player->IsBusy());
    EXPECT_FALSE(Playing(player));
    EXPECT_EQ(player->nameClip, AUDIO_KEY::SOUND_BOTTLE_SELECT);  // what it last played

    // The freed player is taken again, so the pool does not grow.
    controller.PlaySound(AUDIO_KEY::SOUND_WATER, 1.0f);
    EXPECT_EQ(controller.objSounds.size(), 1u);
    EXPECT_TRUE(player->IsBusy());
}

TEST_F(SoundControllerTest, PlayingTheSameMusicAgainDoesNotRestartIt) {
    auto& controller = StartController();
    controller.PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    ASSERT_NE(controller.objMusic, nullptr);
    Engine::AudioSource* source = controller.objMusic->myAudioSource;
    EXPECT_EQ(controller.objMusic->gameObject().name(), "MUSIC_BACKGROUND");
    EXPECT_TRUE(source->loop());
    EXPECT_FALSE(source->mute());

    RunRealSeconds(1.0f);
    controller.PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    // A restart would add a second play and put the position back near 0 instead of near 1.0 s.
    EXPECT_EQ(backend_.Audio().Plays().size(), 1u);
    EXPECT_NEAR(source->time(), 1.0f, 0.05f);
    EXPECT_NEAR(source->volume(), 0.7f, 1e-4f);
}

// Music that is off still runs, muted, so switching it on brings it back in place with a fade
// that runs on real time.
TEST_F(SoundControllerTest, MusicOffAtStartPlaysMutedAndSwitchingOnFadesIn) {
    // Has to come before StartController, because the controller picks the setting up when it
    // starts.
    PrefManager::SetInt("IsMusicEnable", 0);
    auto& controller = StartController();
    EXPECT_FALSE(controller.isMusic);
    controller.PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    Engine::AudioSource* source = controller.objMusic->myAudioSource;
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->mute());

    // With scaled time stopped, the volume can only rise if the fade counts real time.
    Engine::Time::SetTimeScale(0.0f);
    AudioManager::SetIsMusicEnable(true);
    EXPECT_FALSE(source->mute());
    // Caught midway: at 0.15 s the volume lies strictly between silence and the full 0.7, and by
    // 0.32 s in total it has arrived. A jump straight to 0.7 would fail the upper bound.
    RunRealSeconds(0.15f);
    EXPECT_GT(source->volume(), 0.05f);
    EXPECT_LT(source->volume(), 0.65f);
    RunRealSeconds(0.17f);
    EXPECT_NEAR(source->volume(), 0.7f, 1e-4f);
    EXPECT_EQ(backend_.Audio().Plays().size(), 1u);
}

TEST_F(SoundControllerTest, SwitchingMusicOffMutesAndFadesOutWithoutStoppingTheTrack) {
    auto& controller = StartController();
    controller.PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    RunRealSeconds(0.5f);
    Engine::AudioSource* source = controller.objMusic->myAudioSource;

    AudioManager::SetIsMusicEnable(false);
    // The mute is immediate, with no frame run in between; only the volume takes time to reach 0.
    EXPECT_TRUE(source->mute());
    RunRealSeconds(0.35f);
    EXPECT_NEAR(source->volume(), 0.0f, 1e-4f);
    EXPECT_TRUE(source->isPlaying());

    controller.MuteMusic(false);  // the ads controller cannot unmute music the player turned off
    EXPECT_TRUE(source->mute());
    // Asking for the track again while music is off must not lift the mute either.
    controller.PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    EXPECT_TRUE(source->mute());

    AudioManager::SetIsMusicEnable(true);
    EXPECT_FALSE(source->mute());
    // With music switched on, the mute request works both ways, and the single entry in Plays
    // shows that the track ran through all of it.
    controller.MuteMusic(true);
    EXPECT_TRUE(source->mute());
    controller.MuteMusic(false);
    RunRealSeconds(0.35f);
    EXPECT_FALSE(source->mute());
    EXPECT_NEAR(source->volume(), 0.7f, 1e-4f);
    EXPECT_EQ(backend_.Audio().Plays().size(), 1u);
}

// Unlike a key without a clip, a request made while sound is off is not even recorded.
TEST_F(SoundControllerTest, SoundOffAtStartIsRead) {
    PrefManager::SetInt("IsSoundEnable", 0);
    auto& controller = StartController();
    controller.PlaySound(AUDIO_KEY::SOUND_UI_CLICK, 1.0f);
    EXPECT_TRUE(controller.objSounds.empty());
    EXPECT_TRUE(controller.PlayedSounds().empty());
}

TEST_F(SoundControllerTest, KeyWithoutAClipLogsAndTakesNoPlayer) {
    auto& controller = StartController();
    Engine::LogCapture log;
    EXPECT_EQ(controller.GetAudioClip(AUDIO_KEY::SOUND_GAME_VICTORY), nullptr);
    EXPECT_TRUE(log.Contains("WHY---!!!"));
    log.Clear();

    controller.PlaySound(AUDIO_KEY::SOUND_GAME_VICTORY, 1.0f);
    // One request gives one error. The request is recorded before the clip is looked up, so
    // PlayedSounds holds it although no player was taken and nothing reached the device.
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.Contains("WHY---!!!"));
    EXPECT_TRUE(controller.objSounds.empty());
    ASSERT_EQ(controller.PlayedSounds().size(), 1u);
    EXPECT_EQ(controller.PlayedSounds()[0].key, AUDIO_KEY::SOUND_GAME_VICTORY);
    EXPECT_TRUE(backend_.Audio().Plays().empty());
}

TEST_F(SoundControllerTest, RepeatedKeyInTheConfigurationKeepsTheFirstAndTheRest) {
    auto config = DefaultConfig();
    // Keeps its own hold on the clip, as the configuration is moved into the controller below.
    auto first = config.sounds[1].clip;  // SOUND_UI_CLICK
    config.sounds.push_back({AUDIO_KEY::SOUND_UI_CLICK, MakeClip("Sounds/other", 3.0f)});
    config.sounds.push_back({AUDIO_KEY::SOUND_GAME_START, MakeClip("Sounds/SOUND_GAME_START", 1.0f)});
    // Capturing must begin before the controller starts, since that is when the repeated key is
    // reported.
    Engine::LogCapture log;
    auto& controller = StartController(std::move(config));
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_EQ(controller.GetAudioClip(AUDIO_KEY::SOUND_UI_CLICK), first);
    EXPECT_NE(controller.GetAudioClip(AUDIO_KEY::SOUND_GAME_START), nullptr);
    AudioManager::SetIsSoundEnable(false);  // the start went on to subscribe
    EXPECT_FALSE(controller.isSound);
}

TEST_F(SoundControllerTest, PlayersSurviveSceneChangesAndALaterControllerRemovesItself) {
    auto& controller = StartController();
    // Loading this scene creates a second controller, which has to give way to the one already
    // running.
    Engine::Runtime::Get().RegisterScene(
        "Main", [] { Engine::GameObject::Create("SoundController").AddComponent<SoundController>(); });
    controller.PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    controller.PlaySound(AUDIO_KEY::SOUND_WATER, 1.0f);
    Engine::Runtime::Get().LoadScene("Main");
    backend_.StepFrames(2);

    EXPECT_EQ(SoundController::Instance(), &controller);
    EXPECT_TRUE(controller.objSounds.at(0)->IsBusy());
    EXPECT_TRUE(controller.objMusic->myAudioSource->isPlaying());
    int controllers = 0;
    // Finds neither controller: the newcomer is gone, and the survivor is not among the roots of
    // the active scene.
    for (const auto& root : Engine::Runtime::Get().ActiveScene().roots())
        controllers += root->GetComponent<SoundController>() != nullptr;
    EXPECT_EQ(controllers, 0);
}

// The game asks for no record of its sounds: a long session of pours is heard in full and keeps
// nothing, so the controller's memory stays as it was.
TEST_F(SoundControllerTest, NoRecordOfPlayedSoundsUnlessAskedFor) {
    auto& controller = StartController(DefaultConfig(), /*recordPlayedSounds*/ false);
    for (int i = 0; i < 300; ++i) {
        controller.PlaySound(AUDIO_KEY::SOUND_WATER, 1.0f);
        Engine::UiSounds::Click();
        RunRealSeconds(1.0f);
    }
    // 300 rounds of one water sound and one click make 600 plays.
    EXPECT_EQ(backend_.Audio().Plays().size(), 600u) << "every sound is still heard";
    EXPECT_TRUE(controller.PlayedSounds().empty());
    // Zero capacity is stricter than empty: the record never allocated storage, rather than being
    // filled and cleared.
    EXPECT_EQ(controller.PlayedSounds().capacity(), 0u);

    // The switch takes effect on a controller that is already running, and the 600 earlier sounds
    // are not added afterwards.
    SoundController::SetRecordingPlayedSounds(true);  // the scripted driver asks
    controller.PlaySound(AUDIO_KEY::SOUND_WATER, 0.5f);
    ASSERT_EQ(controller.PlayedSounds().size(), 1u);
    EXPECT_EQ(controller.PlayedSounds()[0].key, AUDIO_KEY::SOUND_WATER);
}

TEST_F(SoundControllerTest, AnswersTheClickSoundHookWhileItLives) {
    auto& controller = StartController();
    Engine::UiSounds::Click();
    ASSERT_EQ(controller.PlayedSounds().size(), 1u);
    EXPECT_EQ(controller.PlayedSounds()[0].key, AUDIO_KEY::SOUND_UI_CLICK);
    EXPECT_FLOAT_EQ(controller.PlayedSounds()[0].volume, 1.0f);

    // The hook must go with the controller, or a later click would call into a destroyed object.
    // The step lets the destruction complete before the checks.
    Engine::GameObject::Destroy(&controller.gameObject());
    backend_.Step();
    EXPECT_EQ(SoundController::Instance(), nullptr);
    EXPECT_FALSE(Engine::UiSounds::Click.IsInstalled());
}

}  // namespace
}  // namespace Vialora::Testing
