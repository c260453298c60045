#pragma once
// One line of a designers' level sheet, as the converter reads it:
//
//   12;any text;1/2/1/2,2/1/2/1,#,#;4      level 12, capacity 4, four bottles (two of them empty)
//
// Fields are split at ";" (at least four; later ones are ignored); field 2 is not used; bottles
// are split at ","; a bottle is exactly "#" (empty) or colour ids split at "/", bottom unit first.
// Numbers may carry white space around them. Plain values, no engine: the fuzz target links it alone.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vialora {

struct LevelTextLine {
    std::string field1;  // as written, for the log
    int level = 0;
    int capacity = 0;
    std::vector<std::vector<int>> bottles;  // every id as written; the bottle trims to its capacity
};

// True for a line that is empty or only white space (such lines are skipped).
bool IsBlankLevelTextLine(std::string_view line);

// The line's first field, untrimmed (the whole line when it has no ";").
std::string_view LevelTextField1(std::string_view line);

// The parsed line, or a one-line reason why it is refused: too few fields, a number that is not a
// whole number or does not fit, a level number or capacity of 0 or below, a "#" with anything around
// it, or anything past the game's level limits (level_limits.h: a capacity above 16, more than 64
// bottles, a colour id outside 0..10). A value past a limit is refused as soon as it is read, before
// anything is built from it, so reading a line costs time and memory in proportion to its length.
std::variant<LevelTextLine, std::string> ParseLevelTextLine(std::string_view line);

// The text's lines: a UTF-8 byte-order mark is dropped, lines end at "\n" and a "\r" before it
// (Windows line ends) is dropped too.
std::vector<std::string_view> SplitLevelTextLines(std::string_view text);

}  // namespace Vialora
