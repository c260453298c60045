#include "platform/application.h"

#include "platform/debug.h"
#include "platform/process_state.h"

namespace Engine {

namespace {
// Until the game asks for a frame rate, a new run has none.
const ResetHook kForgetFrameRate{"target frame rate", [] { Application::SetTargetFrameRate(-1); }};
}  // namespace

bool IsOpenableUrl(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "market://", "itms-apps://", "mailto:"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) {
            for (char c : url)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
            return true;
        }
    return false;
}

std::string StorePageOnTheWeb(const std::string& url) {
    const std::string market = "market://";
    if (url.rfind(market, 0) != 0) return url;
    return "https://play.google.com/store/apps/" + url.substr(market.size());
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogError("Open URL refused: \"" + url + "\" is not a web or store address");
        return false;
    }
    if (!urlOpener_) {
        Debug::Log("Open URL: no platform to open " + url);
        return false;
    }
    if (!urlOpener_->Open(url)) return false;
    openedUrls_.push_back(url);
    return true;
}

}  // namespace Engine
