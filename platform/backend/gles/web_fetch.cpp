/*
 * In Emscripten builds, downloads a URL into a file asynchronously and passes success or failure
 * to the caller's callback, found again by request number.
 */
#include "platform/backend/gles/web_fetch.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/wget.h>

#include <cstdint>
#include <unordered_map>

namespace Engine {
namespace {

// The request's number travels through the C callbacks as their argument; its callback waits here.
std::unordered_map<uintptr_t, std::function<void(bool)>>& Waiting() {
    static std::unordered_map<uintptr_t, std::function<void(bool)>> waiting;
    return waiting;
}

void Answer(void* arg, bool ok) {
    auto it = Waiting().find(reinterpret_cast<uintptr_t>(arg));
    if (it == Waiting().end()) return;
    // The callback is moved out and its entry erased before it runs, so it may start another
    // fetch, which changes the map.
    std::function<void(bool)> done = std::move(it->second);
    Waiting().erase(it);
    if (done) done(ok);
}

}  // namespace

void FetchIntoFileSystem(const std::string& url, const std::filesystem::path& target, std::function<void(bool)> done) {
    static uintptr_t next = 0;
    const uintptr_t id = ++next;
    // Stored before the request starts, so that an answer finds its callback waiting.
    Waiting()[id] = std::move(done);
    emscripten_async_wget2(
        url.c_str(), target.c_str(), "GET", "", reinterpret_cast<void*>(id),
        [](unsigned, void* arg, const char*) { Answer(arg, true); },
        [](unsigned, void* arg, int) { Answer(arg, false); }, nullptr);
}

}  // namespace Engine
#endif
