// The background music: eight calm bars that loop without a seam. Every note is written into a
// circular buffer, so tails that run past the end sound at the start, exactly as when the loop
// repeats; the reverb runs circularly too. Nothing fades at the ends.
#include <cmath>

#include "content/sound_synth.h"

namespace Vialora::Content {

namespace {

constexpr int kSamplesPerBeat = 31500;  // 84 beats per minute at 44.1 kHz
constexpr int kBeatsPerBar = 4;
constexpr int kBars = 8;
constexpr double kBeat = static_cast<double>(kSamplesPerBeat) / kSampleRate;
// Onsets sit a little after the beat, so the loop point falls in a quiet tail, not on an attack.
constexpr double kOnsetDelay = 0.03;

double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

struct Bar {
    int bass;
    int chord[4];
    int melody[4];  // one per beat; 0 is a rest
};

constexpr Bar kSong[kBars] = {
    {48, {60, 64, 67, 71}, {76, 0, 79, 0}},   // Cmaj7
    {45, {57, 60, 64, 67}, {81, 0, 79, 76}},  // Am7
    {41, {53, 57, 60, 64}, {77, 0, 81, 0}},   // Fmaj7
    {43, {55, 59, 62, 67}, {79, 0, 74, 0}},   // G
    {48, {60, 64, 67, 71}, {76, 79, 84, 0}},  // Cmaj7
    {40, {52, 55, 59, 62}, {83, 0, 79, 0}},   // Em7
    {41, {53, 57, 60, 64}, {81, 0, 77, 76}},  // Fmaj7
    {43, {55, 59, 62, 67}, {74, 0, 0, 0}},    // G
};

Tone Pad(double frequency, double length) {
    Tone t;
    t.frequency = frequency;
    t.attack = 0.7;
    t.decay = 12;
    t.release = 0.9;
    t.length = length;
    t.amplitude = 0.045;
    t.secondPartial = 0.25;
    t.ratio = 1.0;
    t.index = 0.3;
    t.indexDecay = 3;
    return t;
}

Tone Pluck(double frequency, double amplitude) {
    Tone t;
    t.frequency = frequency;
    t.ratio = 4.0;
    t.index = 0.9;
    t.indexDecay = 0.02;
    t.attack = 0.004;
    t.decay = 0.28;
    t.length = 1.4;
    t.amplitude = amplitude;
    return t;
}

Tone Bell(double frequency) {
    Tone t;
    t.frequency = frequency;
    t.ratio = 3.5;
    t.index = 1.3;
    t.indexDecay = 0.2;
    t.attack = 0.006;
    t.decay = 0.55;
    t.length = 2.8;
    t.amplitude = 0.085;
    return t;
}

Tone Bass(double frequency) {
    Tone t;
    t.frequency = frequency;
    t.ratio = 1.0;
    t.index = 0.6;
    t.indexDecay = 0.08;
    t.attack = 0.01;
    t.decay = 0.7;
    t.length = 2.5;
    t.amplitude = 0.16;
    return t;
}

}  // namespace

Samples SynthesiseMusicLoop() {
    Samples s(static_cast<std::size_t>(kSamplesPerBeat) * kBeatsPerBar * kBars, 0.0f);
    const double barLength = kBeat * kBeatsPerBar;
    const int arpeggio[8] = {0, 2, 1, 3, 2, 1, 3, 2};
    for (int bar = 0; bar < kBars; ++bar) {
        const Bar& b = kSong[bar];
        const double t0 = bar * barLength + kOnsetDelay;
        for (int n : b.chord) AddTone(s, t0, Pad(Note(n), barLength + 0.9), true);
        AddTone(s, t0, Bass(Note(b.bass)), true);
        AddTone(s, t0 + 2 * kBeat, Bass(Note(b.bass + 7)), true);
        for (int i = 0; i < 8; ++i) {
            const double accent = (i % 2 == 0) ? 0.07 : 0.045;
            AddTone(s, t0 + i * kBeat / 2, Pluck(Note(b.chord[arpeggio[i]] + 12), accent), true);
        }
        for (int beat = 0; beat < kBeatsPerBar; ++beat)
            if (b.melody[beat]) AddTone(s, t0 + beat * kBeat, Bell(Note(b.melody[beat])), true);
    }
    s = Reverb(s, 0.55, 2.2, true);
    Finish(s, 0.45, 0, 0);
    return s;
}

}  // namespace Vialora::Content
