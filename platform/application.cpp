/*
 * Cuts the reported screen insets down to a usable rectangle and filters addresses before the
 * platform's opener gets them. An address has to pass the scheme and character check, then needs
 * an installed opener that accepts it, and only then joins the list of opened ones. The reset
 * hooks put the frame rate and insets back to their defaults.
 */
#include "platform/application.h"

#include <algorithm>

#include "platform/debug.h"
#include "platform/process_state.h"

namespace Engine {

namespace {
// Until the game asks for a frame rate, a new run has none.
const ResetHook kForgetFrameRate{"target frame rate", [] { Application::SetTargetFrameRate(-1); }};
// Insets belong to the backend that reported them.
const ResetHook kForgetInsets{"safe area", [] { Screen::SetSafeAreaInsets({}); }};
}  // namespace

PixelRect Screen::safeArea() {
    // Kept as reported and cut back here, so a later resize never leaves a stale cut.
    auto fit = [](int& low, int& high, int length) {
        low = std::max(low, 0);
        high = std::max(high, 0);
        const int most = length / 2;
        if (low + high > most) {
            // Both sides shrink in proportion: 900 and 300 on a length of 1000 may take 500
            // together, so they become 375 and 125. The products are taken in 64 bits because
            // inset times length can exceed an int.
            const long long sum = static_cast<long long>(low) + high;
            low = static_cast<int>(static_cast<long long>(low) * most / sum);
            high = static_cast<int>(static_cast<long long>(high) * most / sum);
        }
    };
    ScreenInsets in = insets_;
    fit(in.left, in.right, width_);
    fit(in.bottom, in.top, height_);
    return {in.left, in.bottom, std::max(width_ - in.left - in.right, 1), std::max(height_ - in.bottom - in.top, 1)};
}

bool IsOpenableUrl(const std::string& url) {
    for (const char* scheme : {"https://", "http://", "market://", "itms-apps://", "mailto:"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::char_traits<char>::length(scheme)) {
            // Plain char may be signed; without the cast, bytes of UTF-8 text would compare as
            // negative and be refused as control characters.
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
