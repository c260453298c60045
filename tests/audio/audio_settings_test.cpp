/*
 * Runs the same checks over the sound, music and vibration switches, which differ just in key,
 * accessors and event. A table of settings drives the first two tests, reading and writing through
 * the same preference store the managers use. A setting is on when its key is absent or holds 1,
 * and its event follows a change of that on/off reading, not of the raw number.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "audio/audio_manager.h"
#include "audio/vibration_manager.h"
#include "economy/pref_manager.h"
#include "tests/audio/audio_fixture.h"

namespace Vialora::Testing {
namespace {

struct Setting {
    const char* key;
    std::function<bool()> get;
    std::function<void(bool)> set;
    // A reference, so subscribing reaches the manager's own event, the one its setter raises.
    Engine::Event<bool>& changed;
};

std::vector<Setting> Settings() {
    return {
        {"IsSoundEnable", AudioManager::IsSoundEnable, AudioManager::SetIsSoundEnable, AudioManager::SoundStateChanged},
        {"IsMusicEnable", AudioManager::IsMusicEnable, AudioManager::SetIsMusicEnable, AudioManager::MusicStateChanged},
        {"IsVibrationEnable", VibrationManager::IsVibrationEnable, VibrationManager::SetIsVibrationEnable,
         VibrationManager::VibrationStateChanged},
    };
}

using AudioSettingsTest = AudioTest;

TEST_F(AudioSettingsTest, OnWhenAbsentAndOnlyAStoredOneIsOn) {
    for (const auto& s : Settings()) {
        EXPECT_TRUE(s.get()) << s.key;
        // Anything stored other than 1 reads as off, so 2 and -1 must not pass as a truthy value.
        for (int stored : {0, 2, -1}) {
            PrefManager::SetInt(s.key, stored);
            EXPECT_FALSE(s.get()) << s.key << " holding " << stored;
        }
        PrefManager::SetInt(s.key, 1);
        EXPECT_TRUE(s.get()) << s.key;
    }
}

TEST_F(AudioSettingsTest, EventsAreRaisedOnlyOnARealChange) {
    for (const auto& s : Settings()) {
        std::vector<bool> raised;
        auto subscription = s.changed.Subscribe([&](bool on) { raised.push_back(on); });

        // Setting the value it already has raises nothing and also writes nothing: the key stays
        // absent.
        s.set(true);  // already on by default
        EXPECT_TRUE(raised.empty()) << s.key;
        EXPECT_FALSE(PrefManager::HasKey(s.key)) << s.key;

        s.set(false);
        s.set(false);
        // Two calls with false give one event, since the second finds the setting already off.
        EXPECT_EQ(raised, std::vector<bool>{false}) << s.key;
        // The fallback -9 is neither 0 nor 1, so a key that was never written could not pass for a
        // stored value.
        EXPECT_EQ(PrefManager::GetInt(s.key, -9), 0) << s.key;

        s.set(true);
        EXPECT_EQ(raised, (std::vector<bool>{false, true})) << s.key;
        EXPECT_EQ(PrefManager::GetInt(s.key, -9), 1) << s.key;
    }
}

// A stored 2 reads as off, so turning the setting off is no change and says nothing, while
// turning it on is one.
TEST_F(AudioSettingsTest, UnusualStoredValueCountsAsOff) {
    PrefManager::SetInt("IsMusicEnable", 2);
    std::vector<bool> raised;
    auto subscription = AudioManager::MusicStateChanged.Subscribe([&](bool on) { raised.push_back(on); });
    AudioManager::SetIsMusicEnable(false);
    EXPECT_TRUE(raised.empty());
    EXPECT_EQ(PrefManager::GetInt("IsMusicEnable", 0), 2);
    AudioManager::SetIsMusicEnable(true);
    EXPECT_EQ(raised, std::vector<bool>{true});
}

}  // namespace
}  // namespace Vialora::Testing
