#pragma once
// Logging for the whole game. Everything goes through one sink so tests, the scripted driver and
// the desktop program can decide where lines end up.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Log(std::string_view text);
    static void LogError(std::string_view text);

    // Replaces the sink; an empty sink restores the default (stderr). Returns the previous one.
    static Sink SetSink(Sink sink);
};

// Collects every line logged while it lives, for tests and the scripted driver.
// Nested captures stack: the innermost one receives the lines.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    std::vector<LogLine> Take();
    int ErrorCount() const;
    bool Contains(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
    Debug::Sink previous_;
};

}  // namespace Engine
