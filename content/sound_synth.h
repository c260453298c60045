#pragma once
// A small offline synthesiser for the game's sounds: voices are rendered note by note into a
// float buffer, then shipped as mono Ogg Vorbis. Nothing random is left unseeded.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Vialora::Content {

inline constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;  // mono, nominally -1..1

// A voice: a carrier and one FM modulator, shaped by an attack and an exponential decay.
struct Tone {
    double frequency = 440;   // Hz
    double ratio = 1.0;       // modulator frequency / carrier frequency
    double index = 0.0;       // modulation index at the start
    double indexDecay = 0.2;  // seconds for the index to fall by e
    double attack = 0.004;    // seconds
    double decay = 0.4;       // seconds for the level to fall by e
    double release = 0.0;     // extra fade-out at the end of `length`, seconds
    double length = 1.0;      // seconds
    double glide = 0.0;       // pitch change over the note, in semitones
    double amplitude = 0.3;
    double secondPartial = 0.0;  // level of a sine an octave up, for a rounder tone
};

// Adds a tone starting at `start` seconds. With `wrap`, whatever runs past the end of the buffer
// continues at its beginning, which is what a loop played back to back sounds like.
void AddTone(Samples& out, double start, const Tone& tone, bool wrap = false);

// Noise through a band-pass whose centre and width may move; level follows `envelope(t)`.
struct NoiseBand {
    double centreFrom = 1000, centreTo = 1000;  // Hz over the length
    double q = 1.0;
    double length = 0.5;
    double amplitude = 0.2;
    std::uint64_t seed = 1;
};
template <class Envelope>
void AddNoise(Samples& out, double start, const NoiseBand& band, Envelope&& envelope);

// Biquad band-pass (RBJ cookbook), keeping its state between calls.
class BandPass {
public:
    void Set(double centre, double q);
    float Process(float x);

private:
    double _b0 = 0, _b2 = 0, _a1 = 0, _a2 = 0;
    double _x1 = 0, _x2 = 0, _y1 = 0, _y2 = 0;
};

// A small Schroeder reverb. With `circular`, the loop is fed through it until its tail has died
// away and the last pass is kept, so the result is periodic like its input.
Samples Reverb(const Samples& dry, double wet, double roomSeconds, bool circular);

// Scales the clip so its peak is `peak`, and fades the first and last `fade` seconds.
void Finish(Samples& s, double peak, double fadeIn, double fadeOut);

std::vector<std::uint8_t> EncodeWav(const Samples& samples);  // 16-bit PCM, mono, 44.1 kHz
Samples DecodeWav(const std::vector<std::uint8_t>& bytes);    // the inverse, for checks
// Mono 44.1 kHz Ogg Vorbis at a VBR quality from -0.1 to 1 (0.4 is about 128 kbit/s stereo); the
// last page's granule position holds the exact sample count, so a loop stays its length.
std::vector<std::uint8_t> EncodeOggVorbis(const Samples& samples, float quality);
// What the shipped clips use: the synthesised tones are clean, so this is well past where a
// listener on a phone could tell the file from the master.
inline constexpr float kShippedVorbisQuality = 0.3f;

// The named sounds: every AUDIO_KEY except NONE, in the enumeration's order.
const std::vector<std::string>& SoundKeys();
// One clip per key; MUSIC_BACKGROUND is the seamless music loop.
Samples SynthesiseSound(const std::string& key);
Samples SynthesiseMusicLoop();
std::string SoundConfigJson();
void WriteSounds(const std::filesystem::path& assetsDir);

// --- implementation of the template ---

double Random01(std::uint64_t& state);

template <class Envelope>
void AddNoise(Samples& out, double start, const NoiseBand& band, Envelope&& envelope) {
    std::uint64_t state = band.seed;
    BandPass filter;
    const int first = static_cast<int>(start * kSampleRate);
    const int count = static_cast<int>(band.length * kSampleRate);
    if (static_cast<int>(out.size()) < first + count) out.resize(first + count, 0.0f);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        if (i % 32 == 0) {
            const double u = t / band.length;
            filter.Set(band.centreFrom * std::pow(band.centreTo / band.centreFrom, u), band.q);
        }
        const float white = static_cast<float>(Random01(state) * 2 - 1);
        out[first + i] += static_cast<float>(band.amplitude * envelope(t)) * filter.Process(white);
    }
}

}  // namespace Vialora::Content
