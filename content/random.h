#pragma once
// Our own generator and draws, so the same seed gives the same levels with every compiler and
// standard library (the <random> distributions are free to differ between library versions).
#include <cstdint>
#include <utility>
#include <vector>

namespace Vialora::Content {

inline std::uint64_t SplitMix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Seeds that differ in one input give unrelated streams.
inline std::uint64_t MixSeed(std::uint64_t a, std::uint64_t b) {
    std::uint64_t s = a ^ (b * 0xD1B54A32D192ED03ull);
    SplitMix64(s);
    return SplitMix64(s);
}

// xoshiro256**
class Random {
public:
    explicit Random(std::uint64_t seed) {
        for (auto& word : _s) word = SplitMix64(seed);
    }

    std::uint64_t Next() {
        const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
        const std::uint64_t t = _s[1] << 17;
        _s[2] ^= _s[0];
        _s[3] ^= _s[1];
        _s[1] ^= _s[2];
        _s[0] ^= _s[3];
        _s[2] ^= t;
        _s[3] = Rotl(_s[3], 45);
        return result;
    }

    // Uniform in [0, bound), bound > 0; rejection keeps it exactly uniform.
    std::uint64_t Below(std::uint64_t bound) {
        const std::uint64_t limit = -bound % bound;  // 2^64 mod bound
        while (true) {
            std::uint64_t x = Next();
            if (x >= limit) return x % bound;
        }
    }

    int Between(int low, int high) {  // inclusive
        return low + static_cast<int>(Below(static_cast<std::uint64_t>(high - low + 1)));
    }

    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) std::swap(items[i - 1], items[Below(i)]);
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t _s[4];
};

}  // namespace Vialora::Content
