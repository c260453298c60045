#pragma once
// Facts about the running app and the device, and the few services the game asks of the platform.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

// How far in from each edge of the screen the device covers it or takes its touches (a notch, a
// camera hole, rounded corners, a home indicator), in pixels. A desktop window and the headless
// backend have none unless told; a phone's browser reports its own.
struct ScreenInsets {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const ScreenInsets&) const = default;
};

// A rectangle of the screen in pixels, from its lower-left corner.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static void SetSize(int w, int h) {  // backends
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
    }
    // The insets as the backend reported them, and the part of the screen they leave: where every
    // control and panel must stand. The background still covers the whole screen.
    static const ScreenInsets& safeAreaInsets() { return insets_; }
    static PixelRect safeArea();
    // Backends. Negative insets read as 0; insets that would leave no room are cut back so each
    // axis keeps at least half of the screen.
    static void SetSafeAreaInsets(ScreenInsets insets) { insets_ = insets; }
    static float dpi() { return dpi_; }
    static void SetDpi(float d) { dpi_ = d; }

private:
    static inline int width_ = 1080, height_ = 1920;
    static inline float dpi_ = 160.0f;
    static inline ScreenInsets insets_;
};

class SystemInfo {
public:
    static const std::string& deviceModel() { return deviceModel_; }
    static void SetDeviceModel(std::string m) { deviceModel_ = std::move(m); }

private:
    static inline std::string deviceModel_ = "Desktop";
};

// Opens an address outside the app (store page, privacy policy). The desktop stand-in hands it to
// the system browser; the headless one only records it. Open answers whether the platform took
// the address: false when nothing there can open it.
class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

// Only addresses a browser or a store would open are handed over: no options, no local files, no
// control characters.
bool IsOpenableUrl(const std::string& url);
// "market://details?id=X" as the store's web page, for a platform without a store app; any other
// address as it is.
std::string StorePageOnTheWeb(const std::string& url);

class Application {
public:
    static bool isDevelopmentBuild() { return development_; }
    static void SetDevelopmentBuild(bool on) { development_ = on; }
    static const std::string& identifier() { return identifier_; }
    static void SetIdentifier(std::string id) { identifier_ = std::move(id); }
    static const std::filesystem::path& persistentDataPath() { return persistentDataPath_; }
    static void SetPersistentDataPath(std::filesystem::path p) { persistentDataPath_ = std::move(p); }
    static const std::filesystem::path& dataPath() { return dataPath_; }
    static void SetDataPath(std::filesystem::path p) { dataPath_ = std::move(p); }
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Answers whether a platform took the address. One that is not a web or store address (an
    // empty setting, say) is refused with an error line and never reaches the platform.
    static bool OpenURL(const std::string& url);
    static void SetUrlOpener(IUrlOpener* opener) { urlOpener_ = opener; }
    // Every address a platform took so far (kept by the runtime for tests and the scripted driver).
    static const std::vector<std::string>& openedUrls() { return openedUrls_; }
    static void ClearOpenedUrls() { openedUrls_.clear(); }

private:
    static inline bool development_ = false;
    static inline std::string identifier_ = "com.vialora.colorsort";
    static inline std::filesystem::path persistentDataPath_ = ".";
    static inline std::filesystem::path dataPath_ = ".";
    static inline int targetFrameRate_ = -1;
    static inline IUrlOpener* urlOpener_ = nullptr;
    static inline std::vector<std::string> openedUrls_;
};

}  // namespace Engine
