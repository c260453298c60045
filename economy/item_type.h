#pragma once
namespace Vialora {
// The booster kinds, and the index of their icons.
enum class ItemType : int { HINT = 0, UNDO = 1, BOTTOM = 2, EXPAND = 3 };
}  // namespace Vialora
