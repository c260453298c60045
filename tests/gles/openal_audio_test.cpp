// The OpenAL device, heard through OpenAL Soft's "wave" output: what would reach the speakers is
// written to a file, so loop, mute, volume and stop can be measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio_source.h"
#include "platform/backend/gles/openal_audio_device.h"
#include "platform/game_object.h"
#include "platform/process_state.h"
#include "platform/runtime.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

void Put16(std::ofstream& out, uint16_t v) { out.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

// A 0.1 s, 440 Hz mono tone.
void WriteTone(const fs::path& file) {
    const int rate = 44100, n = rate / 10;
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    Put32(out, 36 + n * 2);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, 1);
    Put32(out, rate);
    Put32(out, rate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, n * 2);
    for (int i = 0; i < n; ++i)
        Put16(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 2 * M_PI * 440 / rate))));
}

constexpr int kRate = 44100;  // mono, 16 bits: as the test's configuration asks
// How much of each state the file must show before the next change: 0.4 s.
constexpr uintmax_t kStretchBytes = kRate * 2 * 4 / 10;
// After a change, what still has the state before it: up to a write buffer and a mixing period.
constexpr size_t kSettleSamples = kRate * 15 / 100;

// Loudness of the mixed output between two sample positions.
double Rms(const std::vector<int16_t>& samples, size_t from, size_t to) {
    to = std::min(to, samples.size());
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

TEST(OpenAlAudioDevice, PlaysLoopsMutesAndSetsTheVolume) {
    const fs::path dir = fs::temp_directory_path() / "vialora-openal-test";
    fs::create_directories(dir);
    const fs::path output = dir / "heard.wav", conf = dir / "alsoft.conf", tone = dir / "tone.wav";
    std::ofstream(conf)
        << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\nfrequency = 44100\n[wave]\nfile = "
        << output.string() << "\n";
    setenv("ALSOFT_CONF", conf.string().c_str(), 1);
    WriteTone(tone);

    ResetProcessState();
    std::vector<uintmax_t> changes;  // the file's size at each change of state
    {
        OpenAlAudioDevice device;
        ASSERT_TRUE(device.Available());
        Runtime::Get().SetAudioDevice(&device);
        auto clip = std::make_shared<AudioClip>();
        ASSERT_TRUE(ReadAudioClipHeader(tone, *clip));
        AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetLoop(true);
        // The wave writer renders in real time: each state is held until the file shows a
        // stretch of it, however long a loaded machine takes for that. What the file held at each
        // change (its size lags what is rendered, never leads) marks where that change lies.
        auto written = [&] {
            std::error_code ec;
            const uintmax_t n = fs::file_size(output, ec);
            return ec ? uintmax_t{0} : n;
        };
        auto hold = [&] {
            changes.push_back(written());
            const uintmax_t until = changes.back() + kStretchBytes;
            for (int i = 0; written() < until && i < 6000; ++i)  // a minute at most: a guard, not a pace
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        };
        source.Play();  // 0.1 s of sound, looping: still heard long after its end
        hold();
        source.SetMute(true);
        hold();
        source.SetMute(false);
        source.SetVolume(0.25f);
        hold();
        source.Stop();
        hold();
        changes.push_back(written());
        ResetProcessState();
        Runtime::Get().SetAudioDevice(nullptr);
    }
    unsetenv("ALSOFT_CONF");

    std::ifstream in(output, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 16-bit mono at 44.1 kHz, as configured; the samples follow the "data" chunk's header.
    const std::string text(bytes.begin(), bytes.end());
    const size_t data = text.find("data");
    ASSERT_NE(data, std::string::npos);
    std::vector<int16_t> samples((bytes.size() - data - 8) / 2);
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 2);
    // Each stretch from a little after its change (what was rendered but not yet written then,
    // and the mixer's next period, still have the state before) up to the next change.
    auto stretch = [&](size_t i) {
        auto at = [&](uintmax_t size) { return size > data + 8 ? (size - data - 8) / 2 : 0; };
        return Rms(samples, at(changes[i]) + kSettleSamples, at(changes[i + 1]));
    };
    ASSERT_EQ(changes.size(), 5u);
    const double loud = stretch(0), muted = stretch(1), quarter = stretch(2), stopped = stretch(3);
    EXPECT_GT(loud, 1000.0);
    EXPECT_LT(muted, 20.0);
    EXPECT_NEAR(quarter / loud, 0.25, 0.08);
    EXPECT_LT(stopped, 20.0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Engine
