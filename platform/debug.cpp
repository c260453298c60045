/*
 * Routes log lines to one replaceable process-wide sink, stderr by default. A LogCapture installs
 * itself as that sink while it lives and hands back the previous one when destroyed, so nested
 * captures must end in reverse order.
 */
#include "platform/debug.h"

#include <cstdio>

namespace Engine {
namespace {
void DefaultSink(LogLevel level, const std::string& text) {
    std::fprintf(stderr, "%s%s\n", level == LogLevel::Error ? "[error] " : "", text.c_str());
}
Debug::Sink& CurrentSink() {
    static Debug::Sink sink = DefaultSink;
    return sink;
}
}  // namespace

void Debug::Log(std::string_view text) { CurrentSink()(LogLevel::Info, std::string(text)); }
void Debug::LogError(std::string_view text) { CurrentSink()(LogLevel::Error, std::string(text)); }

Debug::Sink Debug::SetSink(Sink sink) {
    // The old sink is moved out before the slot is overwritten, so the caller can hand it back
    // later.
    Sink previous = std::move(CurrentSink());
    CurrentSink() = sink ? std::move(sink) : Sink(DefaultSink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so a capture must stay where it was built.
    previous_ = Debug::SetSink([this](LogLevel level, const std::string& text) { lines_.push_back({level, text}); });
}
LogCapture::~LogCapture() { Debug::SetSink(std::move(previous_)); }

std::vector<LogLine> LogCapture::Take() {
    std::vector<LogLine> out;
    out.swap(lines_);
    return out;
}
int LogCapture::ErrorCount() const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == LogLevel::Error;
    return n;
}
bool LogCapture::Contains(std::string_view text) const {
    for (const auto& l : lines_)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace Engine
