/*
 * Keeps one process-wide capturer and hands each request to it, or refuses when none is set.
 */
#include "platform/screen_capture.h"

#include "platform/debug.h"

namespace Engine {
namespace {
ScreenCapture::Capturer& Current() {
    // Built on first use, so setting it during static initialisation works.
    static ScreenCapture::Capturer capturer;
    return capturer;
}
}  // namespace

bool ScreenCapture::Request(const std::filesystem::path& file, Written written) {
    if (!Current()) {
        Debug::Log("This backend has no screen to capture; " + file.string() + " is not written");
        return false;
    }
    // True means only that the request was handed over.
    Current()(file, std::move(written));
    return true;
}

void ScreenCapture::SetCapturer(Capturer capturer) { Current() = std::move(capturer); }
bool ScreenCapture::IsAvailable() { return static_cast<bool>(Current()); }

}  // namespace Engine
