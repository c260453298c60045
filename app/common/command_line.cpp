/*
 * Matches arguments against registered options and reads their values strictly. Flag and Value
 * append to one list that Parse searches by exact name, so options must be registered before
 * parsing. The Read functions write their output only on success, which leaves a caller's default
 * intact when a value is refused.
 */
#include "app/common/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace Vialora::App {

void CommandLine::Flag(std::string name, std::function<void()> handler) {
    options_.push_back({std::move(name), std::move(handler), nullptr});
}

void CommandLine::Value(std::string name, ValueHandler handler) {
    options_.push_back({std::move(name), nullptr, std::move(handler)});
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string* error) const {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const Option* option = nullptr;
        // The search does not stop at a match, so of two options with the same name the later one
        // wins.
        for (const Option& o : options_)
            if (o.name == a) option = &o;
        if (!option) return fail("unknown option " + a);
        if (option->flag) {
            option->flag();
            continue;
        }
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        // The next argument is taken as the value even when it looks like an option. Handlers that
        // ran before a problem keep their effects.
        if (std::string problem = option->value(args[++i]); !problem.empty()) return fail(problem);
    }
    return true;
}

bool ReadInteger(std::string_view text, long long lo, long long hi, long long& out) {
    if (text.empty() || text.size() > 32) return false;
    const std::string s(text);
    const size_t digitsFrom = (s[0] == '-' || s[0] == '+') ? 1 : 0;
    if (digitsFrom == s.size()) return false;
    // strtoll would skip leading spaces, so only digits may follow the sign.
    for (size_t i = digitsFrom; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    // strtoll reports overflow through errno but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ReadNumber(std::string_view text, double lo, double hi, double& out) {
    if (text.empty() || text.size() > 64) return false;
    const std::string s(text);
    if (s[0] == ' ' || s[0] == '\t') return false;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // isfinite refuses "inf", "nan" and overflowing input such as "1e999".
    if (!end || *end != '\0' || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool ReadInsets(std::string_view text, Engine::ScreenInsets& out) {
    long long v[4] = {};
    for (int i = 0; i < 4; ++i) {
        // The last field takes all that remains: "1,2,3,4,5" leaves "4,5", which ReadInteger
        // refuses.
        const size_t comma = i < 3 ? text.find(',') : text.size();
        if (comma == std::string_view::npos || !ReadInteger(text.substr(0, comma), 0, 16384, v[i])) return false;
        text = i < 3 ? text.substr(comma + 1) : std::string_view{};
    }
    out = {static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2]), static_cast<int>(v[3])};
    return true;
}

bool ReadScreenSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    long long w = 0, h = 0;
    if (x == std::string_view::npos || !ReadInteger(text.substr(0, x), 1, 16384, w) ||
        !ReadInteger(text.substr(x + 1), 1, 16384, h))
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace Vialora::App
