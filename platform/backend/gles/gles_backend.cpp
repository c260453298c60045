#include "platform/backend/gles/gles_backend.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <stb/stb_image_write.h>

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "platform/backend/gles/web_storage.h"
#endif

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/input.h"
#include "platform/preferences_persistence.h"
#include "platform/preferences_store.h"
#include "platform/runtime.h"
#include "platform/screen_capture.h"

#ifdef __EMSCRIPTEN__
// The page's safe-area insets (env(safe-area-inset-*), which the page's viewport-fit=cover turns
// on) in CSS pixels, side 0 to 3 for left, top, right, bottom, read through a hidden probe's padding.
// clang-format off
EM_JS(double, WebSafeAreaInset, (int side), {
    var probe = document.getElementById('vialora-safe-area');
    if (!probe) {
        probe = document.createElement('div');
        probe.id = 'vialora-safe-area';
        probe.style.cssText = 'position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    var v = [s.paddingLeft, s.paddingTop, s.paddingRight, s.paddingBottom][side];
    return parseFloat(v) || 0;
});
// clang-format on
#endif

namespace Engine {
namespace {

// Captureless callbacks have no other way to the backend: the constructor stores `this` as the
// window's user pointer before it registers them.
GlesBackend* From(GLFWwindow* w) { return static_cast<GlesBackend*>(glfwGetWindowUserPointer(w)); }

// Both Enter keys become Return. A key without a mapping becomes None, which OnKey drops.
KeyCode KeyOf(int key) {
    switch (key) {
        case GLFW_KEY_ESCAPE: return KeyCode::Escape;
        case GLFW_KEY_SPACE: return KeyCode::Space;
        case GLFW_KEY_ENTER:
        case GLFW_KEY_KP_ENTER: return KeyCode::Return;
        case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
        case GLFW_KEY_S: return KeyCode::S;
        case GLFW_KEY_P: return KeyCode::P;
        case GLFW_KEY_F12: return KeyCode::F12;
        case GLFW_KEY_A: return KeyCode::A;
        case GLFW_KEY_Z: return KeyCode::Z;
        case GLFW_KEY_C: return KeyCode::C;
        default: return KeyCode::None;
    }
}

void OnGlfwError(int code, const char* text) {
    Debug::LogError("GLFW error " + std::to_string(code) + ": " + (text ? text : ""));
}

#ifdef __EMSCRIPTEN__
// The canvas fills the page through CSS; its drawing buffer follows at the device's pixel ratio.
void SyncCanvas(GlesBackend& b, int& windowW, int& windowH) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double dpr = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * dpr)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * dpr)));
    // Setting a size, even the same one, makes the browser reshape the drawing buffer.
    int nowW = 0, nowH = 0;
    emscripten_get_canvas_element_size("#canvas", &nowW, &nowH);
    if (nowW != w || nowH != h) emscripten_set_canvas_element_size("#canvas", w, h);
    windowW = std::max(1, static_cast<int>(std::lround(cssW)));
    windowH = std::max(1, static_cast<int>(std::lround(cssH)));
    auto inset = [dpr](int side) { return static_cast<int>(std::lround(WebSafeAreaInset(side) * dpr)); };
    b.SetSafeAreaInsets({inset(0), inset(1), inset(2), inset(3)});
    b.OnFramebufferResized(w, h);
}

// The browser callbacks are registered without user data and reach the backend through this one
// global. The two int pointers refer to the backend's own window size members, so SyncCanvas
// updates them in place.
struct WebState {
    GlesBackend* backend = nullptr;
    int* windowW = nullptr;
    int* windowH = nullptr;
    long touch = -1;  // the touch that acts as the pointer
};
WebState web;

EM_BOOL OnWebResize(int, const EmscriptenUiEvent*, void*) {
    SyncCanvas(*web.backend, *web.windowW, *web.windowH);
    return EM_FALSE;
}

EM_BOOL OnWebMouse(int type, const EmscriptenMouseEvent* e, void*) {
    // Only the main button presses and releases; moves pass whatever the button field holds.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    // The numbers are OnPointer's action codes: 1 down, 2 up, 0 move.
    const int action = type == EMSCRIPTEN_EVENT_MOUSEDOWN ? 1 : type == EMSCRIPTEN_EVENT_MOUSEUP ? 2 : 0;
    web.backend->OnPointer({static_cast<float>(e->targetX), static_cast<float>(e->targetY)}, action);
    return EM_TRUE;
}

// The first finger down is the pointer until it lifts. Handling the touch (true) stops the browser
// from also sending the mouse events it would emulate, which would tap twice.
EM_BOOL OnWebTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that this event is not about; only the changed ones have
        // news.
        if (!t.isChanged) continue;
        const glm::vec2 p{static_cast<float>(t.targetX), static_cast<float>(t.targetY)};
        // A value of -1 means no finger is the pointer. If finger 0 is down and finger 1 follows,
        // finger 1 matches neither branch and is ignored. When finger 0 lifts, finger 1 is not
        // promoted: the next pointer needs a new touch start.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && web.touch < 0) {
            web.touch = t.identifier;
            web.backend->OnPointer(p, 1);
        } else if (t.identifier == web.touch) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                web.backend->OnPointer(p, 0);
            } else if (type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
                web.backend->OnPointer(p, 2);
                web.touch = -1;
            }
        }
    }
    return EM_TRUE;
}

EM_BOOL OnWebVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    Runtime::Get().SetApplicationPaused(e->hidden != 0);
    // Synced after the pause, so that files written while pausing are part of what is stored.
    if (e->hidden) SyncPersistentFolder();
    return EM_FALSE;
}

// The tab going away is the browser's way of closing the app: the same quit, with its save.
const char* OnWebUnload(int, const void*, void*) {
    // Quit comes before the sync for the same reason: the sync can only store what has already
    // been written.
    Runtime::Get().Quit();
    SyncPersistentFolder();
    return nullptr;  // no "leave this page?" question
}
#endif

}  // namespace

GlesBackend::GlesBackend(const WindowOptions& options) : maxAspect_(options.maxAspect), safeArea_(options.safeArea) {
    start_ = nextFrame_ = std::chrono::steady_clock::now();
#ifndef __EMSCRIPTEN__
    // Opening the sound device probes the sound system (its configuration, a server, the cards)
    // for 10 to 20 ms and needs nothing of the window, so it is done beside the window's creation.
    // The opener is joined on every way out of here, before anything reads audio_.
    struct Joined {
        std::thread thread;
        ~Joined() {
            if (thread.joinable()) thread.join();
        }
    } audioOpener;
    if (options.audio) {
        try {
            audioOpener.thread = std::thread([this] {
                try {
                    audio_ = std::make_unique<OpenAlAudioDevice>(false);
                } catch (const std::exception&) {
                    audio_.reset();  // opened below, on this thread, as it always could be
                }
            });
        } catch (const std::system_error&) {
            // No thread to be had: the device is opened after the window.
        }
    }
#endif
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        Debug::LogError("No window system is available (GLFW could not start)");
        return;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_DEPTH_BITS, 0);
    glfwWindowHint(GLFW_VISIBLE, options.visible ? GLFW_TRUE : GLFW_FALSE);
#ifdef __EMSCRIPTEN__
    // An opaque canvas: the page never shows through what the game draws.
    glfwWindowHint(GLFW_ALPHA_BITS, 0);
#endif
    // Smooth edges where the platform offers multisampling (desktop GL, WebGL 2's antialias);
    // a driver that refuses it still gets a window, without.
    glfwWindowHint(GLFW_SAMPLES, std::max(options.samples, 0));
    int width = std::max(options.width, 1), height = std::max(options.height, 1);
#ifdef __EMSCRIPTEN__
    // The window is the canvas, which the page has sized already (and may have made the context
    // for): a window of another size would reallocate its drawing buffer twice, 50 ms each in a
    // software renderer.
    int canvasW = 0, canvasH = 0;
    emscripten_get_canvas_element_size("#canvas", &canvasW, &canvasH);
    if (canvasW > 0 && canvasH > 0) width = canvasW, height = canvasH;
#endif
    window_ = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
    if (!window_ && options.samples > 0) {
        glfwWindowHint(GLFW_SAMPLES, 0);
        window_ = glfwCreateWindow(width, height, options.title.c_str(), nullptr, nullptr);
    }
    if (!window_) {
        Debug::LogError("The game window cannot be created (no OpenGL ES 3 context)");
        glfwTerminate();
        return;
    }
    glfwSetWindowUserPointer(window_, this);
    glfwMakeContextCurrent(window_);
    glfwSwapInterval(options.vsync ? 1 : 0);
    if (const GLubyte* v = glGetString(GL_VERSION)) glVersion_ = reinterpret_cast<const char*>(v);
    glGetIntegerv(GL_SAMPLES, &samples_);

    renderer_ = std::make_unique<GlesRenderer>(options.font, options.displayFont);
    if (!renderer_->Ok()) {
        renderer_.reset();
        return;
    }
#ifndef __EMSCRIPTEN__
    if (audioOpener.thread.joinable()) {
        audioOpener.thread.join();
        if (audio_ && !audio_->OpenNote().empty()) Debug::Log(audio_->OpenNote());
    }
#endif
    if (options.audio && !audio_) audio_ = std::make_unique<OpenAlAudioDevice>();
    shareSheet_ = std::make_unique<ClipboardShareSheet>(window_);
    InstallBackend(*this);
    Runtime::Get().SetRealtimeClock([this] { return Now(); });
    ScreenCapture::SetCapturer([this](const std::filesystem::path& file, ScreenCapture::Written written) {
        captures_.push_back({file, std::move(written)});
    });

    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) {
        if (action != GLFW_REPEAT) From(w)->OnKey(key, action == GLFW_PRESS);
    });
    glfwSetWindowIconifyCallback(
        window_, [](GLFWwindow*, int iconified) { Runtime::Get().SetApplicationPaused(iconified == GLFW_TRUE); });
#ifdef __EMSCRIPTEN__
    web.backend = this;
    web.windowW = &windowWidth_;
    web.windowH = &windowHeight_;
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnWebResize);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, OnWebMouse);
    emscripten_set_mouseup_callback("#canvas", nullptr, EM_TRUE, OnWebMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, OnWebMouse);
    emscripten_set_touchstart_callback("#canvas", nullptr, EM_TRUE, OnWebTouch);
    emscripten_set_touchmove_callback("#canvas", nullptr, EM_TRUE, OnWebTouch);
    emscripten_set_touchend_callback("#canvas", nullptr, EM_TRUE, OnWebTouch);
    emscripten_set_touchcancel_callback("#canvas", nullptr, EM_TRUE, OnWebTouch);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnWebVisibility);
    emscripten_set_beforeunload_callback(nullptr, OnWebUnload);
    SyncCanvas(*this, windowWidth_, windowHeight_);
#else
    glfwSetFramebufferSizeCallback(
        window_, [](GLFWwindow* w, int width, int height) { From(w)->OnFramebufferResized(width, height); });
    glfwSetWindowSizeCallback(window_, [](GLFWwindow* w, int width, int height) {
        GlesBackend* b = From(w);
        b->windowWidth_ = std::max(width, 1);
        b->windowHeight_ = std::max(height, 1);
    });
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) {
        if (button != GLFW_MOUSE_BUTTON_LEFT) return;
        double x = 0, y = 0;
        glfwGetCursorPos(w, &x, &y);
        From(w)->OnPointer({static_cast<float>(x), static_cast<float>(y)}, action == GLFW_PRESS ? 1 : 2);
    });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) {
        From(w)->OnPointer({static_cast<float>(x), static_cast<float>(y)}, 0);
    });
    glfwGetWindowSize(window_, &windowWidth_, &windowHeight_);
    int fw = 1, fh = 1;
    glfwGetFramebufferSize(window_, &fw, &fh);
    OnFramebufferResized(fw, fh);
#endif
}

// The clock and the capturer hold `this`, and they were set only if renderer_ survived
// construction. They are withdrawn first, before the members they use are destroyed.
GlesBackend::~GlesBackend() {
    Runtime& rt = Runtime::Get();
    if (renderer_) {
        UninstallBackend(*this);
        rt.SetRealtimeClock(nullptr);
        ScreenCapture::SetCapturer(nullptr);
    }
    audio_.reset();
    renderer_.reset();  // needs the context, so before the window goes
    // Without a window GLFW either never started or was already shut down by the constructor.
    if (window_) {
        glfwDestroyWindow(window_);
        glfwTerminate();
    }
}

IAudioDevice& GlesBackend::AudioDevice() {
    if (audio_) return *audio_;
    return silence_;
}

void GlesBackend::SyncPersistentData() {
#ifdef __EMSCRIPTEN__
    SyncPersistentFolder();
#endif
}

std::unique_ptr<PreferencesPersistence> GlesBackend::PreferencesFor(const std::filesystem::path& dataFolder) {
#ifdef __EMSCRIPTEN__
    (void)dataFolder;
    return std::make_unique<LocalStoragePreferencesPersistence>();
#else
    return std::make_unique<FilePreferencesPersistence>(dataFolder / PreferencesStore::kFileName);
#endif
}

std::unique_ptr<PreferencesPersistence> GlesBackend::SaveFileFor(const std::filesystem::path& file) {
#ifdef __EMSCRIPTEN__
    // The folder reaches IndexedDB only some time after a write, while localStorage takes it at
    // once: a save kept there is durable before the preferences that rely on it change.
    return std::make_unique<LocalStorageSaveFilePersistence>(file);
#else
    return IBackend::SaveFileFor(file);
#endif
}

double GlesBackend::Now() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

void GlesBackend::OnFramebufferResized(int width, int height) {
    // ScreenToWindow divides by these, and a minimised window can report 0 x 0, so one pixel is
    // the least.
    fbWidth_ = std::max(width, 1);
    fbHeight_ = std::max(height, 1);
    UpdateViewport();
}

void GlesBackend::UpdateViewport() {
    const Viewport before = viewport_;
    viewport_ = PortraitViewport(fbWidth_, fbHeight_, maxAspect_);
    if (renderer_) renderer_->SetTarget(fbWidth_, fbHeight_, viewport_);
    Screen::SetSize(viewport_.width, viewport_.height);
    if (safeArea_ != Screen::safeAreaInsets()) {
        Debug::Log("Safe area insets (left, top, right, bottom): " + std::to_string(safeArea_.left) + ", " +
                   std::to_string(safeArea_.top) + ", " + std::to_string(safeArea_.right) + ", " +
                   std::to_string(safeArea_.bottom) + " px");
        Screen::SetSafeAreaInsets(safeArea_);
    }
    if ((before.width != viewport_.width || before.height != viewport_.height) && onResize) onResize();
}

// Scales to framebuffer pixels, turns y upward and subtracts the viewport's corner. Take a 960 x
// 960 window with a 1920 x 1920 framebuffer and a 1080-wide strip at x 420: window point (480,
// 240) becomes (960, 1440) in the framebuffer and (540, 1440) on the game screen.
glm::vec2 GlesBackend::WindowToScreen(glm::vec2 w) const {
    const float fx = w.x * static_cast<float>(fbWidth_) / static_cast<float>(windowWidth_);
    const float fy =
        static_cast<float>(fbHeight_) - w.y * static_cast<float>(fbHeight_) / static_cast<float>(windowHeight_);
    return {fx - static_cast<float>(viewport_.x), fy - static_cast<float>(viewport_.y)};
}

// The exact inverse of WindowToScreen: in the same example (540, 1440) leads back to (480, 240). A
// change to one needs the matching change in the other.
glm::vec2 GlesBackend::ScreenToWindow(glm::vec2 s) const {
    const float fx = s.x + static_cast<float>(viewport_.x);
    const float fy = s.y + static_cast<float>(viewport_.y);
    return {fx * static_cast<float>(windowWidth_) / static_cast<float>(fbWidth_),
            (static_cast<float>(fbHeight_) - fy) * static_cast<float>(windowHeight_) / static_cast<float>(fbHeight_)};
}

void GlesBackend::OnPointer(glm::vec2 window, int action) {
    const glm::vec2 s = WindowToScreen(window);
    // The range is half open: 0 is inside, the width and height themselves are not.
    const bool inside =
        s.x >= 0 && s.y >= 0 && s.x < static_cast<float>(viewport_.width) && s.y < static_cast<float>(viewport_.height);
    switch (action) {
        case 1:
            if (!inside) return;  // a press on the bars is not a press in the game
            pointerDown_ = true;
            Input::QueuePointerDown(s.x, s.y);
            break;
        case 2:
            // A release counts only after an accepted press, so one that began on the bars leaves
            // no stray up. It need not be inside: a drag that ends on the bars must still end.
            if (!pointerDown_) return;
            pointerDown_ = false;
            Input::QueuePointerUp(s.x, s.y);
            break;
        // Moves are queued without the inside test, so they can carry negative positions or ones
        // beyond the screen size.
        default: Input::QueuePointerMove(s.x, s.y); break;
    }
}

void GlesBackend::InjectPointer(glm::vec2 window, bool down) { OnPointer(window, down ? 1 : 2); }

void GlesBackend::OnKey(int glfwKey, bool down) {
    const KeyCode k = KeyOf(glfwKey);
    if (k == KeyCode::None) return;
    if (down)
        Input::QueueKeyDown(k);
    else
        Input::QueueKeyUp(k);
}

void GlesBackend::PollEvents() {
    if (window_) glfwPollEvents();
}

// Having no window counts as closed, so a loop over a failed backend ends before its first pass.
bool GlesBackend::ShouldClose() const { return !window_ || glfwWindowShouldClose(window_); }

void GlesBackend::RequestClose() {
    // Sets a flag only; the loop ends the next time it asks ShouldClose.
    if (window_) glfwSetWindowShouldClose(window_, GLFW_TRUE);
}

// Reads the whole framebuffer, bars included, at framebuffer resolution. It has to run before the
// swap, after which the back buffer's content is undefined.
bool GlesBackend::CaptureTo(const std::filesystem::path& file) {
    if (!renderer_) return false;
    const int w = fbWidth_, h = fbHeight_;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    // Rows are packed without padding, which is what the stride below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up, PNG rows top down; the capture is opaque like the screen.
    std::vector<unsigned char> rows(pixels.size());
    const size_t stride = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y) {
        // With h = 3, picture row 0 is taken from GL row 2 and row 2 from GL row 0.
        std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * stride], stride, &rows[static_cast<size_t>(y) * stride]);
        for (int x = 0; x < w; ++x) rows[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4 + 3] = 255;
    }
    std::error_code ec;
    // With an error code this does not throw; a folder that could not be made shows up as a failed
    // write just below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (!stbi_write_png(file.string().c_str(), w, h, 4, rows.data(), static_cast<int>(stride))) {
        Debug::LogError("The screen capture " + file.string() + " cannot be written");
        return false;
    }
    return true;
}

void GlesBackend::Present() {
    if (!window_) return;
    // Nothing was drawn: the window keeps the last picture it was given, and a capture asked for
    // now is of the next frame that is drawn.
    if (renderer_ && renderer_->SkippedLastFrame()) return;
    if (!captures_.empty()) {
        // The list is moved out first because a callback may ask for another capture. That request
        // then lands in captures_ for the next frame instead of growing the list being walked.
        auto files = std::move(captures_);
        captures_.clear();
        for (auto& [file, written] : files) {
            const bool ok = CaptureTo(file);
            if (written) written(ok);
        }
    }
#ifndef __EMSCRIPTEN__
    glfwSwapBuffers(window_);
#endif
}

void GlesBackend::Finish() {
    if (window_) glFinish();
}

void GlesBackend::WaitForNextFrame() {
#ifndef __EMSCRIPTEN__
    const int fps = Application::targetFrameRate() > 0 ? Application::targetFrameRate() : 60;
    const auto step =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps));
    const auto now = std::chrono::steady_clock::now();
    // Advances from the planned time, not from now, so lateness does not add up. At 60 frames a
    // second a step is about 16.7 ms; waking 2 ms late makes the next wait 2 ms shorter.
    nextFrame_ += step;
    // After a long stall (a breakpoint, a slow first frame) start afresh instead of racing to catch up.
    if (nextFrame_ < now - step) nextFrame_ = now;
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
#endif
}

}  // namespace Engine
