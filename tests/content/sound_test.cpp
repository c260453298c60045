#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "content/sound_synth.h"
#include "platform/audio_clip.h"

namespace Vialora::Content {
namespace {

TEST(MusicLoop, JoinsItsStartWithoutAClick) {
    const Samples music = SynthesiseMusicLoop();
    const double seconds = static_cast<double>(music.size()) / kSampleRate;
    EXPECT_GE(seconds, 16.0);
    EXPECT_LE(seconds, 30.0);

    // The 16-bit file is what plays, so judge the samples as written.
    const Samples loop = DecodeWav(EncodeWav(music));
    ASSERT_EQ(loop.size(), music.size());
    std::vector<float> jumps;
    for (std::size_t i = 1; i < loop.size(); ++i) jumps.push_back(std::abs(loop[i] - loop[i - 1]));
    std::nth_element(jumps.begin(), jumps.begin() + jumps.size() / 2, jumps.end());
    const float typical = jumps[jumps.size() / 2];
    EXPECT_GT(typical, 0.0f) << "silent loop";
    EXPECT_LE(std::abs(loop.front() - loop.back()), typical);

    // Periodic, not merely quiet at the ends: the first and last 10 ms carry sound.
    float head = 0, tail = 0;
    for (int i = 0; i < kSampleRate / 100; ++i) {
        head = std::max(head, std::abs(loop[i]));
        tail = std::max(tail, std::abs(loop[loop.size() - 1 - i]));
    }
    EXPECT_GT(head, 0.005f);
    EXPECT_GT(tail, 0.005f);
}

TEST(SoundEffects, EveryKeyHasAShortAudibleUnclippedClip) {
    const std::set<std::string> expected = {"MUSIC_BACKGROUND",      "SOUND_UI_CLICK",   "SOUND_BOTTLE_SELECT",
                                            "SOUND_BOTTLE_COMPLETE", "SOUND_WATER",      "SOUND_GAME_FINISH",
                                            "SOUND_GAME_REFRESH",    "SOUND_GAME_START", "SOUND_GAME_VICTORY",
                                            "SOUND_BOTTLE_UNSELECT"};
    EXPECT_EQ(std::set<std::string>(SoundKeys().begin(), SoundKeys().end()), expected);
    for (const std::string& key : SoundKeys()) {
        if (key == "MUSIC_BACKGROUND") continue;
        const Samples s = SynthesiseSound(key);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.3f) << key;
        EXPECT_LE(peak, 0.8f) << key << " leaves no headroom";
        EXPECT_LE(s.size(), static_cast<std::size_t>(7 * kSampleRate)) << key;
        EXPECT_LT(std::abs(s.back()), 0.01f) << key << " ends on a click";
    }
}

TEST(SoundFiles, WavRoundTripsAndTheConfigNamesEveryClip) {
    const Samples s = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 2.0f};
    const auto bytes = EncodeWav(s);
    EXPECT_EQ(bytes.size(), 44u + 2 * s.size());
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 12), "WAVE");
    const Samples back = DecodeWav(bytes);
    ASSERT_EQ(back.size(), s.size());
    for (std::size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(back[i], std::clamp(s[i], -1.0f, 1.0f), 1e-4);

    const auto config = nlohmann::json::parse(SoundConfigJson());
    ASSERT_EQ(config.at("sounds").size(), SoundKeys().size());
    for (std::size_t i = 0; i < SoundKeys().size(); ++i) {
        EXPECT_EQ(config["sounds"][i]["key"], SoundKeys()[i]);
        EXPECT_EQ(config["sounds"][i]["clip"], "Sounds/" + SoundKeys()[i]);
    }
}

// The shipped clips are Ogg Vorbis, played through the game's own decoder: judged as it hears them.
TEST(SoundFiles, OggClipsDecodeToTheirMasterAndTheLoopKeepsItsLengthAndSeam) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vialora_sound_" + std::to_string(::getpid()) + ".ogg");
    for (const std::string& key : {std::string("MUSIC_BACKGROUND"), std::string("SOUND_WATER")}) {
        SCOPED_TRACE(key);
        const Samples master = SynthesiseSound(key);
        const std::vector<std::uint8_t> bytes = EncodeOggVorbis(master, kShippedVorbisQuality);
        // A small download is the point: a sixth of the 16-bit WAV at most (noise costs the most).
        EXPECT_LT(bytes.size(), master.size() * 2 / 6);
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

        Engine::AudioClip clip;
        ASSERT_TRUE(Engine::ReadAudioClipHeader(file, clip));
        EXPECT_EQ(clip.channels, 1);
        EXPECT_EQ(clip.sampleRate, kSampleRate);
        EXPECT_NEAR(clip.length, static_cast<double>(master.size()) / kSampleRate, 1e-3);
        const std::vector<int16_t>& heard = clip.Samples();
        // Exactly as many samples as the master: the encoder's padding is trimmed by the last granule.
        ASSERT_EQ(heard.size(), master.size());
        // As loud as the master through the whole clip: the level of every 46 ms within 1.5 dB
        // wherever the master is audible (a perceptual codec reshapes noise, so samples are not compared).
        constexpr std::size_t kWindow = 2048;
        for (std::size_t at = 0; at + kWindow <= master.size(); at += kWindow) {
            double m = 0, h = 0;
            for (std::size_t i = at; i < at + kWindow; ++i) {
                m += static_cast<double>(master[i]) * master[i];
                h += (heard[i] / 32767.0) * (heard[i] / 32767.0);
            }
            if (m / kWindow < 1e-4) continue;  // quieter than -40 dB
            EXPECT_NEAR(10 * std::log10(h / m), 0.0, 1.5) << "at " << at;
        }
        if (key == "MUSIC_BACKGROUND") {
            double error = 0, signal = 0;  // tones are kept as waveforms, to within 1% of their energy
            for (std::size_t i = 0; i < master.size(); ++i) {
                const double d = heard[i] / 32767.0 - master[i];
                error += d * d;
                signal += static_cast<double>(master[i]) * master[i];
            }
            EXPECT_LT(error, signal * 0.01);
            // No click where the loop joins: the seam is no bigger a step than the music's own.
            std::vector<float> jumps;
            for (std::size_t i = 1; i < heard.size(); ++i)
                jumps.push_back(std::abs(heard[i] - heard[i - 1]) / 32767.0f);
            std::nth_element(jumps.begin(), jumps.begin() + jumps.size() * 99 / 100, jumps.end());
            EXPECT_LE(std::abs(heard.front() - heard.back()) / 32767.0f, jumps[jumps.size() * 99 / 100]);
        }
    }
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace Vialora::Content
