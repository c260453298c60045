#pragma once
// The rate and share actions of the menu, pause and level-complete screens. Both leave the app
// for a moment, so each first tells the ads controller that the next return is expected.
#include <string>

namespace Vialora {

inline constexpr const char* kShareChooserTitle = "Select App To Share With";
// "Download and play with me!\nmarket://details?id=" and the app's package identifier.
std::string ShareMessage();

// Opens the share sheet with the share message under the chooser title, then clicks.
void ShareGame();
// Sends the player to the store page (GameConfig::Rate), then clicks.
void RateGame();

}  // namespace Vialora
