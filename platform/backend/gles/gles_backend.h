#pragma once
// The real-window backend: a GLFW window with an OpenGL ES 3 context (a WebGL 2 canvas in the
// browser), the sprite renderer, OpenAL sound, mouse and touch input, screen captures and frame
// pacing. The program owns the loop:
//
//   GlesBackend backend(options);                 // installs renderer, audio, capture, clock
//   while (!backend.ShouldClose()) {
//       backend.PollEvents();                     // input goes into Engine::Input's queue
//       Runtime::Get().Step(dt);
//       backend.Present();                        // captures asked for this frame, then swap
//       backend.WaitForNextFrame();               // holds the target frame rate
//   }
//
// The game is drawn in a portrait viewport: the whole window when it is at least as tall as
// 9:16, else a centred 9:16 strip. Engine::Screen is that viewport's size, and pointer positions
// are converted into it (origin lower left); presses outside it are ignored.
#include <chrono>
#include <filesystem>
#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/demo_ad_network.h"
#include "platform/backend/gles/gles_renderer.h"
#include "platform/backend/gles/openal_audio_device.h"
#include "platform/backend/gles/platform_services.h"
#include "platform/backend/gles/ui_geometry.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/local_push_messaging.h"
#include "platform/screen_capture.h"

struct GLFWwindow;

namespace Engine {

struct WindowOptions {
    int width = 540;  // window size in screen coordinates
    int height = 960;
    std::string title = "Vialora";
    bool visible = true;
    bool vsync = true;
    bool audio = true;
    std::filesystem::path font;         // the text face
    std::filesystem::path displayFont;  // titles and big numbers; none draws them in the text face
    // The widest the game viewport gets (width ÷ height; game_viewport.h): the game's own fills the
    // whole window at every shape, the level editor keeps a portrait strip with its panels beside it.
    float maxAspect = kGameMaxAspect;
    int samples = 4;  // multisampling of the window; 0 for none
    // The insets a device would report, in framebuffer pixels (a desktop has none; --safe-area sets
    // them to show a phone's). The browser reads its own from CSS env(safe-area-inset-*).
    ScreenInsets safeArea;
};

class GlesBackend : public IBackend {
public:
    explicit GlesBackend(const WindowOptions& options);
    ~GlesBackend() override;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    // False when no window or GL context could be made (logged); nothing else works then.
    bool Ok() const { return renderer_ != nullptr; }
    const std::string& GlVersion() const { return glVersion_; }
    // Samples per pixel of the window's framebuffer (0 or 1: no multisampling).
    int Samples() const { return samples_; }

    void PollEvents();
    bool ShouldClose() const;
    void RequestClose();
    // Fulfils the screen captures requested during the frame, then shows the frame.
    void Present();
    // Waits until GL has finished every frame handed to it (for measuring what reaches the screen).
    void Finish();
    // Sleeps the rest of the frame at Application::targetFrameRate (60 when unset). The browser
    // paces its own loop, so there it returns at once.
    void WaitForNextFrame();

    // Reads the frame just drawn (before Present) and writes it as a PNG. False when that fails.
    bool CaptureTo(const std::filesystem::path& file);

    // Window coordinates (origin upper left, the units of mouse positions) of a game screen point.
    glm::vec2 ScreenToWindow(glm::vec2 screen) const;
    // A press or release at a window point, through the same path as the mouse.
    void InjectPointer(glm::vec2 window, bool down);

    // Called after the game viewport changed size (Engine::Screen is already updated).
    std::function<void()> onResize;

    // The widest the game viewport gets (width ÷ height); 0 lets it fill any window.
    void SetMaxAspect(float aspect) {
        maxAspect_ = aspect;
        UpdateViewport();
    }

    // The backend contract. Without sound (WindowOptions::audio off, or no OpenAL device) the
    // audio device is a silent one, so the game plays on unchanged.
    GlesRenderer& Renderer() override { return *renderer_; }
    IAudioDevice& AudioDevice() override;
    // A file in the folder on the desktop; localStorage in the browser.
    std::unique_ptr<PreferencesPersistence> PreferencesFor(const std::filesystem::path& dataFolder) override;
    std::unique_ptr<PreferencesPersistence> SaveFileFor(const std::filesystem::path& file) override;
    IUrlOpener& UrlOpener() override { return urlOpener_; }
    IShareSheet& ShareSheet() override { return *shareSheet_; }
    IHaptics& Haptics() override { return haptics_; }
    // Writes the persistent folder back to IndexedDB in the browser; nothing on the desktop.
    void SyncPersistentData() override;
    // The demo ad network, drawn in the window like the rest of the UI.
    DemoAdNetwork& AdSdk() override { return adNetwork_; }
    LocalPushMessaging& PushMessaging() override { return push_; }

    OpenAlAudioDevice* Audio() { return audio_.get(); }
    Viewport GameViewport() const { return viewport_; }
    // Seconds since the backend started, from a monotonic clock: the runtime's real time.
    double Now() const;

    // Window and framebuffer callbacks (public so the C callbacks can reach them).
    void OnFramebufferResized(int width, int height);
    // New insets from the platform, taken at the next viewport update.
    void SetSafeAreaInsets(ScreenInsets insets) { safeArea_ = insets; }
    void OnPointer(glm::vec2 window, int action);  // 0 move, 1 down, 2 up
    void OnKey(int glfwKey, bool down);

private:
    void UpdateViewport();
    glm::vec2 WindowToScreen(glm::vec2 window) const;

    GLFWwindow* window_ = nullptr;
    std::unique_ptr<GlesRenderer> renderer_;
    std::unique_ptr<OpenAlAudioDevice> audio_;
    SilentAudioDevice silence_;
    SystemUrlOpener urlOpener_;
    BrowserHaptics haptics_;
    std::unique_ptr<ClipboardShareSheet> shareSheet_ = std::make_unique<ClipboardShareSheet>(nullptr);
    DemoAdNetwork adNetwork_;
    LocalPushMessaging push_;
    std::vector<std::pair<std::filesystem::path, ScreenCapture::Written>> captures_;
    std::string glVersion_;
    int samples_ = 0;
    float maxAspect_;
    ScreenInsets safeArea_;
    int windowWidth_ = 1, windowHeight_ = 1, fbWidth_ = 1, fbHeight_ = 1;
    Viewport viewport_;
    bool pointerDown_ = false;
    std::chrono::steady_clock::time_point start_, nextFrame_;
};

}  // namespace Engine
