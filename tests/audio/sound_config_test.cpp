/*
 * Checks how the sound configuration is read from JSON into keys paired with clips. Each
 * configuration test writes its own sound_config.json beside two generated WAV files, points a
 * resource store at that folder and loads. An entry that can't be used costs one logged error and
 * is left out, while a file that can't be used as a whole gives an empty configuration. The key
 * names and numbers are checked separately, since files may use either form.
 */
#include "audio/sound_config.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/debug.h"
#include "platform/resource_store.h"
#include "tests/audio/audio_fixture.h"

namespace fs = std::filesystem;

namespace Vialora::Testing {
namespace {

// Configuration files can store the number itself, so a changed or reordered value would silently
// pick another sound.
TEST(AudioKeyTest, NamesAndNumbersMatchTheConfigurationContract) {
    const std::pair<AUDIO_KEY, int> numbers[] = {
        {AUDIO_KEY::NONE, 0},
        {AUDIO_KEY::MUSIC_BACKGROUND, 1},
        {AUDIO_KEY::SOUND_UI_CLICK, 2},
        {AUDIO_KEY::SOUND_BOTTLE_SELECT, 3},
        {AUDIO_KEY::SOUND_BOTTLE_COMPLETE, 4},
        {AUDIO_KEY::SOUND_WATER, 5},
        {AUDIO_KEY::SOUND_GAME_FINISH, 6},
        {AUDIO_KEY::SOUND_GAME_REFRESH, 7},
        {AUDIO_KEY::SOUND_GAME_START, 8},
        {AUDIO_KEY::SOUND_GAME_VICTORY, 9},
        {AUDIO_KEY::SOUND_BOTTLE_UNSELECT, 10},
    };
    for (const auto& [key, number] : numbers) {
        EXPECT_EQ(static_cast<int>(key), number);
        const std::string_view name = AudioKeyName(key);
        ASSERT_FALSE(name.empty()) << number;
        // Name and number must make a full round trip: a key gives its name, and parsing that name
        // gives the same key.
        EXPECT_EQ(ParseAudioKey(name), key) << name;
    }
    EXPECT_EQ(AudioKeyName(AUDIO_KEY::SOUND_WATER), "SOUND_WATER");
    // 11 is one past the last key, so it has no name. Going the other way, an unknown name gives
    // nullopt, not NONE, and matching is case-sensitive.
    EXPECT_EQ(AudioKeyName(static_cast<AUDIO_KEY>(11)), "");
    EXPECT_EQ(ParseAudioKey("sound_water"), std::nullopt);
    EXPECT_EQ(ParseAudioKey(""), std::nullopt);
}

class SoundConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int count = 0;
        root_ = fs::temp_directory_path() /
                ("vialora-sounds-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        fs::remove_all(root_);
        // At 8000 samples a second, 0.25 s makes 2000 samples. The two lengths differ so that a
        // test can tell which clip a key received.
        WriteWav(root_ / "Sounds" / "SOUND_UI_CLICK.wav", 0.25f);
        WriteWav(root_ / "Sounds" / "SOUND_WATER.wav", 1.5f);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    SoundConfig LoadWith(const std::string& json) {
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the load reads it.
        std::ofstream(root_ / "sound_config.json") << json;
        store_.SetRoot(root_);
        return SoundConfig::Load(store_);
    }

    fs::path root_;
    Engine::ResourceStore store_;
};

TEST_F(SoundConfigTest, LoadsEachKeyWithItsClipInOrder) {
    Engine::LogCapture log;
    // The second entry gives its key as the number 2 and its clip path in lower case; both still
    // resolve to the click sound.
    const auto config = LoadWith(R"({"sounds": [
        {"key": "SOUND_WATER", "clip": "Sounds/SOUND_WATER"},
        {"key": 2, "clip": "sounds/sound_ui_click"}
    ]})");
    ASSERT_EQ(config.sounds.size(), 2u);
    EXPECT_EQ(config.sounds[0].key, AUDIO_KEY::SOUND_WATER);
    ASSERT_TRUE(config.sounds[0].clip);
    EXPECT_NEAR(config.sounds[0].clip->length, 1.5f, 1e-3f);
    EXPECT_EQ(config.sounds[1].key, AUDIO_KEY::SOUND_UI_CLICK);
    ASSERT_TRUE(config.sounds[1].clip);
    EXPECT_NEAR(config.sounds[1].clip->length, 0.25f, 1e-3f);
    EXPECT_EQ(log.ErrorCount(), 0);
}

// The five bad entries are an unknown name, an unknown number, a clip with no file, an entry
// without a clip and a bare string. Each costs one error, and the good entry placed last shows
// that loading goes on past them.
TEST_F(SoundConfigTest, BadEntriesAreLoggedAndSkippedWithoutLosingTheRest) {
    Engine::LogCapture log;
    const auto config = LoadWith(R"({"sounds": [
        {"key": "SOUND_SPLASH", "clip": "Sounds/SOUND_WATER"},
        {"key": 42, "clip": "Sounds/SOUND_WATER"},
        {"key": "SOUND_GAME_START", "clip": "Sounds/SOUND_GAME_START"},
        {"key": "SOUND_GAME_FINISH"},
        "SOUND_WATER",
        {"key": "SOUND_UI_CLICK", "clip": "Sounds/SOUND_UI_CLICK"}
    ]})");
    ASSERT_EQ(config.sounds.size(), 1u);
    EXPECT_EQ(config.sounds[0].key, AUDIO_KEY::SOUND_UI_CLICK);
    EXPECT_EQ(log.ErrorCount(), 5);
    EXPECT_TRUE(log.Contains("SOUND_SPLASH"));
    EXPECT_TRUE(log.Contains("Sounds/SOUND_GAME_START"));
}

TEST_F(SoundConfigTest, MissingOrMalformedAssetGivesAnEmptyConfiguration) {
    // Covers text that doesn't parse as well as valid JSON of the wrong shape: an array at the
    // top, or an object where the list of sounds belongs. Each gives exactly one error.
    for (const char* text : {"", "{not json", "[]", R"({"sounds": {}})"}) {
        Engine::LogCapture log;
        EXPECT_TRUE(LoadWith(text).sounds.empty()) << text;
        EXPECT_EQ(log.ErrorCount(), 1) << text;
    }
    fs::remove(root_ / "sound_config.json");
    store_.SetRoot(root_);
    Engine::LogCapture log;
    EXPECT_TRUE(SoundConfig::Load(store_).sounds.empty());
    EXPECT_TRUE(log.Contains("not found"));
}

}  // namespace
}  // namespace Vialora::Testing
