/*
 * Splits a script line into words and reads its numbers strictly: the whole word has to be a
 * number within the bounds, or it is refused.
 */
#include "app/sim/sim_script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace Vialora::Sim {

bool ParseInt(const std::string& s, long long& out, long long lo, long long hi) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtoll reports overflow only through errno and returns the nearest limit, which would pass
    // the default bounds, so an old errno is cleared first.
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}

bool ParseFloat(const std::string& s, float& out, float lo, float hi) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The finite check refuses "inf", "nan" and overflow such as 1e99. As in ParseInt, out may
    // have been written even when the answer is false.
    return end && *end == '\0' && std::isfinite(out) && out >= lo && out <= hi;
}

LevelArgument ReadLevelArgument(const std::string& s, int& number) {
    // Skips one sign. "12" is a Number, "0" and "-3" are BadNumber, and "lv12.json" or a lone "-"
    // is a File.
    const size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (digits >= s.size() || s.find_first_not_of("0123456789", digits) != std::string::npos)
        return LevelArgument::File;
    long long n = 0;
    if (!ParseInt(s, n, 1, INT_MAX)) return LevelArgument::BadNumber;
    number = static_cast<int>(n);
    return LevelArgument::Number;
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

}  // namespace Vialora::Sim
