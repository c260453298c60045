#pragma once
// The game's scenes by name: what GameManager::LoadScene asks for and the screens register.
namespace Vialora {

inline constexpr const char* kStartupScene = "Startup";
inline constexpr const char* kMenuScene = "MainMenu";
inline constexpr const char* kGameScene = "Main";

}  // namespace Vialora
