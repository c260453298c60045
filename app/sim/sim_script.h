#pragma once
// How the driver reads a script line: its words and its numbers. A number outside what a command
// takes is malformed, never wrapped or cut, so a script means exactly what it says.
#include <climits>
#include <string>
#include <vector>

namespace Vialora::Sim {

// Whole numbers only, and only in [lo, hi].
bool ParseInt(const std::string& s, long long& out, long long lo = LLONG_MIN, long long hi = LLONG_MAX);
// A finite number in [lo, hi].
bool ParseFloat(const std::string& s, float& out, float lo, float hi);

// The LEVEL of play: a level number (1..INT_MAX) or else a file name. A number outside that range
// is neither, rather than a number wrapped into range.
enum class LevelArgument { Number, File, BadNumber };
LevelArgument ReadLevelArgument(const std::string& s, int& number);

// Simulated seconds one wait may cover: a day is already 5 million frames.
inline constexpr float kLongestWait = 86400.0f;
// Frames one `frames` may step, as many as the window program's --frames takes.
inline constexpr long long kMostFrames = 100'000'000;

std::vector<std::string> Words(const std::string& line);

}  // namespace Vialora::Sim
