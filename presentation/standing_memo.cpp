/*
 * Turns a question into a run of 32-bit words, which picks one slot of a fixed table and decides
 * whether the answer held there fits. Find and Keep share that choice of slot, and Same tells
 * apart the questions that land in it. A slot holds one answer, the latest kept.
 */
#include "presentation/standing_memo.h"

#include <cstring>

namespace Vialora {
namespace {

// The bits of every value asked about, in order: a zero of the other sign is another question.
template <typename F>
void EachWord(const StandingMemo::Question& q, F&& f) {
    auto pose = [&](const GlassPose& p) {
        for (float v : {p.at.x, p.at.y, p.degrees, p.scale}) {
            uint32_t bits = 0;
            std::memcpy(&bits, &v, sizeof bits);
            f(bits);
        }
    };
    // On a 64-bit build only the low half of each pointer goes in. That is enough for the hash,
    // and Same compares the pointers whole before it looks at the words.
    f(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(q.pour)));
    f(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(q.glass)));
    f(static_cast<uint32_t>(q.phases));
    f(static_cast<uint32_t>(q.near));
    pose(q.approach);
    pose(q.start);
    pose(q.end);
    for (float v : {q.mouth, q.spout.x, q.spout.y}) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        f(bits);
    }
    // Only the first near poses count, so leftovers in the rest of the array change nothing; near
    // must not exceed kMostNear.
    for (int i = 0; i < q.near; ++i) pose(q.bottles[static_cast<size_t>(i)]);
}

bool Same(const StandingMemo::Question& a, const StandingMemo::Question& b) {
    if (a.pour != b.pour || a.glass != b.glass || a.phases != b.phases || a.near != b.near) return false;
    // The pour, the glass, the phases and the count, four words a pose, the mouth and the spout.
    std::array<uint32_t, 4 + 3 + 4 * (3 + StandingMemo::kMostNear)> words{};
    size_t n = 0;
    EachWord(a, [&](uint32_t w) {
        if (n < words.size()) words[n] = w;
        ++n;
    });
    size_t i = 0;
    bool same = n <= words.size();
    EachWord(b, [&](uint32_t w) {
        same = same && i < n && words[i] == w;
        ++i;
    });
    return same && i == n;
}

}  // namespace

size_t StandingMemo::Slot(const Question& q) {
    uint64_t h = 1469598103934665603ull;
    EachWord(q, [&](uint32_t w) { h = (h ^ w) * 1099511628211ull; });
    // The low bits of a product depend only on the low bits of its factors, and a round float such
    // as 1.0 has zeros there, so the high bits are folded down before the remainder is taken.
    return static_cast<size_t>(h ^ (h >> 29)) % std::tuple_size_v<decltype(entries_)>;
}

std::optional<bool> StandingMemo::Find(const Question& q) const {
    const Entry& e = entries_[Slot(q)];
    if (e.used && Same(e.question, q)) return e.clear;
    return std::nullopt;
}

void StandingMemo::Keep(const Question& q, bool clear) {
    Entry& e = entries_[Slot(q)];
    e.used = true;
    e.question = q;
    e.clear = clear;
}

}  // namespace Vialora
