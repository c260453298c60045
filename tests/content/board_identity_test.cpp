/*
 * Checks when two boards count as the same puzzle: bottles may be reordered and colours renamed,
 * but the order of units inside a bottle and the capacity must match. Hand-written cases compare
 * AreAlike with expected answers and ShapeHash with itself across alike boards. BoardCatalogue is
 * then filled in a fixed order, since its answer depends on what was added earlier. Last, seeded
 * random boards are compared pairwise with a brute-force test.
 */
#include "content/board_identity.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/level_generator.h"

namespace Vialora::Content {
namespace {

using Bottles = std::vector<std::vector<int>>;

TEST(BoardIdentity, AlikeMeansEqualUpToBottleOrderAndColourNames) {
    const Bottles base = {{1, 2, 2, 3}, {3, 1, 1, 2}, {2, 3, 3, 1}, {}, {}};
    struct Case {
        const char* what;
        int capacity;
        Bottles other;
        bool alike;
    };
    const std::vector<Case> cases = {
        {"itself", 4, base, true},
        {"bottles reordered", 4, {{}, {2, 3, 3, 1}, {}, {1, 2, 2, 3}, {3, 1, 1, 2}}, true},
        {"colours renamed 1>7 2>0 3>9", 4, {{7, 0, 0, 9}, {9, 7, 7, 0}, {0, 9, 9, 7}, {}, {}}, true},
        {"renamed and reordered", 4, {{0, 9, 9, 7}, {}, {9, 7, 7, 0}, {}, {7, 0, 0, 9}}, true},
        {"two units swapped", 4, {{1, 2, 3, 2}, {3, 1, 1, 2}, {2, 3, 3, 1}, {}, {}}, false},
        // Renaming must be one map for the whole board, not one per bottle.
        {"each bottle renamed alone", 4, {{1, 2, 2, 3}, {1, 2, 2, 3}, {2, 3, 3, 1}, {}, {}}, false},
        {"a bottle turned upside down", 4, {{3, 2, 2, 1}, {3, 1, 1, 2}, {2, 3, 3, 1}, {}, {}}, false},
        {"another capacity", 5, base, false},
        {"one empty bottle fewer", 4, {{1, 2, 2, 3}, {3, 1, 1, 2}, {2, 3, 3, 1}, {}}, false},
    };
    const Board a(4, base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Board b(c.capacity, c.other);
        EXPECT_EQ(AreAlike(a, b), c.alike);
        EXPECT_EQ(AreAlike(b, a), c.alike);
        // Only alike boards must share a hash. Boards that differ may collide, so nothing is
        // asserted about their hashes.
        if (c.alike) {
            EXPECT_EQ(ShapeHash(a), ShapeHash(b));
        }
    }
}

TEST(BoardIdentity, CatalogueNamesTheFirstAlikeBoard) {
    BoardCatalogue catalogue;
    EXPECT_FALSE(catalogue.AddIfNew(Board(4, {{1, 2}, {2, 1}, {}}), "Levels/lv3").has_value());
    EXPECT_FALSE(catalogue.AddIfNew(Board(4, {{1, 1}, {2, 2}, {}}), "Levels/lv4").has_value());
    // Renaming 1 to 5 and 2 to 6 turns the lv3 board into this one, so the name stored with lv3
    // comes back instead of an empty result.
    EXPECT_EQ(catalogue.AddIfNew(Board(4, {{}, {5, 6}, {6, 5}}), "level1/lv1"), "Levels/lv3");
    EXPECT_FALSE(catalogue.FindAlike(Board(4, {{1, 2}, {1, 2}, {}})).has_value());
}

TEST(BoardIdentity, ShuffledBoardsThatCollideOnlyByHashAreToldApart) {
    // Many small boards share hashes by design (the hash only narrows the search); the exact
    // test must still agree with a brute-force look at every renaming.
    std::vector<Board> boards;
    // The seeds are fixed, so a failing pair of indices can be reproduced.
    for (int seed = 0; seed < 60; ++seed) {
        Random random(MixSeed(5, seed));
        boards.push_back(ShuffledBoard(random, {0, 1}, 1, 3));
    }
    auto renamedEqual = [](const Board& a, const Board& b) {
        // With only ids 0 and 1 in use there are two possible renamings, identity and swap, so
        // this loop tries them all.
        for (const auto& swap : {false, true}) {
            Bottles renamed = b.Bottles();
            for (auto& bottle : renamed) {
                for (int& id : bottle) id = swap ? 1 - id : id;
            }
            auto x = a.Bottles();
            // Sorting the bottles on both sides removes their order from the comparison, while the
            // units inside a bottle stay in place.
            std::sort(x.begin(), x.end());
            std::sort(renamed.begin(), renamed.end());
            if (x == renamed) return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // Starting j at 0 covers both argument orders and each board against itself.
        for (std::size_t j = 0; j < boards.size(); ++j) {
            EXPECT_EQ(AreAlike(boards[i], boards[j]), renamedEqual(boards[i], boards[j])) << i << " " << j;
        }
    }
}

}  // namespace
}  // namespace Vialora::Content
