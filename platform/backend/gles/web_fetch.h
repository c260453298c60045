#pragma once
// The browser's fetch for late assets (platform/late_assets.h): an HTTP GET of a URL relative to
// the page, written into the virtual file system. Only built for the browser.
#ifdef __EMSCRIPTEN__
#include <filesystem>
#include <functional>
#include <string>

namespace Engine {

// Calls done(true) once the whole file is at `target`, done(false) on a network error or a status
// outside 200..299. Both come between frames on the page's thread.
void FetchIntoFileSystem(const std::string& url, const std::filesystem::path& target, std::function<void(bool)> done);

}  // namespace Engine
#endif
