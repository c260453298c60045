/*
 * Finds booster rows by kind or by name with a scan of the table, and passes counts through to
 * GameStatics.
 */
#include "economy/boosters.h"

#include <cstring>
#include <stdexcept>

#include "economy/game_statics.h"

namespace Vialora {

// A scan, not an index, because rows are not in ItemType order: UNDO is 1 but sits in row 0.
const BoosterInfo& BoosterOf(ItemType kind) {
    for (const BoosterInfo& b : kBoosters)
        if (b.kind == kind) return b;
    throw std::out_of_range("no booster row for item type " + std::to_string(static_cast<int>(kind)));
}

const BoosterInfo* BoosterNamed(const char* name) {
    for (const BoosterInfo& b : kBoosters)
        if (std::strcmp(b.name, name) == 0) return &b;
    return nullptr;
}

int BoosterCount(ItemType kind) { return GameStatics::ItemCount(kind); }
void SetBoosterCount(ItemType kind, int count) { GameStatics::SetItemCount(kind, count); }

}  // namespace Vialora
