#pragma once
// Every booster of the game, one row each, in the order of the gameplay screen's bar. Adding a
// booster is a row here (and its ItemType), its button's action and enable rule (screens/
// booster_buttons.h, one case in AddBoosterButton) and its move on the board (LevelManager::Help).
//
//   for (const BoosterInfo& b : Boosters()) Bar(b.button, b.icon);
//   SetBoosterCount(ItemType::HINT, BoosterCount(ItemType::HINT) + 1);
#include <array>

#include "economy/item_type.h"

namespace Vialora {

struct BoosterInfo {
    ItemType kind;
    const char* name;           // the driver's command and the key of `state`'s "items"
    const char* preferenceKey;  // where its count is kept
    int freshCount;             // the count on a fresh install
    const char* icon;           // its sprite, on its button and as a reward
    const char* button;         // the name of its button on the gameplay screen
};

inline constexpr std::array<BoosterInfo, kItemTypes> kBoosters{{
    {ItemType::UNDO, "undo", "user_item_undo", 5, "Images/Booster/undo", "UIButtonUndo"},
    {ItemType::HINT, "hint", "user_item_hint", 0, "Images/Booster/hint", "UIButtonHint"},
    {ItemType::EXPAND, "expand", "user_item_expand", 0, "Images/Booster/expand", "UIButtonExpand"},
    {ItemType::BOTTOM, "bottom", "user_item_bottom", 0, "Images/Booster/bottom", "UIButtonBottom"},
}};

inline const std::array<BoosterInfo, kItemTypes>& Boosters() { return kBoosters; }
const BoosterInfo& BoosterOf(ItemType kind);
// The row whose name this is, or null.
const BoosterInfo* BoosterNamed(const char* name);

// The player's count of a booster (GameStatics keeps them).
int BoosterCount(ItemType kind);
void SetBoosterCount(ItemType kind, int count);

}  // namespace Vialora
