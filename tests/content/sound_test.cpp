#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

#include "content/sound_synth.h"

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

}  // namespace
}  // namespace Vialora::Content
