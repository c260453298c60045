#pragma once
// A sound loaded from the resource store. The length is known as soon as the clip is loaded;
// the samples are decoded only when a real audio device asks for them.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

struct AudioClip {
    std::string name;            // resource path it was loaded from
    std::filesystem::path file;  // WAV or OGG file on disk
    float length = 0.0f;         // seconds
    int channels = 0;
    int sampleRate = 0;

    // Interleaved 16-bit samples, decoded on first use (or what DecodeSome left); empty when the
    // file cannot be decoded.
    const std::vector<int16_t>& Samples() const;
    // Decodes up to `frames` more sample frames of an Ogg file (a WAV is read whole), so a long
    // sound is made ready a piece per game frame instead of all in the frame that first plays it.
    // True once every sample is there.
    bool DecodeSome(int frames) const;
    bool Decoded() const { return decoded_; }

private:
    mutable bool decoded_ = false;
    mutable std::vector<int16_t> samples_;
    mutable std::shared_ptr<void> stream_;  // the Ogg decoder while DecodeSome is part way
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Sounds decoded ahead of their first use, a piece at a time, so no frame stalls on one (the
// water of the first pour, the music once it arrives in the browser). The store queues every clip
// it loads; the game calls StepDecodeAhead once a frame, which decodes the queue's front for about
// `budgetSeconds`. A clip nobody holds any more leaves the queue undecoded.
void DecodeAhead(const AudioClipPtr& clip);
void StepDecodeAhead(double budgetSeconds);
size_t DecodeAheadPending();
// True once StepDecodeAhead has run: a game that steps it may wait for a clip to be decoded.
bool DecodingAhead();

// Fills `clip`'s file, length, channels and sample rate from the header of a 16-bit PCM WAV or an
// Ogg Vorbis file, without decoding the samples. False when the file is missing or neither.
bool ReadAudioClipHeader(const std::filesystem::path& file, AudioClip& clip);

}  // namespace Engine
