#pragma once
#include <stdexcept>
#include <string>

namespace Engine {

// A programming error: a call made in a state that forbids it. The engine catches it at every
// dispatch boundary, logs it and carries on with the next hook, task or handler.
class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& what) : std::logic_error(what) {}
};

// Runs fn, logging anything it throws at error level. Used wherever the engine calls game code.
template <typename Fn>
void CallGuarded(const char* where, Fn&& fn) noexcept;

}  // namespace Engine

#include "platform/debug.h"

namespace Engine {
template <typename Fn>
void CallGuarded(const char* where, Fn&& fn) noexcept {
    try {
        fn();
    } catch (const std::exception& e) {
        Debug::LogError(std::string(where) + ": " + e.what());
    } catch (...) {
        Debug::LogError(std::string(where) + ": unknown exception");
    }
}
}  // namespace Engine
