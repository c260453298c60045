/*
 * Renders FM voices into a float buffer, supplies the filter and random numbers for noise, adds
 * reverb, sets the final level and converts to and from WAV bytes. A clip is mixed by adding tones
 * and noise to one buffer, then passed through Reverb and last through Finish, whose gain depends
 * on the peak of everything before it. Loops take a different path: their buffer has its final
 * length from the start, tones wrap around it, and the reverb returns the same length. Filter,
 * comb and all-pass objects carry state from sample to sample, so samples must be fed in order.
 */
#include "content/sound_synth.h"

#include <algorithm>
#include <cstring>

#include "content/image_canvas.h"
#include "content/random.h"

namespace Vialora::Content {

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

// Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53. The result
// lies in 0 to just under 1 and never reaches 1.
double Random01(std::uint64_t& state) { return static_cast<double>(SplitMix64(state) >> 11) * 0x1.0p-53; }

// Mixes into what the buffer already holds. Without `wrap` the buffer grows to fit the tone; with
// it the length stays fixed, so the buffer must be allocated beforehand, since positions are taken
// modulo its size.
void AddTone(Samples& out, double start, const Tone& tone, bool wrap) {
    const int first = static_cast<int>(std::lround(start * kSampleRate));
    const int count = static_cast<int>(tone.length * kSampleRate);
    if (!wrap && static_cast<int>(out.size()) < first + count) out.resize(first + count, 0.0f);
    const int n = static_cast<int>(out.size());
    double phase = 0, modPhase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The exponent is in octaves, so a glide of 12 doubles the frequency by the end of the
        // note. As the frequency moves, the phase is summed step by step below; computing it as f
        // times t would bend the pitch wrongly.
        const double f = tone.frequency * std::pow(2.0, tone.glide * t / tone.length / 12.0);
        const double attack = tone.attack > 0 ? std::min(1.0, t / tone.attack) : 1.0;
        // The attack is a smoothstep, flat at both ends to avoid clicks. The decay runs from the
        // start of the note, not from the end of the attack.
        double level = attack * attack * (3 - 2 * attack) * std::exp(-t / tone.decay);
        if (tone.release > 0) level *= std::clamp((tone.length - t) / tone.release, 0.0, 1.0);
        const double index = tone.index * std::exp(-t / tone.indexDecay);
        const double value = std::sin(phase + index * std::sin(modPhase)) + tone.secondPartial * std::sin(2 * phase);
        const int at = first + i;
        // The double modulo also brings a negative position into range: -1 becomes n - 1.
        if (wrap || at < n) out[((at % n) + n) % n] += static_cast<float>(tone.amplitude * level * value);
        phase += kTwoPi * f / kSampleRate;
        modPhase += kTwoPi * f * tone.ratio / kSampleRate;
        // Taking off whole turns keeps the phase small and precise over long notes. The octave
        // partial is unaffected, as 2 * phase then shifts by two turns.
        if (phase > kTwoPi) phase -= kTwoPi;
        if (modPhase > kTwoPi) modPhase -= kTwoPi;
    }
}

// Computes the coefficients for a gain of 1 at the centre. The middle input coefficient of this
// filter is zero, so it is not stored. The centre is capped at 19845 Hz, below the 22050 Hz limit
// where sin(w) vanishes. The sample history is left alone, so AddNoise can retune while running.
void BandPass::Set(double centre, double q) {
    const double w = kTwoPi * std::min(centre, kSampleRate * 0.45) / kSampleRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    _b0 = alpha / a0;
    _b2 = -alpha / a0;
    _a1 = -2 * std::cos(w) / a0;
    _a2 = (1 - alpha) / a0;
}

float BandPass::Process(float x) {
    const double y = _b0 * x + _b2 * _x2 - _a1 * _y1 - _a2 * _y2;
    // The older value must be moved before the newer one is overwritten, or both delays would hold
    // the same sample.
    _x2 = _x1;
    _x1 = x;
    _y2 = _y1;
    _y1 = y;
    return static_cast<float>(y);
}

namespace {

// A feedback delay: each sample returns after `length` steps, scaled by the feedback. The low-pass
// in _store sits inside the loop, so high frequencies die away sooner on every round.
class Comb {
public:
    Comb(int length, double feedback, double damping) : _buffer(length, 0.0f), _feedback(feedback), _damp(damping) {}
    float Process(float x) {
        const float y = _buffer[_at];
        _store = static_cast<float>(y * (1 - _damp) + _store * _damp);
        _buffer[_at] = static_cast<float>(x + _store * _feedback);
        _at = (_at + 1) % _buffer.size();
        return y;
    }

private:
    std::vector<float> _buffer;
    std::size_t _at = 0;
    double _feedback, _damp;
    float _store = 0;
};

// Smears echoes in time to make the tail denser. The old value is read before the slot is
// overwritten, which gives the full delay of `length` samples.
class AllPass {
public:
    explicit AllPass(int length) : _buffer(length, 0.0f) {}
    float Process(float x) {
        const float b = _buffer[_at];
        _buffer[_at] = x + b * 0.5f;
        _at = (_at + 1) % _buffer.size();
        return b - x;
    }

private:
    std::vector<float> _buffer;
    std::size_t _at = 0;
};

}  // namespace

Samples Reverb(const Samples& dry, double wet, double roomSeconds, bool circular) {
    // Freeverb's tunings at 44.1 kHz; the room time sets the comb feedback.
    const int combLengths[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int allPassLengths[] = {556, 441, 341, 225};
    std::vector<Comb> combs;
    // The feedback is chosen so the echo falls to 0.001, or -60 dB, after roomSeconds. For 1116
    // samples (25.3 ms) and a 1 s room it is about 0.84 per round.
    for (int length : combLengths)
        combs.emplace_back(length, std::pow(0.001, (length / double(kSampleRate)) / roomSeconds), 0.3);
    std::vector<AllPass> allPasses;
    for (int length : allPassLengths) allPasses.emplace_back(length);

    const std::size_t n = dry.size();
    const std::size_t tail = static_cast<std::size_t>(roomSeconds * kSampleRate);
    // A circular pass runs the loop until the reverb holds what it would after endless repeats.
    const std::size_t warm = circular ? n * ((tail + n - 1) / n + 1) : 0;
    Samples out(circular ? n : n + tail, 0.0f);
    // The warm-up is a whole number of loops, so the first kept sample lines up with dry[0]. With
    // n = 100000 and a tail of 97020 it is two loops, 200000 samples.
    for (std::size_t i = 0; i < warm + out.size(); ++i) {
        const float x = circular ? dry[i % n] : (i < n ? dry[i] : 0.0f);
        float y = 0;
        // The eight combs run in parallel and their sum builds up, hence the small input scale;
        // the all-passes then follow in series.
        for (auto& c : combs) y += c.Process(x * 0.015f);
        for (auto& a : allPasses) y = a.Process(y);
        if (i >= warm) {
            const std::size_t k = i - warm;
            const float d = k < n ? dry[k] : 0.0f;
            out[k] = static_cast<float>(d + wet * y);
        }
    }
    return out;
}

void Finish(Samples& s, double peak, double fadeIn, double fadeOut) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    // A silent clip has no peak to divide by and keeps a gain of 1.
    const float gain = top > 0 ? static_cast<float>(peak / top) : 1.0f;
    if (fadeOut > 0) {
        // Reverb tails run on far below hearing; a clip's length also keeps its player busy.
        std::size_t end = s.size();
        while (end > 0 && std::abs(s[end - 1] * gain) < 0.0015f) --end;
        // A fadeOut of 0 skips this trim, which the music loop relies on to keep its exact length.
        // A silent clip with a fade-out ends up empty.
        s.resize(end);
    }
    const std::size_t in = static_cast<std::size_t>(fadeIn * kSampleRate);
    // The fade-out covers at most half the clip, measured after the trim, and brings the last
    // sample to exactly zero.
    const std::size_t out = std::min(s.size() / 2, static_cast<std::size_t>(fadeOut * kSampleRate));
    for (std::size_t i = 0; i < s.size(); ++i) {
        float g = gain;
        if (i < in) g *= static_cast<float>(i) / in;
        if (out > 0 && i + out >= s.size()) g *= static_cast<float>(s.size() - 1 - i) / out;
        s[i] *= g;
    }
}

namespace {
// Low byte first, as WAV requires, whatever the byte order of the machine.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(v & 0xFF);
    b.push_back(v >> 8);
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
}  // namespace

std::vector<std::uint8_t> EncodeWav(const Samples& samples) {
    std::vector<std::uint8_t> b;
    b.reserve(44 + samples.size() * 2);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    PutTag(b, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36 header bytes plus the data.
    Put32(b, 36 + dataBytes);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, kSampleRate);
    Put32(b, kSampleRate * 2);
    Put16(b, 2);
    Put16(b, 16);
    PutTag(b, "data");
    Put32(b, dataBytes);
    for (float v : samples) {
        // Without the clamp, a sample above 1 would wrap to a negative value in the 16-bit cast.
        // Scaling by 32767 keeps both signs symmetric.
        const long q = std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f);
        Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return b;
}

Samples DecodeWav(const std::vector<std::uint8_t>& b) {
    // Only what EncodeWav writes: a 44-byte header, then 16-bit mono samples.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 36, "data", 4) != 0) return {};
    Samples out;
    // The bound skips an odd last byte. The 16-bit cast restores the sign: bytes FF FF become -1.
    for (std::size_t i = 44; i + 1 < b.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(b[i] | (b[i + 1] << 8)) / 32767.0f);
    return out;
}

}  // namespace Vialora::Content
