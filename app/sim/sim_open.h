#pragma once
// `open SCREEN`: a screen opened straight away rather than through its buttons, for pictures of it.
// The screen waits for what it sits on: the menu with its loading panel gone ("calendar",
// "trophies", "levels", "gift", "dialog", "shop"), or a level in play ("pause", and "complete",
// the level won at once).
#include <string>

namespace Vialora::Sim {

// "calendar, trophies, levels, pause, complete, gift, dialog or shop".
extern const char* const kOpenableScreens;
bool IsOpenableScreen(const std::string& screen);
// Opens the screen if what it sits on is up; false while it is not (the caller asks again after
// the next frame). A screen whose panel is missing counts as done.
bool OpenScreenWhenUp(const std::string& screen);

}  // namespace Vialora::Sim
