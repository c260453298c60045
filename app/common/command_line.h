#pragma once
// The one command-line reader of the programs (vialora, vialora-sim). A program declares its
// options with what each does; the reader walks the arguments, hands every value to its option and
// stops at the first problem with a message fit for the user:
//
//   CommandLine cl;
//   cl.Flag("--dev", [&] { o.dev = true; });
//   cl.Value("--seed", [&](const std::string& v) { return ReadInteger(v, 0, kMax, o.seed) ? "" : "--seed takes ...";
//   }); if (!cl.Parse(args, &error)) ...
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/application.h"

namespace Vialora::App {

class CommandLine {
public:
    // A handler answers "" when the value is good, else the message to show.
    using ValueHandler = std::function<std::string(const std::string& value)>;

    void Flag(std::string name, std::function<void()> handler);
    void Value(std::string name, ValueHandler handler);
    bool Parse(const std::vector<std::string>& args, std::string* error) const;

private:
    struct Option {
        std::string name;
        std::function<void()> flag;
        ValueHandler value;
    };
    std::vector<Option> options_;
};

// A whole decimal integer within [lo, hi]; anything else (a sign alone, spaces, trailing bytes, a
// number outside the range) is refused.
bool ReadInteger(std::string_view text, long long lo, long long hi, long long& out);
// A device's safe-area insets written LEFT,TOP,RIGHT,BOTTOM in pixels, e.g. "0,132,0,102".
bool ReadInsets(std::string_view text, Engine::ScreenInsets& out);
// A finite decimal number within [lo, hi].
bool ReadNumber(std::string_view text, double lo, double hi, double& out);
// "WxH" with both sides from 1 to 16384.
bool ReadScreenSize(std::string_view text, int& width, int& height);

}  // namespace Vialora::App
