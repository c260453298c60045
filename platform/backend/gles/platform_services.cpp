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
EM_JS(void, vialora_open_url, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener");
});
EM_JS(int, vialora_share, (const char* text, const char* title), {
    var t = UTF8ToString(text), h = UTF8ToString(title);
    if (navigator.share) { navigator.share({title: h, text: t}).catch(function() {}); return 1; }
    if (navigator.clipboard) { navigator.clipboard.writeText(t).catch(function() {}); }
    return 0;
});
// clang-format on
#endif

bool IsOpenableUrl(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "market://", "itms-apps://", "mailto:"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) {
            for (char c : url)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
            return true;
        }
    return false;
}

// A desktop or a browser has no store app to take "market://" links: the store's web page
// shows the same listing.
std::string StorePageOnTheWeb(const std::string& url) {
    const std::string market = "market://";
    if (url.rfind(market, 0) != 0) return url;
    return "https://play.google.com/store/apps/" + url.substr(market.size());
}

void SystemUrlOpener::Open(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogError("Open URL refused: \"" + url + "\" is not a web or store address");
        return;
    }
#ifdef __EMSCRIPTEN__
    vialora_open_url(StorePageOnTheWeb(url).c_str());
#else
    // Earlier hand-offs have exited by now; reap them without waiting, so none is left a zombie.
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    // posix_spawnp with an argument vector: the address is never read by a shell.
    std::string program = "xdg-open";
    std::string address = StorePageOnTheWeb(url);
    char* argv[] = {program.data(), address.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0)
        Debug::LogError("Open URL: xdg-open could not be started for " + address);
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
