#pragma once
// A blank engine with a fresh preferences store per test, and helpers to bring up the sound
// controller with in-memory clips of chosen lengths (the controller only needs their lengths;
// the headless device stays silent).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "audio/sound_controller.h"
#include "economy/game_statics.h"
#include "economy/ui_seams.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/game_object.h"
#include "platform/preferences_store.h"
#include "platform/process_state.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Vialora::Testing {

inline Engine::AudioClipPtr MakeClip(const std::string& name, float length) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = name;
    clip->length = length;
    clip->channels = 1;
    clip->sampleRate = 8000;
    return clip;
}

// A 16-bit mono PCM file of the given length.
inline void WriteWav(const std::filesystem::path& file, float seconds, int rate = 8000) {
    std::filesystem::create_directories(file.parent_path());
    const uint32_t samples = static_cast<uint32_t>(seconds * static_cast<float>(rate));
    const uint32_t dataBytes = samples * 2;
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    const std::string silence(dataBytes, '\0');
    out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        static int count = 0;
        folder_ = std::filesystem::temp_directory_path() /
                  ("vialora-audio-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
        std::filesystem::remove_all(folder_);
        Engine::ResetProcessState();
        Engine::PreferencesStore::Instance().Open(folder_);
    }
    void TearDown() override {
        Engine::ResetProcessState();
        Engine::PreferencesStore::Instance().Close();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    // The usual configuration: every key the game plays, with clip lengths that tests can rely on.
    static SoundConfig DefaultConfig() {
        SoundConfig config;
        config.sounds = {
            {AUDIO_KEY::MUSIC_BACKGROUND, MakeClip("Sounds/MUSIC_BACKGROUND", 20.0f)},
            {AUDIO_KEY::SOUND_UI_CLICK, MakeClip("Sounds/SOUND_UI_CLICK", 0.2f)},
            {AUDIO_KEY::SOUND_BOTTLE_SELECT, MakeClip("Sounds/SOUND_BOTTLE_SELECT", 0.5f)},
            {AUDIO_KEY::SOUND_WATER, MakeClip("Sounds/SOUND_WATER", 1.0f)},
        };
        return config;
    }

    // Places the controller and runs its first frame (its start).
    SoundController& StartController(SoundConfig config = DefaultConfig(), bool recordPlayedSounds = true) {
        SoundController::SetRecordingPlayedSounds(recordPlayedSounds);
        auto& object = Engine::GameObject::Create("SoundController");
        auto& controller = object.AddComponent<SoundController>();
        controller.soundConfig = std::move(config);
        backend_.Step();
        return controller;
    }

    // Runs frames until `seconds` of real time have passed, whatever the time scale.
    void RunRealSeconds(float seconds) {
        const int frames = static_cast<int>(seconds / Engine::HeadlessBackend::kFrameStep + 0.5f);
        backend_.StepFrames(frames);
    }

    Engine::HeadlessBackend backend_;
    std::filesystem::path folder_;
};

}  // namespace Vialora::Testing
