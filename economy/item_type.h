#pragma once
namespace Vialora {
// The booster kinds; economy/boosters.h has a row for each.
enum class ItemType : int { HINT = 0, UNDO = 1, BOTTOM = 2, EXPAND = 3 };
inline constexpr int kItemTypes = 4;
}  // namespace Vialora
