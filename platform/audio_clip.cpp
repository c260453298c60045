/*
 * Reads a sound's format and length from its WAV or Ogg headers, and leaves the decoding to 16-bit
 * samples for later. A clip is decoded either whole, when its samples are first asked for, or in
 * pieces taken from a queue within a time budget per step. Both ways share the clip's sample
 * buffer, open decoder and decoded flag, so one can finish what the other began. Neither the queue
 * nor that state has a lock, so these calls have to stay on one thread.
 */
#include "platform/audio_clip.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/process_state.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace fs = std::filesystem;

namespace Engine {
namespace {

enum class Container { Unknown, Wav, Ogg };

// Decided by the bytes, not the extension: a renamed file still plays or is refused cleanly.
Container Sniff(const fs::path& file) {
    // A file that is missing or shorter than four bytes fails the read and counts as Unknown.
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> magic{};
    if (!in.read(magic.data(), magic.size())) return Container::Unknown;
    if (std::memcmp(magic.data(), "RIFF", 4) == 0) return Container::Wav;
    if (std::memcmp(magic.data(), "OggS", 4) == 0) return Container::Ogg;
    return Container::Unknown;
}

// Joins up to four little-endian bytes, starting from the last, which is the most significant: 44
// AC 00 00 gives 0xAC44, or 44100.
uint32_t ReadLe(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

struct WavLayout {
    int channels = 0;
    int sampleRate = 0;
    std::streamoff dataOffset = 0;
    uint64_t dataBytes = 0;  // whole frames only, clamped to what the file really holds
};

// Walks the RIFF chunks until "data" and returns where the samples lie without reading them. A
// file that ends before a data chunk gives nothing.
std::optional<WavLayout> ReadWavLayout(const fs::path& file) {
    std::error_code ec;
    const uint64_t fileSize = fs::file_size(file, ec);
    if (ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), sizeof riff)) return std::nullopt;
    if (std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0) return std::nullopt;

    WavLayout layout;
    bool haveFormat = false;
    int blockAlign = 0;
    unsigned char chunk[8];
    while (in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
        const uint32_t size = ReadLe(chunk + 4, 4);
        const std::streamoff body = in.tellg();
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16) return std::nullopt;
            unsigned char fmt[40] = {};
            const uint32_t wanted = size < 40 ? size : 40;
            if (!in.read(reinterpret_cast<char*>(fmt), wanted)) return std::nullopt;
            uint32_t format = ReadLe(fmt, 2);
            // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its GUID.
            if (format == 0xFFFE && wanted >= 26) format = ReadLe(fmt + 24, 2);
            layout.channels = static_cast<int>(ReadLe(fmt + 2, 2));
            layout.sampleRate = static_cast<int>(ReadLe(fmt + 4, 4));
            blockAlign = static_cast<int>(ReadLe(fmt + 12, 2));
            const uint32_t bits = ReadLe(fmt + 14, 2);
            // Only 16-bit PCM passes. Requiring two bytes per channel in blockAlign also keeps it
            // above zero, which the remainder taken in the data chunk relies on.
            if (format != 1 || bits != 16 || layout.channels < 1 || layout.sampleRate < 1 ||
                layout.sampleRate > 1'000'000 || blockAlign != layout.channels * 2)
                return std::nullopt;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The format has to come first: until it is read blockAlign is 0, and the division
            // below would be by zero.
            if (!haveFormat) return std::nullopt;
            // Streaming writers leave the size as 0 or 0xFFFFFFFF; what is on disk is what counts.
            const uint64_t available = fileSize - static_cast<uint64_t>(body);
            const uint64_t bytes = size < available ? size : available;
            layout.dataOffset = body;
            // Drops a partial frame at the end: 1003 bytes of 16-bit stereo, at 4 bytes a frame,
            // count as 1000.
            layout.dataBytes = bytes - bytes % static_cast<uint64_t>(blockAlign);
            return layout;
        }
        // RIFF pads odd chunks to an even length, so a chunk of 5 bytes is followed by the next
        // one 6 bytes after its body starts. Seeking from the body also makes it irrelevant how
        // much of the chunk was read.
        in.seekg(body + static_cast<std::streamoff>(size) + (size & 1));
    }
    return std::nullopt;
}

// What a clip needs before it plays, read from the Ogg pages themselves: the channels and rate
// from the identification packet at the front, the length from the last page's position. Opening
// the stream with the decoder instead builds its codebooks (a few milliseconds a sound in the
// browser, for every sound of the game as it starts); the decoder opens it when it first decodes.
bool ReadOggHeader(const fs::path& file, AudioClip& clip) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return false;
    const std::streamoff size = in.tellg();
    // A page: "OggS", version 0, flags, granule position (8), serial (4), sequence (4), CRC (4),
    // the segment count and the segment sizes, then the packet; the first packet is 30 bytes.
    constexpr int kPage = 27;
    // Room for the largest header needed: the fixed part, a full table of 255 segment sizes and
    // the 30-byte identification packet. A smaller file fills only part of it, hence the check
    // against firstSize below.
    std::array<unsigned char, kPage + 255 + 30> first{};
    const std::streamoff firstSize = std::min<std::streamoff>(size, static_cast<std::streamoff>(first.size()));
    in.seekg(0);
    if (firstSize < kPage + 1 || !in.read(reinterpret_cast<char*>(first.data()), firstSize)) return false;
    if (std::memcmp(first.data(), "OggS", 4) != 0 || first[4] != 0) return false;
    const int segments = first[26];
    const unsigned char* id = first.data() + kPage + segments;
    if (kPage + segments + 30 > firstSize || segments < 1 || first[kPage] < 30) return false;
    // The identification packet starts with type 1 and "vorbis", then version 0; the channel count
    // and sample rate follow.
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 || ReadLe(id + 7, 4) != 0) return false;
    const uint32_t serial = ReadLe(first.data() + 14, 4);
    const int channels = id[11];
    const uint32_t rate = ReadLe(id + 12, 4);
    if (channels < 1 || rate < 1 || rate > 1'000'000) return false;
    // The last page of this stream that ends a packet carries the number of samples so far.
    constexpr std::streamoff kTail = 64 * 1024;
    const std::streamoff tailStart = std::max<std::streamoff>(0, size - kTail);
    std::vector<unsigned char> tail(static_cast<size_t>(size - tailStart));
    in.seekg(tailStart);
    if (!in.read(reinterpret_cast<char*>(tail.data()), static_cast<std::streamsize>(tail.size()))) return false;
    uint64_t samples = 0;
    bool found = false;
    // Searches backwards, so the first match is the last page. The start leaves room for a whole
    // page header: with a tail of 100 bytes the first position tried is 73, whose 27 bytes end
    // exactly at 100.
    for (size_t at = tail.size() >= kPage ? tail.size() - kPage + 1 : 0; at-- > 0;) {
        const unsigned char* page = tail.data() + at;
        // "OggS" can also turn up by chance inside packet data, and the file may hold other
        // streams, so the version and serial number have to match too.
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0 || ReadLe(page + 14, 4) != serial) continue;
        const uint64_t granule = ReadLe(page + 6, 4) | (static_cast<uint64_t>(ReadLe(page + 10, 4)) << 32);
        // A position of all ones means that no packet ends on this page, so it tells nothing about
        // the length.
        if (granule == ~uint64_t{0}) continue;
        samples = granule;
        found = true;
        break;
    }
    if (!found) return false;
    // The clip is written only after the last check, so a refused file leaves it as it was.
    clip.channels = channels;
    clip.sampleRate = static_cast<int>(rate);
    clip.length = static_cast<float>(static_cast<double>(samples) / rate);
    return true;
}

std::vector<int16_t> DecodeWav(const fs::path& file) {
    std::optional<WavLayout> layout = ReadWavLayout(file);
    if (!layout) return {};
    std::ifstream in(file, std::ios::binary);
    in.seekg(layout->dataOffset);
    std::vector<unsigned char> bytes(layout->dataBytes);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return {};
    std::vector<int16_t> samples(bytes.size() / 2);
    // The low byte comes first: 34 12 becomes 0x1234, and FF FF becomes -1 through the 16-bit
    // cast.
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<int16_t>(static_cast<uint16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    return samples;
}

std::vector<int16_t> DecodeOgg(const fs::path& file) {
    int channels = 0, rate = 0;
    short* raw = nullptr;
    const int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &raw);
    // The decoder allocates its buffer with malloc, so it is released with free on both return
    // paths; on failure raw is still null, which free accepts. The frame count is per channel:
    // 1000 stereo frames are 2000 samples.
    std::unique_ptr<short, decltype(&std::free)> owned(raw, &std::free);
    if (frames <= 0 || channels <= 0 || !raw) return {};
    return std::vector<int16_t>(raw, raw + static_cast<size_t>(frames) * static_cast<size_t>(channels));
}

}  // namespace

bool ReadAudioClipHeader(const fs::path& file, AudioClip& clip) {
    switch (Sniff(file)) {
        case Container::Wav: {
            std::optional<WavLayout> layout = ReadWavLayout(file);
            if (!layout) return false;
            clip.channels = layout->channels;
            clip.sampleRate = layout->sampleRate;
            // A frame is one 2-byte sample per channel: 176400 bytes of stereo are 44100 frames,
            // one second at 44100 Hz.
            const uint64_t frames = layout->dataBytes / (2u * static_cast<uint64_t>(layout->channels));
            clip.length = static_cast<float>(static_cast<double>(frames) / layout->sampleRate);
            break;
        }
        case Container::Ogg:
            if (!ReadOggHeader(file, clip)) return false;
            break;
        case Container::Unknown: return false;
    }
    clip.file = file;
    return true;
}

// Decodes up to the given number of frames more and returns true once nothing is left to do, which
// includes a file that cannot be decoded. The decoder stays open in stream_ between calls, so each
// call goes on where the last one stopped.
bool AudioClip::DecodeSome(int frames) const {
    if (decoded_) return true;
    if (!stream_) {
        if (Sniff(file) != Container::Ogg) {
            // A file that is not Ogg is handled whole in this one call. No stream is open here, so
            // Samples does not call back into DecodeSome.
            Samples();
            return true;
        }
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_filename(file.c_str(), &error, nullptr);
        if (!v || stb_vorbis_get_info(v).channels < 1) {
            if (v) stb_vorbis_close(v);
            // Marking the clip as decoded leaves it silent and stops later calls from trying to
            // open the file again.
            decoded_ = true;
            return true;
        }
        stream_ = std::shared_ptr<void>(v, [](void* p) { stb_vorbis_close(static_cast<stb_vorbis*>(p)); });
        samples_.reserve(static_cast<size_t>(stb_vorbis_stream_length_in_samples(v)) *
                         static_cast<size_t>(stb_vorbis_get_info(v).channels));
    }
    auto* v = static_cast<stb_vorbis*>(stream_.get());
    const int ch = stb_vorbis_get_info(v).channels;
    const size_t at = samples_.size();
    // Grows the buffer by a full piece, then cuts it to what arrived: 4096 stereo frames add 8192
    // samples, and if only 1000 frames come, 2000 stay. Asking for at least one frame keeps a
    // result of 0 meaning the end of the stream.
    samples_.resize(at + static_cast<size_t>(std::max(frames, 1)) * static_cast<size_t>(ch));
    const int got =
        stb_vorbis_get_samples_short_interleaved(v, ch, samples_.data() + at, static_cast<int>(samples_.size() - at));
    samples_.resize(at + static_cast<size_t>(std::max(got, 0)) * static_cast<size_t>(ch));
    // A short piece is not taken as the end; only a call that yields nothing closes the decoder
    // and marks the clip as decoded.
    if (got > 0) return false;
    samples_.shrink_to_fit();
    stream_.reset();
    decoded_ = true;
    return true;
}

namespace {
// Weak pointers, so waiting in the queue does not keep a clip alive.
std::deque<std::weak_ptr<const AudioClip>>& AheadQueue() {
    static std::deque<std::weak_ptr<const AudioClip>> queue;
    return queue;
}
// Set by the first step, even one that finds the queue empty, and cleared by the reset hook.
bool stepped = false;
const ResetHook kForgetDecodeAhead{"sounds decoded ahead", [] {
                                       AheadQueue().clear();
                                       stepped = false;
                                   }};
}  // namespace

bool DecodingAhead() { return stepped; }

void DecodeAhead(const AudioClipPtr& clip) {
    if (clip && !clip->Decoded()) AheadQueue().push_back(clip);
}

void StepDecodeAhead(double budgetSeconds) {
    stepped = true;
    using Clock = std::chrono::steady_clock;
    const auto end =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(budgetSeconds));
    auto& queue = AheadQueue();
    // The clock is checked only between pieces, so the last piece can overrun the budget, and a
    // WAV is a single piece however long it is. The front clip keeps its place until it is
    // finished or gone.
    while (!queue.empty() && Clock::now() < end) {
        AudioClipPtr clip = queue.front().lock();
        // About a tenth of a second of sound a piece: a few milliseconds of work in the browser.
        if (!clip || clip->DecodeSome(4096)) queue.pop_front();
    }
}

// Counts entries, including clips already destroyed or decoded elsewhere, until a step reaches and
// drops them.
size_t DecodeAheadPending() { return AheadQueue().size(); }

const std::vector<int16_t>& AudioClip::Samples() const {
    // Decoding ahead may have stopped midway; going on with the open stream keeps the samples
    // already made instead of starting over.
    if (!decoded_ && stream_) {
        while (!DecodeSome(1 << 16)) {
        }
    }
    if (!decoded_) {
        // Set before decoding, so a file that fails gives an empty buffer once and is not read
        // again. The buffer no longer changes here after that, so the returned reference stays
        // valid while the clip lives.
        decoded_ = true;
        switch (Sniff(file)) {
            case Container::Wav: samples_ = DecodeWav(file); break;
            case Container::Ogg: samples_ = DecodeOgg(file); break;
            case Container::Unknown: break;
        }
    }
    return samples_;
}

}  // namespace Engine
