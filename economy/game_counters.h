#pragma once
// Storage of two settings whose owners live in higher layers: the ads-enabled flag of
// ResourceManager and the game counter of GameManager. Those classes forward their properties
// here so every key of the wallet and counters is kept in one folder.
namespace Vialora {

// "EnableAds", on unless something turned it off.
bool EnableAdsPref();
void SetEnableAdsPref(bool value);

// "TOTAL_GAME_COUNT", compared by the rating prompt; nothing raises it on its own.
int TotalGameCountPref();
void SetTotalGameCountPref(int value);

}  // namespace Vialora
