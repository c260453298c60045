// The OpenAL device, heard through OpenAL Soft's "wave" output: what would reach the speakers is
// written to a file, so loop, mute, volume and stop can be measured.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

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

// Loudness of the mixed output between two moments (16-bit PCM, any channel count).
double Rms(const std::vector<int16_t>& samples, int rate, int channels, double from, double to) {
    const size_t a = static_cast<size_t>(from * rate) * channels, b = static_cast<size_t>(to * rate) * channels;
    double sum = 0;
    for (size_t i = a; i < b && i < samples.size(); ++i) sum += double(samples[i]) * samples[i];
    return b > a ? std::sqrt(sum / double(b - a)) : 0.0;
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
    {
        OpenAlAudioDevice device;
        ASSERT_TRUE(device.Available());
        Runtime::Get().SetAudioDevice(&device);
        auto clip = std::make_shared<AudioClip>();
        ASSERT_TRUE(ReadAudioClipHeader(tone, *clip));
        AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.SetClip(clip);
        source.SetLoop(true);
        const auto step = std::chrono::milliseconds(350);
        source.Play();  // 0.1 s of sound, looping: still heard long after its end
        std::this_thread::sleep_for(step);
        source.SetMute(true);
        std::this_thread::sleep_for(step);
        source.SetMute(false);
        source.SetVolume(0.25f);
        std::this_thread::sleep_for(step);
        source.Stop();
        std::this_thread::sleep_for(step);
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
    const int rate = 44100, channels = 1;
    std::vector<int16_t> samples((bytes.size() - data - 8) / 2);
    std::memcpy(samples.data(), bytes.data() + data + 8, samples.size() * 2);
    // The middle of each 0.35 s stretch, clear of the moments the state changed.
    const double loud = Rms(samples, rate, channels, 0.15, 0.30);
    const double muted = Rms(samples, rate, channels, 0.50, 0.65);
    const double quarter = Rms(samples, rate, channels, 0.85, 1.00);
    const double stopped = Rms(samples, rate, channels, 1.20, 1.35);
    EXPECT_GT(loud, 1000.0);
    EXPECT_LT(muted, 20.0);
    EXPECT_NEAR(quarter / loud, 0.25, 0.08);
    EXPECT_LT(stopped, 20.0);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Engine
