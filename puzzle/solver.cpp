#include "puzzle/solver.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace Vialora {

namespace {

// One bottle in one integer: unit k (0 = bottom) sits in byte 15 - k as colour + 1, free slots are
// 0. Comparing codes as numbers then orders bottles the way comparing their units bottom-up does,
// and sorting the codes of a board gives its order-free form.
using Code = unsigned __int128;

constexpr int kSlots = 16;

inline int UnitAt(Code c, int k) { return static_cast<int>((c >> (8 * (kSlots - 1 - k))) & 0xFF); }
inline Code UnitBits(int value, int k) { return static_cast<Code>(value) << (8 * (kSlots - 1 - k)); }
// Keeps units 0..k-1.
inline Code KeepBelow(Code c, int k) { return k == 0 ? Code{0} : c & (~Code{0} << (8 * (kSlots - k))); }

Code Encode(const std::vector<int>& bottle) {
    Code c = 0;
    for (int k = 0; k < static_cast<int>(bottle.size()); ++k) c |= UnitBits(bottle[k] + 1, k);
    return c;
}

// A bottle's code as the pour rule sees it.
PourBottle Inspect(Code c, int capacity) {
    PourBottle bottle;
    bottle.capacity = capacity;
    for (int k = 0; k < capacity; ++k) {
        const int v = UnitAt(c, k);
        if (v == 0) break;
        bottle.AddLayer({v - 1, 1});
    }
    return bottle;
}

std::uint64_t HashBytes(const std::uint8_t* p, std::size_t n) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    while (n >= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
        p += 8;
        n -= 8;
    }
    std::uint64_t w = 0;
    if (n > 0) std::memcpy(&w, p, n);
    h = (h ^ w) * 0x94D049BB133111EBull;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return h ^ (h >> 32);
}

// Every distinct state the search has reached: its key bytes in one arena, found again through an
// open-addressing table of indices.
class StateStore {
public:
    explicit StateStore(std::size_t keyLength) : _keyLength(keyLength), _slots(1024, 0) {}

    // Index of the state with this key, and whether it was added just now.
    std::pair<std::uint32_t, bool> Insert(const std::uint8_t* key, std::uint64_t hash) {
        if ((_hashes.size() + 1) * 2 > _slots.size()) Grow();
        std::size_t mask = _slots.size() - 1;
        for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
            std::uint32_t entry = _slots[slot];
            if (entry == 0) {
                auto index = static_cast<std::uint32_t>(_hashes.size());
                _slots[slot] = index + 1;
                _hashes.push_back(hash);
                _keys.insert(_keys.end(), key, key + _keyLength);
                return {index, true};
            }
            std::uint32_t index = entry - 1;
            if (_hashes[index] == hash && std::memcmp(Key(index), key, _keyLength) == 0) return {index, false};
        }
    }

    const std::uint8_t* Key(std::uint32_t index) const { return _keys.data() + index * _keyLength; }
    std::size_t Size() const { return _hashes.size(); }

private:
    void Grow() {
        std::vector<std::uint32_t> slots(_slots.size() * 2, 0);
        std::size_t mask = slots.size() - 1;
        for (std::uint32_t index = 0; index < _hashes.size(); ++index) {
            std::size_t slot = _hashes[index] & mask;
            while (slots[slot] != 0) slot = (slot + 1) & mask;
            slots[slot] = index + 1;
        }
        _slots = std::move(slots);
    }

    std::size_t _keyLength;
    std::vector<std::uint8_t> _keys;
    std::vector<std::uint64_t> _hashes;
    std::vector<std::uint32_t> _slots;
};

void SortCodes(std::vector<Code>& codes) {
    // Only two bottles change per pour, so the array is nearly sorted: insertion sort wins.
    for (std::size_t i = 1; i < codes.size(); ++i) {
        Code v = codes[i];
        std::size_t j = i;
        while (j > 0 && codes[j - 1] > v) {
            codes[j] = codes[j - 1];
            --j;
        }
        codes[j] = v;
    }
}

void Pack(const std::vector<Code>& codes, int capacity, std::uint8_t* out) {
    for (const Code c : codes) {
        for (int k = 0; k < capacity; ++k) *out++ = static_cast<std::uint8_t>(UnitAt(c, k));
    }
}

void Unpack(const std::uint8_t* key, int capacity, std::vector<Code>& codes) {
    for (Code& c : codes) {
        c = 0;
        for (int k = 0; k < capacity; ++k) c |= UnitBits(*key++, k);
    }
}

std::vector<std::uint8_t> CanonicalKey(const Board& board) {
    std::vector<Code> codes;
    codes.reserve(board.BottleCount());
    for (const auto& bottle : board.Bottles()) codes.push_back(Encode(bottle));
    std::sort(codes.begin(), codes.end());
    std::vector<std::uint8_t> key(codes.size() * board.Capacity());
    Pack(codes, board.Capacity(), key.data());
    return key;
}

struct SearchOutcome {
    SolveStatus status = SolveStatus::Unknown;
    bool hitLimit = false;
    std::size_t states = 0;
    std::vector<std::vector<std::uint8_t>> keys;  // root to goal, when solved
};

// Best-first search with priority g + weight * h. With weight 1 this is A* with a consistent
// bound, so a state's first expansion is at its least depth and the first goal reached is optimal:
// a goal child has h = 0, and consistency makes its f equal to its parent's, the least f still open.
SearchOutcome Search(const Board& board, int weight, std::size_t maxStates) {
    const int n = board.BottleCount();
    const int capacity = board.Capacity();
    const int colours = board.DistinctColours();
    const std::size_t keyLength = static_cast<std::size_t>(n) * capacity;

    SearchOutcome outcome;
    StateStore store(keyLength);
    std::vector<std::uint32_t> parent;
    std::vector<std::uint16_t> depth;
    std::vector<std::uint16_t> bound;
    std::vector<std::uint8_t> closed;
    // Open states by priority f, and within one f by bound h, least first; last in, first out
    // within one (f, h). Among states of equal f the one with the least h is nearest a goal: taking
    // it first reaches the goal of the last f band without wading through the rest of that band.
    // The order within a band does not touch optimality: every state of the band has the same f.
    std::vector<std::vector<std::uint32_t>> buckets;
    std::size_t lowest = 0;
    const std::size_t hSpan = keyLength + 2;  // h never exceeds the number of units
    auto priority = [&](std::uint32_t index) { return depth[index] + static_cast<std::size_t>(weight) * bound[index]; };
    auto push = [&](std::uint32_t index) {
        const std::size_t p = priority(index) * hSpan + std::min<std::size_t>(bound[index], hSpan - 1);
        if (p >= buckets.size()) buckets.resize(p + 1);
        buckets[p].push_back(index);
        lowest = std::min(lowest, p);
    };
    auto finish = [&](std::uint32_t goal) {
        for (std::uint32_t i = goal;; i = parent[i]) {
            outcome.keys.emplace_back(store.Key(i), store.Key(i) + keyLength);
            if (i == 0) break;
        }
        std::reverse(outcome.keys.begin(), outcome.keys.end());
        outcome.status = SolveStatus::Solved;
        outcome.states = store.Size();
    };

    // A second bound, as cheap: a colour that is at the bottom of no bottle has every one of its
    // layers standing on something else, which must leave from under it, so each of its layers is
    // poured at least once: one pour more than merging its layers takes. It drops by one only when
    // such a colour is poured into an empty bottle, so the larger of the two bounds stays consistent.
    std::vector<std::uint8_t> present(256, 0);  // colour + 1 -> on the board
    for (const auto& b : board.Bottles())
        for (int v : b) present[static_cast<std::size_t>(v + 1)] = 1;
    std::vector<int> bottoms(256, 0);
    auto countBottoms = [&](const std::vector<Code>& bottles) {
        std::fill(bottoms.begin(), bottoms.end(), 0);
        for (const Code c : bottles)
            if (const int b = UnitAt(c, 0)) ++bottoms[static_cast<std::size_t>(b)];
        int missing = 0;
        for (std::size_t v = 1; v < present.size(); ++v) missing += present[v] && bottoms[v] == 0;
        return missing;
    };

    auto rootKey = CanonicalKey(board);
    store.Insert(rootKey.data(), HashBytes(rootKey.data(), keyLength));
    parent.push_back(0);
    depth.push_back(0);
    {
        std::vector<Code> rootCodes(n);
        Unpack(rootKey.data(), capacity, rootCodes);
        int layers = 0;
        for (int i = 0; i < n; ++i) layers += board.LayerCount(i);
        const int strong = layers - colours + countBottoms(rootCodes);
        bound.push_back(static_cast<std::uint16_t>(std::max(PourLowerBound(board), strong)));
    }
    closed.push_back(0);
    if (bound[0] == 0) {
        finish(0);
        return outcome;
    }
    push(0);

    std::vector<Code> codes(n), child(n);
    std::vector<PourBottle> info(n);
    std::vector<std::uint8_t> key(keyLength);

    while (true) {
        while (lowest < buckets.size() && buckets[lowest].empty()) ++lowest;
        if (lowest >= buckets.size()) break;
        const std::size_t p = lowest;
        const std::uint32_t current = buckets[p].back();
        buckets[p].pop_back();
        if (closed[current] || priority(current) != p / hSpan) continue;
        closed[current] = 1;

        Unpack(store.Key(current), capacity, codes);
        int layers = 0;
        int nonEmpty = 0;
        int firstEmpty = -1;
        for (int i = 0; i < n; ++i) {
            info[i] = Inspect(codes[i], capacity);
            layers += info[i].layers;
            if (!info[i].IsEmpty())
                ++nonEmpty;
            else if (firstEmpty < 0)
                firstEmpty = i;
        }
        const int g = depth[current] + 1;
        const int missingBottoms = countBottoms(codes);

        for (int s = 0; s < n; ++s) {
            const PourBottle& src = info[s];
            if (!CanPourFrom(src)) continue;
            // Equal bottles give equal results; the sorted order puts them side by side.
            if (s > 0 && codes[s] == codes[s - 1]) continue;
            for (int t = 0; t < n; ++t) {
                if (t == s) continue;
                const PourBottle& dst = info[t];
                const int amount = PourAmount(src, dst);
                if (amount == 0) continue;
                if (dst.IsEmpty()) {
                    // Any empty bottle serves as well as another, and moving a whole single-colour
                    // bottle into one only renames it.
                    if (t != firstEmpty || src.layers == 1) continue;
                } else if (t > 0 && t - 1 != s && codes[t] == codes[t - 1]) {
                    continue;
                }
                child = codes;
                child[s] = KeepBelow(codes[s], src.units - amount);
                for (int k = 0; k < amount; ++k) child[t] |= UnitBits(src.top.colour + 1, dst.units + k);
                SortCodes(child);
                Pack(child, capacity, key.data());
                const std::uint64_t hash = HashBytes(key.data(), keyLength);

                const int childLayers = layers - (amount == src.top.units ? 1 : 0) + (dst.IsEmpty() ? 1 : 0);
                const int childNonEmpty = nonEmpty - (amount == src.units ? 1 : 0) + (dst.IsEmpty() ? 1 : 0);
                const int colourBottoms = bottoms[static_cast<std::size_t>(src.top.colour + 1)];
                const int childBottoms = colourBottoms - (amount == src.units ? 1 : 0) + (dst.IsEmpty() ? 1 : 0);
                const int childMissing = missingBottoms - (colourBottoms == 0 && childBottoms > 0 ? 1 : 0) +
                                         (colourBottoms > 0 && childBottoms == 0 ? 1 : 0);
                const int h =
                    std::max(childLayers - std::min(colours, childNonEmpty), childLayers - colours + childMissing);

                auto [index, added] = store.Insert(key.data(), hash);
                if (added) {
                    parent.push_back(current);
                    depth.push_back(static_cast<std::uint16_t>(g));
                    bound.push_back(static_cast<std::uint16_t>(h));
                    closed.push_back(0);
                    if (h == 0) {
                        finish(index);
                        return outcome;
                    }
                    push(index);
                    if (store.Size() >= maxStates) {
                        outcome.hitLimit = true;
                        outcome.states = store.Size();
                        return outcome;
                    }
                } else if (weight == 1 && !closed[index] && g < depth[index]) {
                    parent[index] = current;
                    depth[index] = static_cast<std::uint16_t>(g);
                    push(index);
                }
            }
        }
    }
    outcome.status = SolveStatus::Unsolvable;
    outcome.states = store.Size();
    return outcome;
}

// The search works on order-free states; map its chain of states back onto real bottle indices.
std::vector<Pour> ReplayPath(const Board& board, const std::vector<std::vector<std::uint8_t>>& keys) {
    std::vector<Pour> path;
    Board current = board;
    for (std::size_t step = 1; step < keys.size(); ++step) {
        bool found = false;
        for (const Pour& pour : current.LegalPours()) {
            Board next = current;
            Pour done = next.Apply(pour.from, pour.to);
            if (CanonicalKey(next) == keys[step]) {
                path.push_back(done);
                current = std::move(next);
                found = true;
                break;
            }
        }
        if (!found) throw std::logic_error("solver path does not follow the pour rules");
    }
    return path;
}

}  // namespace

std::size_t StateBytes(int bottles, int capacity) {
    // Per state: its key, hash (8), index slots (4 each, two to four per state), parent (4), depth
    // and bound (2 + 2), closed flag (1) and a bucket entry or two (4 each). A vector that doubles
    // holds up to three times its contents while it moves, so everything counts three times.
    const std::size_t key = static_cast<std::size_t>(std::max(bottles, 0)) * static_cast<std::size_t>(capacity);
    return 3 * (key + 8 + 16 + 4 + 4 + 1 + 8);
}

int PourLowerBound(const Board& board) {
    int layers = 0;
    int nonEmpty = 0;
    for (int i = 0; i < board.BottleCount(); ++i) {
        layers += board.LayerCount(i);
        if (!board.Bottle(i).empty()) ++nonEmpty;
    }
    return layers - std::min(board.DistinctColours(), nonEmpty);
}

SolveResult Solve(const Board& board, const SolverOptions& options) {
    if (auto problem = board.Problem(); !problem.empty()) throw std::invalid_argument(problem);
    const auto start = std::chrono::steady_clock::now();
    SolveResult result;
    if (board.BottleCount() == 0) {
        // Nothing to pour and nothing left to sort: won as it stands.
        result.status = SolveStatus::Solved;
        result.minimal = true;
        result.pours = 0;
        result.states = 1;
        return result;
    }
    const std::size_t byMemory = options.maxMemoryBytes / StateBytes(board.BottleCount(), board.Capacity());
    const std::size_t limit = std::max<std::size_t>(std::min(options.maxStates, byMemory), 2);

    SearchOutcome exact = Search(board, 1, limit);
    result.states = exact.states;
    result.hitLimit = exact.hitLimit;
    SearchOutcome* answer = &exact;
    SearchOutcome greedy;
    if (exact.hitLimit && options.greedyFallback) {
        // A heavily weighted bound dives toward the goal; its solutions are real but may be long.
        greedy = Search(board, 8, limit);
        result.states += greedy.states;
        answer = &greedy;
    }
    // Either search proves a board unsolvable by running out of states below the limit.
    result.status = answer->status;
    if (answer->status == SolveStatus::Solved) {
        result.minimal = answer == &exact;
        result.path = ReplayPath(board, answer->keys);
        result.pours = static_cast<int>(result.path.size());
    }
    result.milliseconds = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return result;
}

std::string Describe(const SolveResult& result) {
    char time[32];
    std::snprintf(time, sizeof time, "%.1f ms", result.milliseconds);
    std::string states = std::to_string(result.states) + " states, " + time;
    switch (result.status) {
        case SolveStatus::Solved:
            return "solvable, " + std::to_string(result.pours) + " pours" +
                   (result.minimal ? "" : " (not proven minimal: exact search hit its state limit)") + ", " + states;
        case SolveStatus::Unsolvable: return "unsolvable, " + states;
        case SolveStatus::Unknown: break;
    }
    return "unknown (state limit hit before an answer), " + states;
}

}  // namespace Vialora
