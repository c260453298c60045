#pragma once
// Saving what is on screen to a PNG. Game code asks; the backend that owns the pixels answers at
// the end of the frame, after everything is drawn, so a request made anywhere in a frame captures
// that frame:
//
//   Engine::ScreenCapture::Request(folder / "shot.png", [](bool written) { /* the file is there, or not */ });
//
// Backends without pixels (the headless one) install no capturer: a request there is logged and
// refused.
#include <filesystem>
#include <functional>

namespace Engine {

class ScreenCapture {
public:
    // Told, once the backend has tried, whether the file was written.
    using Written = std::function<void(bool written)>;

    // Queues a capture of the current frame at native resolution into `file` (replaced if it
    // exists); `written` (if given) hears the outcome after the frame is drawn. False, with a line
    // in the log, when no backend can capture: then nothing is attempted and `written` is not called.
    static bool Request(const std::filesystem::path& file, Written written = nullptr);

    // Backends: the capturer takes the request, must fulfil it after the frame is drawn and then
    // report the outcome through `written` (when given).
    using Capturer = std::function<void(const std::filesystem::path&, Written)>;
    static void SetCapturer(Capturer capturer);
    static bool IsAvailable();
};

}  // namespace Engine
