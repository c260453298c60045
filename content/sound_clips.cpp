// The sound effects. Soft and short: they play on every tap and pour, so nothing may be harsh.
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "content/image_canvas.h"
#include "content/sound_synth.h"

namespace Vialora::Content {

namespace {

// Equal temperament with MIDI note 69 as 440 Hz: twelve steps double the pitch, so 81 gives 880 Hz
// and 84 about 1046.5 Hz.
double Note(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// A glassy tap: bell-like FM with an inharmonic modulator that dies away fast.
Tone Glass(double frequency, double decay, double amplitude) {
    Tone t;
    t.frequency = frequency;
    t.ratio = 2.76;
    t.index = 1.2;
    t.indexDecay = 0.03;
    t.attack = 0.002;
    t.decay = decay;
    // Five decay times bring the level to e^-5, about 0.7 percent, so the tone can stop there
    // without a release. A much shorter length would end in an audible click.
    t.length = decay * 5;
    t.amplitude = amplitude;
    return t;
}

// A mallet on wood: quick FM bloom at a whole-number ratio.
Tone Marimba(double frequency, double decay, double amplitude) {
    Tone t;
    t.frequency = frequency;
    t.ratio = 4.0;
    t.index = 1.5;
    t.indexDecay = 0.015;
    t.attack = 0.003;
    t.decay = decay;
    t.length = decay * 5;
    t.amplitude = amplitude;
    t.secondPartial = 0.15;
    return t;
}

// A soft bell for chimes.
Tone Bell(double frequency, double decay, double amplitude) {
    // The length set by Glass, five decays, is kept. The modulation index now takes 0.25 s instead
    // of 0.03 s to fall by e, so the overtones ring on well after the strike.
    Tone t = Glass(frequency, decay, amplitude);
    t.ratio = 3.5;
    t.index = 2.0;
    t.indexDecay = 0.25;
    t.attack = 0.004;
    return t;
}

Samples UiClick() {
    Samples s;
    Tone t;
    t.frequency = 1500;
    // The glide is spread over the whole 0.07 s, towards about 1001 Hz, but the level falls by e
    // every 12 ms. By then the pitch has dropped only 1.2 semitones, so most of the glide is
    // barely heard.
    t.glide = -7;
    t.attack = 0.001;
    t.decay = 0.012;
    t.length = 0.07;
    t.amplitude = 0.5;
    AddTone(s, 0.0, t);
    // The braces fill NoiseBand in declaration order: centre from 3000 to 2000 Hz, q 2, 20 ms
    // long, amplitude 0.15, seed 11.
    AddNoise(s, 0.0, {3000, 2000, 2.0, 0.02, 0.15, 11}, [](double x) { return std::exp(-x / 0.004); });
    Finish(s, 0.55, 0.0005, 0.01);
    return s;
}

// Two taps 35 ms apart, the second seven semitones higher and quieter. BottleUnselect mirrors this
// with a falling step of seven semitones, so change the two together to keep them a pair.
Samples BottleSelect() {
    Samples s;
    Tone a = Glass(Note(88), 0.09, 0.4);  // E6
    a.glide = 1;
    AddTone(s, 0.0, a);
    AddTone(s, 0.035, Glass(Note(95), 0.07, 0.22));  // B6
    s = Reverb(s, 0.25, 0.6, false);
    Finish(s, 0.6, 0.0005, 0.05);
    return s;
}

Samples BottleUnselect() {
    Samples s;
    // The downward glide and the lower second note make this the reverse of BottleSelect; the peak
    // in Finish is lower too, 0.5 against 0.6.
    Tone a = Glass(Note(83), 0.08, 0.4);  // B5
    a.glide = -1;
    AddTone(s, 0.0, a);
    AddTone(s, 0.03, Glass(Note(76), 0.07, 0.2));  // E5
    s = Reverb(s, 0.2, 0.5, false);
    Finish(s, 0.5, 0.0005, 0.05);
    return s;
}

Samples BottleComplete() {
    Samples s;
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    // Notes start at 0, 0.07, 0.14 and 0.21 s with amplitudes 0.30, 0.27, 0.24 and 0.21, so the
    // run gets softer as it climbs.
    for (int i = 0; i < 4; ++i) AddTone(s, i * 0.07, Bell(Note(notes[i]), 0.35, 0.3 - 0.03 * i));
    AddTone(s, 0.3, Bell(Note(100), 0.5, 0.12));  // a sparkle on E7
    // Reverb returns a buffer 1.2 s longer than its input. Finish has to follow it, as it scales
    // by the peak of the wet mix and cuts the inaudible end of that tail.
    s = Reverb(s, 0.35, 1.2, false);
    Finish(s, 0.7, 0.0005, 0.2);
    return s;
}

Samples Water() {
    // Pours last one second per unit, up to several seconds: a long clip that the game stops when
    // the liquid lands. A moving band of noise for the stream, and small rising blips for bubbles.
    const double length = 6.0;
    Samples s(static_cast<std::size_t>(length * kSampleRate), 0.0f);
    // The two sines have unrelated rates, so the stream does not pulse evenly. The level stays
    // between 0.4 and 1.0 and never falls silent.
    AddNoise(s, 0.0, {700, 500, 1.2, length, 0.5, 21},
             [&](double t) { return 0.7 + 0.2 * std::sin(t * 5.1) + 0.1 * std::sin(t * 13.7); });
    AddNoise(s, 0.0, {2400, 1800, 2.5, length, 0.12, 22}, [&](double t) { return 0.6 + 0.4 * std::sin(t * 3.3); });
    // The fixed seed makes each run draw the same bubbles. The draws share one sequence, so
    // adding, removing or reordering one changes every blip after it.
    std::uint64_t rng = 23;
    // Blips start 0.03 to 0.14 s apart. The last one starts before 5.9 s and lasts 0.05 s, so none
    // reaches past the 6 s buffer.
    for (double t = 0.02; t < length - 0.1;) {
        Tone blip;
        blip.frequency = 350 + 600 * Random01(rng);
        blip.glide = 10 + 6 * Random01(rng);
        blip.attack = 0.003;
        blip.decay = 0.018;
        blip.length = 0.05;
        blip.amplitude = 0.12 + 0.12 * Random01(rng);
        AddTone(s, t, blip);
        t += 0.03 + 0.11 * Random01(rng);
    }
    s.resize(static_cast<std::size_t>(length * kSampleRate));
    Finish(s, 0.5, 0.06, 1.2);
    return s;
}

// Adds the notes to s one after another, `spread` seconds apart, and returns it. Taking s by value
// lets callers pass {} for a new clip; AddTone grows it as needed.
Samples Chord(const std::vector<int>& notes, double start, double spread, Samples s, double decay, double amp) {
    for (std::size_t i = 0; i < notes.size(); ++i) AddTone(s, start + i * spread, Marimba(Note(notes[i]), decay, amp));
    return s;
}

Samples GameStart() {
    Samples s = Chord({72, 76, 79}, 0.0, 0.11, {}, 0.25, 0.35);  // C5 E5 G5
    // The chord notes start at 0, 0.11 and 0.22 s, so a bell at 0.33 s lands as the fourth step of
    // the same rhythm.
    AddTone(s, 0.33, Bell(Note(84), 0.4, 0.12));
    s = Reverb(s, 0.3, 1.0, false);
    Finish(s, 0.6, 0.0005, 0.2);
    return s;
}

Samples GameRefresh() {
    Samples s;
    // Half a sine wave over 0.45 s: the level rises from zero, peaks at 0.225 s and returns to
    // almost zero, so the sweep needs no fades of its own. The 0.45 here must match the length in
    // the braces.
    AddNoise(s, 0.0, {400, 3000, 1.5, 0.45, 0.5, 31}, [](double t) { return std::sin(3.14159 * t / 0.45); });
    AddTone(s, 0.3, Marimba(Note(79), 0.12, 0.25));   // G5
    AddTone(s, 0.38, Marimba(Note(84), 0.16, 0.25));  // C6
    s = Reverb(s, 0.25, 0.8, false);
    Finish(s, 0.55, 0.001, 0.15);
    return s;
}

Samples GameFinish() {
    Samples s = Chord({67, 72, 76, 79}, 0.0, 0.09, {}, 0.3, 0.3);  // G4 C5 E5 G5
    // All four bells share one start, 0.15 s after the last chord note at 0.27 s, so the arpeggio
    // resolves into a held chord.
    for (int n : {72, 76, 79, 84}) AddTone(s, 0.42, Bell(Note(n), 0.6, 0.1));
    s = Reverb(s, 0.35, 1.4, false);
    Finish(s, 0.7, 0.0005, 0.3);
    return s;
}

Samples GameVictory() {
    Samples s = Chord({60, 64, 67, 72, 76, 79}, 0.0, 0.08, {}, 0.25, 0.28);
    for (int n : {72, 76, 79, 84}) AddTone(s, 0.52, Bell(Note(n), 0.8, 0.11));
    // The pattern 96, 100, 104 is played twice, from 0.6 s to 1.05 s, quietly on top of the bells
    // still ringing from 0.52 s.
    for (int i = 0; i < 6; ++i) AddTone(s, 0.6 + i * 0.09, Bell(Note(96 + (i % 3) * 4), 0.15, 0.05));
    AddTone(s, 0.52, Marimba(Note(48), 0.6, 0.25));
    s = Reverb(s, 0.4, 1.6, false);
    Finish(s, 0.75, 0.0005, 0.4);
    return s;
}

}  // namespace

// Built on the first call and kept for the program's life, so the reference stays valid. This list
// drives both SoundConfigJson and WriteSounds: a key added here also needs a branch in
// SynthesiseSound, or WriteSounds throws when it reaches it.
const std::vector<std::string>& SoundKeys() {
    static const std::vector<std::string> keys = {"MUSIC_BACKGROUND",      "SOUND_UI_CLICK",   "SOUND_BOTTLE_SELECT",
                                                  "SOUND_BOTTLE_COMPLETE", "SOUND_WATER",      "SOUND_GAME_FINISH",
                                                  "SOUND_GAME_REFRESH",    "SOUND_GAME_START", "SOUND_GAME_VICTORY",
                                                  "SOUND_BOTTLE_UNSELECT"};
    return keys;
}

Samples SynthesiseSound(const std::string& key) {
    if (key == "MUSIC_BACKGROUND") return SynthesiseMusicLoop();
    if (key == "SOUND_UI_CLICK") return UiClick();
    if (key == "SOUND_BOTTLE_SELECT") return BottleSelect();
    if (key == "SOUND_BOTTLE_COMPLETE") return BottleComplete();
    if (key == "SOUND_WATER") return Water();
    if (key == "SOUND_GAME_FINISH") return GameFinish();
    if (key == "SOUND_GAME_REFRESH") return GameRefresh();
    if (key == "SOUND_GAME_START") return GameStart();
    if (key == "SOUND_GAME_VICTORY") return GameVictory();
    if (key == "SOUND_BOTTLE_UNSELECT") return BottleUnselect();
    throw std::invalid_argument("no sound named " + key);
}

std::string SoundConfigJson() {
    nlohmann::ordered_json sounds = nlohmann::ordered_json::array();
    // The clip path has no file extension, for example Sounds/SOUND_WATER, while WriteSounds adds
    // .ogg to the file. ordered_json keeps "key" ahead of "clip" in the output.
    for (const std::string& key : SoundKeys()) sounds.push_back({{"key", key}, {"clip", "Sounds/" + key}});
    nlohmann::ordered_json root;
    root["sounds"] = sounds;
    return root.dump(2) + "\n";
}

void WriteSounds(const std::filesystem::path& dir) {
    for (const std::string& key : SoundKeys()) {
        const std::filesystem::path file = dir / "Sounds" / (key + ".ogg");
        WriteFile(file, EncodeOggVorbis(SynthesiseSound(key), kShippedVorbisQuality));
        // An older build's WAV beside it would be the one the game plays.
        std::error_code ignored;
        // replace_extension changes its path in place, hence the copy. The error_code overload
        // keeps a file that cannot be removed from ending the run with an exception.
        std::filesystem::remove(std::filesystem::path(file).replace_extension(".wav"), ignored);
    }
    // Written after the clips, so an exception from synthesis or encoding leaves the previous
    // config untouched.
    WriteFile(dir / "sound_config.json", SoundConfigJson());
}

}  // namespace Vialora::Content
