/*
 * Reduces a mask image to cell centres and answers, from their sorted heights, how high a share of
 * them reaches at a tilt. ForMask builds and caches a profile; RestShare then turns an upright
 * height into a share, and Level turns a share into a height at an angle. Both read quantile rows
 * that Row fills on first use of each whole degree. That writes mutable buffers without a lock, so
 * one profile must not be queried from two threads at once.
 */
#include "presentation/liquid_level.h"

#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/process_state.h"

namespace Vialora {

namespace {
// Cells of this many mask pixels a side: fine enough that a one-unit layer covers thousands.
constexpr int kCell = 2;

// By texture id, so the lookup done every frame of a tilt touches no path; an image without one
// (made outside the resource store) is found by its file.
struct ProfileCache {
    // Each profile sits behind its own pointer, so what ForMask hands out survives a rehash, but
    // it dangles once the reset hook assigns an empty cache.
    std::unordered_map<uint32_t, std::unique_ptr<CavityProfile>> byId;
    std::unordered_map<std::string, std::unique_ptr<CavityProfile>> byFile;
};
ProfileCache& Profiles() {
    static ProfileCache cache;
    return cache;
}
// A relaunched app numbers its textures afresh and may read another assets folder.
const Engine::ResetHook kForgetProfiles{"cavity profiles", [] { Profiles() = ProfileCache{}; }};
}  // namespace

void SortFloats(std::vector<float>& values, std::vector<uint32_t>& scratch) {
    const size_t n = values.size();
    if (n < 64) {
        std::sort(values.begin(), values.end());
        return;
    }
    // A float's bits, the sign bit flipped for a positive one and every bit for a negative one,
    // order as the values do; three passes of 11, 11 and 10 bits sort them.
    scratch.resize(2 * n);
    // The halves of scratch swap roles after each pass, so `from` holds the newest order when the
    // loop ends.
    uint32_t* from = scratch.data();
    uint32_t* to = scratch.data() + n;
    for (size_t i = 0; i < n; ++i) {
        uint32_t u;
        std::memcpy(&u, &values[i], sizeof u);
        // For example 1.0f, 0x3F800000, becomes 0xBF800000, and -1.0f, 0xBF800000, becomes
        // 0x407FFFFF, the smaller unsigned number.
        from[i] = (u & 0x80000000u) ? ~u : (u | 0x80000000u);
    }
    for (int shift : {0, 11, 22}) {
        std::array<size_t, 2048> start{};
        for (size_t i = 0; i < n; ++i) ++start[(from[i] >> shift) & 2047u];
        size_t sum = 0;
        // Turns counts into first positions: 3, 2, 4 become 0, 3, 5.
        for (size_t& s : start) sum += std::exchange(s, sum);
        // Taking the keys in order keeps ties as the previous pass left them; otherwise the
        // sorting by lower bits would be lost.
        for (size_t i = 0; i < n; ++i) to[start[(from[i] >> shift) & 2047u]++] = from[i];
        std::swap(from, to);
    }
    for (size_t i = 0; i < n; ++i) {
        const uint32_t k = from[i];
        const uint32_t u = (k & 0x80000000u) ? (k & 0x7FFFFFFFu) : ~k;
        std::memcpy(&values[i], &u, sizeof u);
    }
}

const CavityProfile* CavityProfile::ForMask(const Engine::SpritePtr& mask) {
    auto& [byId, byFile] = Profiles();
    if (!mask) return nullptr;
    if (mask->textureId != 0) {
        if (auto it = byId.find(mask->textureId); it != byId.end()) return it->second.get();
    } else if (auto it = byFile.find(mask->file.string()); it != byFile.end()) {
        return it->second.get();
    }
    // The entry exists, null, before decoding, so an image that fails to load or has no cavity is
    // remembered and not decoded again.
    std::unique_ptr<CavityProfile>& slot = mask->textureId != 0 ? byId[mask->textureId] : byFile[mask->file.string()];
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels puts alpha at offset 3 whatever the image's own format.
    unsigned char* pixels = stbi_load(mask->file.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    auto p = std::make_unique<CavityProfile>();
    const float ppu = mask->pixelsPerUnit;
    for (int y = 0; y + kCell <= h; y += kCell)
        for (int x = 0; x + kCell <= w; x += kCell) {
            const int cx = x + kCell / 2, cy = y + kCell / 2;
            if (pixels[(static_cast<size_t>(cy) * w + cx) * 4 + 3] < 128) continue;
            // Image rows run downwards, so h - cy flips them. With h = 200, pivot.y = 0.5 and 100
            // pixels per unit, cy = 1 gives y = 0.99.
            p->points_.push_back({(cx - mask->pivot.x * w) / ppu, (h - cy - mask->pivot.y * h) / ppu});
        }
    stbi_image_free(pixels);
    if (p->points_.empty()) return nullptr;
    float top = -1e9f;
    for (const glm::vec2& q : p->points_) top = std::max(top, q.y);
    // Cell rows lie kCell / ppu apart, so a reach of one and a half takes in the top row and the
    // one beneath it.
    for (const glm::vec2& q : p->points_)
        if (q.y >= top - 1.5f * kCell / ppu) p->mouth_.push_back(q);
    p->cellArea_ = (kCell / ppu) * (kCell / ppu);
    p->area_ = p->cellArea_ * static_cast<float>(p->points_.size());
    // Sized once for every angle and never resized, so pointers returned by Row stay valid while
    // the profile lives.
    p->rows_.assign(static_cast<size_t>(kAngles) * (kQuantiles + 1), 0.0f);
    p->ready_.assign(kAngles, 0);
    p->heights_.resize(p->points_.size());
    slot = std::move(p);
    return slot.get();
}

const float* CavityProfile::Row(int angleIndex) const {
    angleIndex = std::clamp(angleIndex, 0, kAngles - 1);
    float* row = &rows_[static_cast<size_t>(angleIndex) * (kQuantiles + 1)];
    if (!ready_[static_cast<size_t>(angleIndex)]) {
        const float t = static_cast<float>(angleIndex - kAngles / 2) * 3.14159265f / 180.0f;
        const float s = std::sin(t), c = std::cos(t);
        // The world height of a cell after a counter-clockwise turn by t.
        for (size_t i = 0; i < points_.size(); ++i) heights_[i] = points_[i].x * s + points_[i].y * c;
        SortFloats(heights_, sortScratch_);
        const size_t n = heights_.size();
        for (int q = 0; q <= kQuantiles; ++q) {
            // The level under which a share q / kQuantiles of the cells lies: cell k counts as
            // below once the level passes its centre, so interpolate the sorted centres at k - 1/2.
            const float at = std::clamp(static_cast<float>(q) / kQuantiles * static_cast<float>(n) - 0.5f, 0.0f,
                                        static_cast<float>(n - 1));
            // With 1024 cells, q = 1 gives 2 - 0.5 = 1.5, halfway between sorted heights 1 and 2;
            // the two end quantiles clamp to the lowest and highest centres.
            const size_t i = std::min(static_cast<size_t>(at), n - 1);
            const size_t j = std::min(i + 1, n - 1);
            row[q] = heights_[i] + (heights_[j] - heights_[i]) * (at - static_cast<float>(i));
        }
        ready_[static_cast<size_t>(angleIndex)] = 1;
    }
    return row;
}

namespace {
float AtShare(const float* row, float share, int quantiles) {
    const float at = std::clamp(share, 0.0f, 1.0f) * static_cast<float>(quantiles);
    // Stopping at quantiles - 1 keeps i + 1 inside the row: a share of 1 reads the last entry with
    // a fraction of 1.
    const int i = std::min(static_cast<int>(at), quantiles - 1);
    return row[i] + (row[i + 1] - row[i]) * (at - static_cast<float>(i));
}
}  // namespace

float CavityProfile::RestShare(float height) const {
    const float* row = Row(kAngles / 2);
    if (height <= row[0]) return 0.0f;
    if (height >= row[kQuantiles]) return 1.0f;
    // The early returns leave height strictly inside the row, so i and i + 1 are both valid. Among
    // equal quantiles the last is taken.
    const float* hi = std::upper_bound(row, row + kQuantiles + 1, height);
    const int i = static_cast<int>(hi - row) - 1;
    const float span = row[i + 1] - row[i];
    return (static_cast<float>(i) + (span > 0 ? (height - row[i]) / span : 0.0f)) / kQuantiles;
}

float CavityProfile::Level(float share, float degrees) const {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    const float at = d + static_cast<float>(kAngles / 2);
    // At -40.5 degrees `at` is 139.5, so the result lies halfway between the rows for -41 and -40.
    // At 180 both indices are the last row.
    const int a0 = std::clamp(static_cast<int>(std::floor(at)), 0, kAngles - 1);
    const int a1 = std::min(a0 + 1, kAngles - 1);
    const float l0 = AtShare(Row(a0), share, kQuantiles), l1 = AtShare(Row(a1), share, kQuantiles);
    return l0 + (l1 - l0) * (at - static_cast<float>(a0));
}

float CavityProfile::MouthLevel(float degrees) const {
    const float t = degrees * 3.14159265f / 180.0f, s = std::sin(t), c = std::cos(t);
    float lowest = 1e9f;
    for (const glm::vec2& p : mouth_) lowest = std::min(lowest, p.x * s + p.y * c);
    return lowest;
}

// The x is the mean of the cells in the band, while the y is midway between its two levels. A band
// without cells gives x = 0 and width 0.
glm::vec2 CavityProfile::BandCentre(float shareLow, float shareHigh, float degrees, float* width) const {
    const float lo = Level(shareLow, degrees), hi = Level(shareHigh, degrees);
    const float t = degrees * 3.14159265f / 180.0f, s = std::sin(t), c = std::cos(t);
    double sx = 0;
    int n = 0;
    float minX = 1e9f, maxX = -1e9f;
    for (const glm::vec2& p : points_) {
        const float y = p.x * s + p.y * c;
        if (y < lo || y > hi) continue;
        const float x = p.x * c - p.y * s;
        sx += x;
        ++n;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    if (width) *width = n ? maxX - minX : 0.0f;
    return {n ? static_cast<float>(sx / n) : 0.0f, (lo + hi) * 0.5f};
}

}  // namespace Vialora
