#include "platform/backend/gles/platform_services.h"

#include <GLFW/glfw3.h>

#include "platform/debug.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char** environ;
#endif

namespace Engine {

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(int, vialora_open_url, (const char* url), {
    // With "noopener" window.open answers null even when the tab opened; only a throw (a blocked
    // or sandboxed page) means the address went nowhere.
    try { window.open(UTF8ToString(url), "_blank", "noopener"); return 1; } catch (e) { return 0; }
});
EM_JS(int, vialora_share, (const char* text, const char* title), {
    var t = UTF8ToString(text), h = UTF8ToString(title);
    if (navigator.share) { navigator.share({title: h, text: t}).catch(function() {}); return 1; }
    if (navigator.clipboard) { navigator.clipboard.writeText(t).catch(function() {}); }
    return 0;
});
EM_JS(void, vialora_vibrate, (int ms), {
    try { if (navigator.vibrate) navigator.vibrate(ms); } catch (e) {}
});
// clang-format on
#endif

void BrowserHaptics::Vibrate(int milliseconds) {
#ifdef __EMSCRIPTEN__
    vialora_vibrate(milliseconds);
#else
    (void)milliseconds;
#endif
}

// A desktop or a browser has no store app to take "market://" links: the store's web page
// shows the same listing.
bool SystemUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogError("Open URL refused: \"" + url + "\" is not a web or store address");
        return false;
    }
#ifdef __EMSCRIPTEN__
    return vialora_open_url(StorePageOnTheWeb(url).c_str()) != 0;
#else
    // Earlier hand-offs have exited by now; reap them without waiting, so none is left a zombie.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    // posix_spawnp with an argument vector: the address is never read by a shell.
    std::string program = "xdg-open";
    std::string address = StorePageOnTheWeb(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Debug::LogError("Open URL: xdg-open could not be started for " + address);
        return false;
    }
    return true;
#endif
}

void ClipboardShareSheet::Share(const std::string& text, const std::string& title) {
#ifdef __EMSCRIPTEN__
    (void)window_;
    if (vialora_share(text.c_str(), title.c_str())) return;
#else
    if (window_) glfwSetClipboardString(window_, text.c_str());
#endif
    Debug::Log("Share \"" + title + "\": copied to the clipboard");
}

}  // namespace Engine
