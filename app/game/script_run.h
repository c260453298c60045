#pragma once
// The window program driven by a script: `vialora --script FILE` runs vialora-sim's commands (the
// scripted driver, app/sim/sim_driver.h) with every frame drawn in the window, and adds `shot FILE`
// (the frame just drawn, as a PNG). The picture options (--taps, --open, --screenshot, --shots, with
// --frames their length) are spellings of such a script (SpellScript), so a picture and a script
// step the same frames.
//
//   vialora --screen 540x960 --level 5 --frames 40 --taps "0@5,2@8" --screenshot out.png
//   is the script, after the start-up scene's first frame:
//       play Undefined 5       frames 2 and 3: the board is up
//       frames 1               frame 4
//       tap 0                  frame 5
//       ...
//       frames 32              frames 9 to 40
//       shot out.png
#include <iosfwd>
#include <string>
#include <vector>

#include "app/game/automation.h"
#include "app/game/game_options.h"

namespace Vialora::Desktop {

// Whether the command line asks for pictures (and so is a spelled script).
bool SpellsScript(const GameOptions& options);
// The frame the spelled script starts after: with --level, the board's first (`play` runs frames 2
// and 3), else the start-up scene's first. A tap at or before it is not pressed, and a frame of
// --shots before it not pictured (both said on stderr).
long SpelledStartFrame(const GameOptions& options);
// The script of those options, one command a line.
std::vector<std::string> SpellScript(const GameOptions& options);

// Runs the script's lines in the window; the exit status: 0, 1 when a picture could not be written
// or no window could be made, 2 after a malformed line or (spelled: `levelAtOnce`) a level that
// could not be loaded.
int RunScript(const GameOptions& options, std::istream& script, Clock::time_point programStart);

}  // namespace Vialora::Desktop
