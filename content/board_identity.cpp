/*
 * Recognises boards that differ only in the order of their bottles and in which id stands for
 * which colour. ShapeHash gives such boards the same number, AreAlike uses it as a quick rejection
 * before searching for an actual matching, and BoardCatalogue uses it to pick the few stored
 * boards worth comparing. Equal hashes alone prove nothing, so a match is reported only after
 * AreAlike confirms it.
 */
#include "content/board_identity.h"

#include <algorithm>
#include <functional>
#include <map>

namespace Vialora::Content {

namespace {

// Replaces each value by its position among the distinct sorted values, so equal inputs share a
// rank: {5, 3, 5} becomes {1, 0, 1}.
template <typename T>
std::vector<int> Ranks(const std::vector<T>& signatures) {
    std::vector<T> sorted = signatures;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<int> ranks;
    ranks.reserve(signatures.size());
    for (const auto& s : signatures) {
        ranks.push_back(static_cast<int>(std::lower_bound(sorted.begin(), sorted.end(), s) - sorted.begin()));
    }
    return ranks;
}

// The result depends on the order of the calls, so whatever is fed in must first be put in an
// order that ignores bottle positions and ids.
std::uint64_t Mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h * 0xBF58476D1CE4E5B9ull;
}

}  // namespace

std::uint64_t ShapeHash(const Board& board) {
    // Colour refinement: a colour is first known by its unit count, then by where its units sit
    // in bottles described through the colours of the previous round. Only ranks of sorted
    // signatures are kept, so no colour's own id ever reaches the hash.
    std::map<int, int> index;
    for (const auto& bottle : board.Bottles()) {
        for (int id : bottle) index.emplace(id, 0);
    }
    int m = 0;
    // Renumbers the ids without gaps so they can index vectors: ids 3 and 7 become 0 and 1.
    for (auto& [id, i] : index) i = m++;

    std::vector<std::vector<int>> bottles;
    for (const auto& bottle : board.Bottles()) {
        std::vector<int> b;
        for (int id : bottle) b.push_back(index[id]);
        bottles.push_back(std::move(b));
    }

    std::vector<int> totals(m, 0);
    for (const auto& b : bottles) {
        for (int c : b) ++totals[c];
    }
    // Colours with equal totals start in the same class: totals {4, 4, 8} give classes {0, 0, 1}.
    std::vector<int> cls = Ranks(totals);

    auto describe = [&](const std::vector<int>& b) {
        std::vector<int> d;
        for (int c : b) d.push_back(cls[c]);
        return d;
    };
    for (int round = 0; round < 3; ++round) {
        std::vector<std::vector<int>> shapes;
        for (const auto& b : bottles) shapes.push_back(describe(b));
        std::vector<int> bottleRank = Ranks(shapes);
        std::vector<std::vector<int>> signatures(m);
        // The old class leads the signature, so a round can split a class but never merge two.
        for (int c = 0; c < m; ++c) signatures[c].push_back(cls[c]);
        for (std::size_t i = 0; i < bottles.size(); ++i) {
            for (std::size_t k = 0; k < bottles[i].size(); ++k) {
                // Packs bottle rank and height into one number. The factor is larger than any
                // height in a bottle within the capacity limit, so different pairs cannot collide
                // there.
                signatures[bottles[i][k]].push_back(bottleRank[i] * (kMaxLevelCapacity + 1) + static_cast<int>(k));
            }
        }
        // Sorting drops the order in which bottles were visited; the first entry stays put because
        // it is the old class.
        for (auto& s : signatures) std::sort(s.begin() + 1, s.end());
        cls = Ranks(signatures);
    }

    std::vector<std::vector<int>> shapes;
    for (const auto& b : bottles) shapes.push_back(describe(b));
    std::sort(shapes.begin(), shapes.end());
    std::uint64_t h = Mix(0, static_cast<std::uint64_t>(board.Capacity()));
    for (const auto& s : shapes) {
        // The length marks where each bottle starts, so {0, 1}, {2} and {0}, {1, 2} feed different
        // sequences, and empty bottles count too.
        h = Mix(h, s.size() + 1000);
        for (int c : s) h = Mix(h, static_cast<std::uint64_t>(c));
    }
    return h;
}

bool AreAlike(const Board& a, const Board& b) {
    if (a.Capacity() != b.Capacity() || a.BottleCount() != b.BottleCount()) return false;
    // Alike boards have equal hashes, so a difference settles the answer without the search.
    if (ShapeHash(a) != ShapeHash(b)) return false;
    // The matching below indexes by colour id; boards outside the tools' ids only match themselves.
    if (!a.Problem().empty() || !b.Problem().empty()) return a == b;

    std::vector<std::vector<int>> left = a.Bottles();
    // Long bottles first: they pin down the most colours per step.
    std::stable_sort(left.begin(), left.end(), [](const auto& x, const auto& y) { return x.size() > y.size(); });
    const auto& right = b.Bottles();

    int maxId = 0;
    for (const auto& bottles : {std::cref(left), std::cref(right)}) {
        for (const auto& bottle : bottles.get()) {
            for (int id : bottle) maxId = std::max(maxId, id);
        }
    }
    // The colour mapping is kept in both directions, with -1 for unassigned, so that two colours
    // on the left cannot share one on the right.
    std::vector<int> forward(maxId + 1, -1), backward(maxId + 1, -1);
    std::vector<bool> used(right.size(), false);

    // Pairs left bottle i with an unused right bottle of the same size, extends the colour
    // mapping, and recurses to the next. A dead end undoes the pairing and tries another.
    std::function<bool(std::size_t)> match = [&](std::size_t i) -> bool {
        if (i == left.size()) return true;
        const auto& bottle = left[i];
        std::vector<const std::vector<int>*> tried;
        for (std::size_t j = 0; j < right.size(); ++j) {
            if (used[j] || right[j].size() != bottle.size()) continue;
            // A right bottle with the same contents as one that already failed here would fail
            // again, so it is skipped.
            if (std::any_of(tried.begin(), tried.end(), [&](const auto* t) { return *t == right[j]; })) continue;
            tried.push_back(&right[j]);

            std::vector<int> assigned;
            bool ok = true;
            for (std::size_t k = 0; k < bottle.size() && ok; ++k) {
                int x = bottle[k], y = right[j][k];
                if (forward[x] == -1 && backward[y] == -1) {
                    forward[x] = y;
                    backward[y] = x;
                    assigned.push_back(x);
                } else if (forward[x] != y) {
                    ok = false;
                }
            }
            if (ok) {
                used[j] = true;
                if (match(i + 1)) return true;
                used[j] = false;
            }
            // Undoes only what this bottle assigned, since earlier bottles still rely on their own
            // pairs. Clear backward first, because its index is read from forward.
            for (int x : assigned) {
                backward[forward[x]] = -1;
                forward[x] = -1;
            }
        }
        return false;
    };
    return match(0);
}

std::optional<std::string> BoardCatalogue::FindAlike(const Board& board) const {
    auto it = _byHash.find(ShapeHash(board));
    if (it == _byHash.end()) return std::nullopt;
    for (const auto& entry : it->second) {
        if (AreAlike(entry.board, board)) return entry.label;
    }
    return std::nullopt;
}

// Does not look for duplicates. When alike boards are stored, FindAlike returns the label added
// first.
void BoardCatalogue::Add(const Board& board, std::string label) {
    _byHash[ShapeHash(board)].push_back({board, std::move(label)});
}

// An empty result means the board was added; otherwise the existing label comes back and nothing
// is stored.
std::optional<std::string> BoardCatalogue::AddIfNew(const Board& board, std::string label) {
    if (auto found = FindAlike(board)) return found;
    Add(board, std::move(label));
    return std::nullopt;
}

}  // namespace Vialora::Content
