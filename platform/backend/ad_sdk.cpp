#include "platform/backend/ad_sdk.h"

#include "platform/application.h"

namespace Engine {

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Banner: return "banner";
        case AdKind::Interstitial: return "interstitial";
        case AdKind::Rewarded: return "rewarded";
        case AdKind::AppOpen: return "appOpen";
    }
    return "unknown";
}

AdSize AdSize::AnchoredAdaptiveFullWidth(AdOrientation orientation) {
    // Screen pixels to density-independent units; the adaptive height is about a seventh of the
    // width on a phone, kept between the sizes networks serve.
    const float density = Screen::dpi() > 0 ? Screen::dpi() / 160.0f : 1.0f;
    const int width = static_cast<int>(static_cast<float>(Screen::width()) / density);
    const int height = orientation == AdOrientation::Portrait ? width / 7 : width / 12;
    return AdSize{width, height < 50 ? 50 : height > 90 ? 90 : height, true};
}

}  // namespace Engine
