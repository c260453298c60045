// The browser fetches the music after the first board: the menu asks for it before it is there.
#include <gtest/gtest.h>

#include "audio/sound_config.h"
#include "platform/audio_clip.h"
#include "platform/audio_source.h"
#include "platform/debug.h"
#include "platform/late_assets.h"
#include "platform/main_thread.h"
#include "platform/resource_store.h"
#include "tests/audio/audio_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

// Sets up a shipped click sound, a music clip listed as late and a water sound found nowhere. The
// test stands in for the server: the fetch callback stores its request here, and Arrive answers it
// later.
class LateMusic : public AudioTest {
protected:
    void SetUp() override {
        // The base goes first because it chooses folder_, which the asset paths are built from.
        AudioTest::SetUp();
        assets_ = folder_ / "assets";
        // WriteWav also creates the assets folder, which the configuration file written next
        // needs.
        WriteWav(assets_ / "Sounds" / "SOUND_UI_CLICK.wav", 0.25f);
        std::ofstream(assets_ / "sound_config.json") << R"({"sounds": [
            {"key": "MUSIC_BACKGROUND", "clip": "Sounds/MUSIC_BACKGROUND"},
            {"key": "SOUND_UI_CLICK", "clip": "Sounds/SOUND_UI_CLICK"},
            {"key": "SOUND_WATER", "clip": "Sounds/SOUND_WATER"}]})";
        store_.SetRoot(assets_);
        // The late list has to be in place before SoundConfig::Load, which sorts a missing clip
        // into "coming" or an error by it.
        Engine::LateAssets::Instance().Configure(folder_ / "late", R"({"files": ["Sounds/MUSIC_BACKGROUND.wav"]})");
    }
    void TearDown() override {
        // LateAssets is one instance for the whole process, so the list is taken away before the
        // next test.
        Engine::LateAssets::Instance().Configure(folder_ / "late", std::nullopt);
        AudioTest::TearDown();
    }
    // The server's answer, whenever the test says so.
    void Arrive() {
        // The file must be at its target before done(true) reports it, as the clip is then read
        // from there. Its 3 seconds are what the first test looks for in the playing clip.
        WriteWav(request_.target, 3.0f);
        request_.done(true);
        backend_.Step();  // the arrival is handled on the main thread's turn
    }

    // Holds a single request, which is enough because the late list names one file.
    struct {
        fs::path target;
        std::function<void(bool)> done;
    } request_;
    fs::path assets_;
    Engine::ResourceStore store_;
};

TEST_F(LateMusic, TheMusicAskedForWhileComingStartsWhenItArrivesAndAMissingClipIsStillAnError) {
    Engine::LogCapture log;
    SoundConfig config = SoundConfig::Load(store_);
    ASSERT_EQ(config.sounds.size(), 1u);  // the click
    ASSERT_EQ(config.coming.size(), 1u);
    EXPECT_EQ(config.coming[0].key, AUDIO_KEY::MUSIC_BACKGROUND);
    EXPECT_EQ(log.ErrorCount(), 1);  // the water sound is neither shipped nor coming
    EXPECT_TRUE(log.Contains("clip not found: Sounds/SOUND_WATER"));

    SoundController& controller = StartController(std::move(config));
    Engine::LateAssets::Instance().FetchAll(
        [this](const std::string&, const fs::path& target, std::function<void(bool)> done) {
            request_ = {target, std::move(done)};
        });
    log.Clear();
    controller.PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    // Asking for the late clip as an effect must stay quiet in the log too, not just asking for it
    // as music.
    controller.PlaySound(AUDIO_KEY::MUSIC_BACKGROUND, 1.0f);
    RunRealSeconds(0.5f);
    EXPECT_EQ(log.ErrorCount(), 0) << "waiting for a clip on its way is no error";
    ASSERT_NE(controller.objMusic, nullptr);
    Engine::AudioSource& music = *controller.objMusic->myAudioSource;
    // The music player is made at the request, with no clip yet; the arrival fills in that same
    // source.
    EXPECT_EQ(music.clip(), nullptr);
    EXPECT_FALSE(music.isPlaying());

    Arrive();
    ASSERT_NE(music.clip(), nullptr);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_FLOAT_EQ(music.clip()->length, 3.0f);
    RunRealSeconds(0.5f);
    EXPECT_NEAR(music.volume(), SoundController::kMusicVolume, 1e-3) << "it fades in as a fresh track does";
    EXPECT_FALSE(music.mute());
    EXPECT_EQ(controller.GetAudioClip(AUDIO_KEY::MUSIC_BACKGROUND), music.clip());
    EXPECT_EQ(controller.GetAudioClip(AUDIO_KEY::SOUND_WATER), nullptr);
    // The log was cleared before the music was asked for, and no error came while waiting, so this
    // message belongs to the water lookup just above.
    EXPECT_TRUE(log.Contains("WHY---!!!"));
}

TEST_F(LateMusic, MusicThatArrivesWhileMusicIsOffStaysMutedAndNothingPlaysBeforeItWasAskedFor) {
    SoundController& controller = StartController(SoundConfig::Load(store_));
    Engine::LateAssets::Instance().FetchAll(
        [this](const std::string&, const fs::path& target, std::function<void(bool)> done) {
            request_ = {target, std::move(done)};
        });
    // Arrival alone creates no music player. The later PlayMusic finds the clip ready and sets it
    // at once, but muted because music is off.
    Arrive();  // before anyone asked: it is only kept
    EXPECT_EQ(controller.objMusic, nullptr);
    controller.SetMusic(false);
    controller.PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    ASSERT_NE(controller.objMusic, nullptr);
    EXPECT_NE(controller.objMusic->myAudioSource->clip(), nullptr);
    EXPECT_TRUE(controller.objMusic->myAudioSource->mute());
}

// Where the game decodes sounds ahead (the browser), the track that arrived starts once its last
// piece is decoded, never decoded whole in the frame that starts it, and it counts as coming till then.
TEST_F(LateMusic, WhereSoundsAreDecodedAheadTheArrivedTrackStartsOnceDecoded) {
    SoundController& controller = StartController(SoundConfig::Load(store_));
    Engine::StepDecodeAhead(0.0);  // the game steps the decoding: here the test does, by hand
    Engine::LateAssets::Instance().FetchAll(
        [this](const std::string&, const fs::path& target, std::function<void(bool)> done) {
            request_ = {target, std::move(done)};
        });
    controller.PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    Engine::LogCapture log;
    Arrive();
    Engine::AudioSource& music = *controller.objMusic->myAudioSource;
    EXPECT_EQ(music.clip(), nullptr);
    EXPECT_EQ(controller.GetAudioClip(AUDIO_KEY::MUSIC_BACKGROUND), nullptr);
    EXPECT_EQ(log.ErrorCount(), 0) << "a track being decoded is still on its way";
    while (Engine::DecodeAheadPending() > 0) Engine::StepDecodeAhead(1.0);
    backend_.Step();
    ASSERT_NE(music.clip(), nullptr);
    EXPECT_TRUE(music.clip()->Decoded());
    EXPECT_TRUE(music.isPlaying());
}

}  // namespace
}  // namespace Vialora::Testing
