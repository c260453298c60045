#pragma once
// The player's own best per main level: the fewest pours they have won it in, kept in the
// preferences store under one key (kKey) as a JSON object from level number to pours,
// {"12": 9, "13": 15}. A record only goes down. Whatever cannot be read as a positive whole number
// (a stored string that is not such an object, an entry that is not a whole number, zero or less)
// reads as unknown; the next record rewrites the object with the readable entries only.
#include <optional>
#include <string_view>

namespace Vialora {

class BestMoves {
public:
    static constexpr std::string_view kKey = "user_best_moves";
    // Far above any real win, far below int's limit: larger stored values read as unknown.
    static constexpr int kMaxMoves = 1'000'000;

    // The player's best for level `no`, or nothing when they have not won it (or it is unreadable).
    static std::optional<int> Get(int no);
    // A win of level `no` in `moves` pours. True when it is the first or fewer than the best so far
    // (and so stored); false when it is not better, or `moves` is not in 1..kMaxMoves.
    static bool Record(int no, int moves);
};

}  // namespace Vialora
