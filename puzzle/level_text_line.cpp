/*
 * Splits a level sheet into lines and turns one line into a level number, a capacity and bottles
 * of colour ids. ParseLevelTextLine reads the level number and capacity before the bottles and
 * returns the first reason for refusal it meets. The splitting helpers return views into the
 * caller's text, which must outlive them; LevelTextLine holds its own copies. How many units a
 * bottle holds is not compared with the capacity here.
 */
#include "puzzle/level_text_line.h"

#include <algorithm>
#include <charconv>

#include "puzzle/level_limits.h"

namespace Vialora {
namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Always gives one piece more than there are separators, empty ones included: "a,,b" gives three,
// and an empty text gives one empty piece.
std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (;;) {
        const size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

// A whole number with optional white space and sign around its digits, within an int.
bool WholeNumber(std::string_view text, int& out) {
    // from_chars takes a leading "-" but no "+", so the plus is removed by hand. Without the check
    // after it, "+-5" would then be read as -5.
    text = Trim(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    // Reaching the end of the text matters as much as the error code: "12x" parses as 12 but stops
    // early, so it is refused. A number too large for an int fails through ec.
    return ec == std::errc() && end == text.data() + text.size();
}

// Shows at most 40 bytes and turns control characters into spaces, so a tab or line break in the
// input cannot break up the one-line reason.
std::string Quote(std::string_view s) {
    constexpr size_t kShown = 40;
    std::string q = "\"" + std::string(s.substr(0, kShown)) + (s.size() > kShown ? "...\"" : "\"");
    for (char& c : q)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return q;
}

}  // namespace

bool IsBlankLevelTextLine(std::string_view line) { return Trim(line).empty(); }

std::string_view LevelTextField1(std::string_view line) { return line.substr(0, line.find(';')); }

std::variant<LevelTextLine, std::string> ParseLevelTextLine(std::string_view line) {
    const std::vector<std::string_view> fields = Split(line, ';');
    if (fields.size() < 4)
        return "it has " + std::to_string(fields.size()) + " field(s) separated by \";\", at least 4 are needed";
    LevelTextLine out;
    out.field1 = std::string(fields[0]);
    if (!WholeNumber(fields[0], out.level)) return "the level number " + Quote(fields[0]) + " is not a whole number";
    if (out.level <= 0) return "the level number " + std::to_string(out.level) + " is not above 0";
    if (!WholeNumber(fields[3], out.capacity))
        return "the bottle capacity " + Quote(fields[3]) + " is not a whole number";
    // Zero is refused here because CapacityProblem lets it through as the default.
    if (out.capacity <= 0) return "the bottle capacity " + std::to_string(out.capacity) + " is not above 0";
    if (const std::string problem = CapacityProblem(out.capacity); !problem.empty()) return "the bottle " + problem;
    const std::string_view bottleField = Trim(fields[2]);
    // Counting commas gives the number of bottles without building the list, so an overlong row is
    // refused before Split allocates for it. "#,#,1/1" has two commas and so three bottles.
    const size_t bottleCount = static_cast<size_t>(std::count(bottleField.begin(), bottleField.end(), ',')) + 1;
    if (const std::string problem = BottleCountProblem(bottleCount); !problem.empty()) return problem;
    const std::vector<std::string_view> bottles = Split(bottleField, ',');
    for (size_t b = 0; b < bottles.size(); ++b) {
        const std::string_view text = bottles[b];
        // The bottle is added before its text is read, so "#" leaves an empty one in its place and
        // later bottles keep their positions.
        std::vector<int>& ids = out.bottles.emplace_back();
        if (text == "#") continue;
        // Only spaces at the outer ends of the whole field were trimmed: " #,# " is accepted,
        // while "#, #" is refused here.
        if (Trim(text) == "#")
            return "bottle " + std::to_string(b + 1) + " " + Quote(text) + " has spaces around \"#\"";
        // An empty piece is not a number, so "1//2", a trailing "/" and a bottle with no text are
        // all refused.
        for (std::string_view idText : Split(text, '/')) {
            int id = 0;
            if (!WholeNumber(idText, id))
                return "bottle " + std::to_string(b + 1) + ": the colour id " + Quote(idText) +
                       " is not a whole number";
            if (const std::string problem = ColourIdProblem(id); !problem.empty())
                return "bottle " + std::to_string(b + 1) + ": the " + problem;
            ids.push_back(id);
        }
    }
    return out;
}

// A text ending in "\n" gives a last empty line, and an empty text gives one empty line, so
// callers should expect blanks. Only one "\r" is dropped per line.
std::vector<std::string_view> SplitLevelTextLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines = Split(text, '\n');
    for (std::string_view& l : lines)
        if (!l.empty() && l.back() == '\r') l.remove_suffix(1);
    return lines;
}

}  // namespace Vialora
