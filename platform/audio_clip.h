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

    // Interleaved 16-bit samples, decoded on first use; empty when the file cannot be decoded.
    const std::vector<int16_t>& Samples() const;

private:
    mutable bool decoded_ = false;
    mutable std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Fills `clip`'s file, length, channels and sample rate from the header of a 16-bit PCM WAV or an
// Ogg Vorbis file, without decoding the samples. False when the file is missing or neither.
bool ReadAudioClipHeader(const std::filesystem::path& file, AudioClip& clip);

}  // namespace Engine
