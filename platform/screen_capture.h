#pragma once
// Saving what is on screen to a PNG. Game code asks; the backend that owns the pixels answers at
// the end of the frame, after everything is drawn, so a request made anywhere in a frame captures
// that frame:
//
//   if (!Engine::ScreenCapture::Request(folder / "shot.png")) { /* nothing will be written */ }
//
// Backends without pixels (the headless one) install no capturer: a request there is logged and
// refused.
#include <filesystem>
#include <functional>

namespace Engine {

class ScreenCapture {
public:
    // Queues a capture of the current frame at native resolution into `file` (replaced if it
    // exists). False, with a line in the log, when no backend can capture.
    static bool Request(const std::filesystem::path& file);

    // Backends: the capturer takes the request and must fulfil it after the frame is drawn.
    using Capturer = std::function<void(const std::filesystem::path&)>;
    static void SetCapturer(Capturer capturer);
    static bool IsAvailable();
};

}  // namespace Engine
