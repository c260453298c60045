#pragma once
// When two levels are "the same level": equal after reordering bottles and renaming colours.
// A player cannot tell such levels apart, so the shipped set holds at most one of each.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "puzzle/board.h"

namespace Vialora::Content {

// Equal for alike boards; unequal hashes prove boards differ, equal ones still need AreAlike.
std::uint64_t ShapeHash(const Board& board);

// Exact test: some colour renaming maps a's multiset of bottles onto b's (same capacity).
bool AreAlike(const Board& a, const Board& b);

// Boards seen so far, each with a label to name it in messages.
class BoardCatalogue {
public:
    // The label of an alike board already added, if any.
    std::optional<std::string> FindAlike(const Board& board) const;
    void Add(const Board& board, std::string label);
    // FindAlike, then Add when nothing was found; returns what FindAlike returned.
    std::optional<std::string> AddIfNew(const Board& board, std::string label);

private:
    struct Entry {
        Board board;
        std::string label;
    };
    std::unordered_map<std::uint64_t, std::vector<Entry>> _byHash;
};

}  // namespace Vialora::Content
