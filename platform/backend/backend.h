#pragma once
// What a backend gives the game. The game runs on two: the headless one (fixed frame steps,
// injected input, recorded draw list, silent audio; tests, the scripted driver, benchmarks) and
// the window one (GLFW + OpenGL ES 3 + OpenAL on the desktop, WebGL 2 in the browser). A phone
// build is a third implementation of this same contract with the platform's own SDKs behind it.
//
//   renderer        draws the runtime's draw list each frame
//   audio device    plays what the audio sources play
//   preferences     where the preferences text lives between runs (a file, localStorage, ...)
//   URL opener      hands an address to the platform (store page, privacy policy)
//   share sheet     hands a text to the platform's share sheet
//   data sync       makes a change in the persistent data folder outlive the run at once
//   ad SDK          banners, interstitials, rewarded and app-open ads (ad_sdk.h); the demo ad
//                   network (demo_ad_network.h) on the headless, desktop and browser backends
//   push messaging  the push SDK's readiness check, registration token and incoming messages
//
// Every call a backend makes into the game happens on the main thread; an SDK that answers on
// another thread posts its answer through Engine::MainThread (platform/main_thread.h).
//
// InstallBackend wires a backend into the runtime and the application services; a backend that
// goes away first calls UninstallBackend with itself.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"

namespace Engine {

class IRenderer;
class IAudioDevice;
class PreferencesPersistence;
class IUrlOpener;
class IAdSdk;

// The platform's share sheet: offers `text` to the apps that take it, under a chooser titled
// `title`. Where there is no sheet the stand-in copies the text to the clipboard.
class IShareSheet {
public:
    virtual ~IShareSheet() = default;
    virtual void Share(const std::string& text, const std::string& title) = 0;
};

// The push-messaging SDK as the game uses it: one readiness check, then a registration token and
// the incoming messages. Its answers come on whatever thread the SDK likes (a phone SDK uses its
// own); whoever listens posts to Engine::MainThread before touching anything. Dropping the
// returned Subscription stops the deliveries to that listener.
class IPushMessaging {
public:
    // The SDK's own status values; Available (the first) alone means the SDK may be used.
    enum class DependencyStatus : int {
        Available = 0,
        UnavailableDisabled,
        UnavailableInvalid,
        UnavailableMissing,
        UnavailablePermission,
        UnavailableUpdating,
        UnavailableUpdaterequired,
        UnavailableOther,
    };
    struct Message {
        std::string from;
        std::string messageId;
    };

    virtual ~IPushMessaging() = default;
    // Checks (and where it can, fixes) what the SDK needs on this device; `done` is called once.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    [[nodiscard]] virtual Subscription SubscribeTokenReceived(std::function<void(std::string token)> listener) = 0;
    [[nodiscard]] virtual Subscription SubscribeMessageReceived(std::function<void(Message)> listener) = 0;
};

// The device's vibration motor. A desktop has none: its backend keeps the default, which does
// nothing.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Vibrate(int milliseconds) = 0;
};

class IBackend {
public:
    virtual ~IBackend() = default;

    virtual IRenderer& Renderer() = 0;
    virtual IAudioDevice& AudioDevice() = 0;
    // The persistence of the preferences store for a persistent data folder.
    virtual std::unique_ptr<PreferencesPersistence> PreferencesFor(const std::filesystem::path& dataFolder) = 0;
    virtual IUrlOpener& UrlOpener() = 0;
    virtual IShareSheet& ShareSheet() = 0;
    // Where a save file of the persistent data folder (`file`, e.g. the daily challenge's) is kept:
    // that file, or in the browser the store the preferences live in, so that a write to both is
    // never half durable.
    virtual std::unique_ptr<PreferencesPersistence> SaveFileFor(const std::filesystem::path& file);
    // A file in the persistent data folder changed and must survive even if the run ends right
    // now. The browser keeps that folder in IndexedDB and writes it back only when asked; where a
    // written file is already on the disk there is nothing to do.
    virtual void SyncPersistentData() {}
    virtual IAdSdk& AdSdk() = 0;
    virtual IPushMessaging& PushMessaging() = 0;
    virtual IHaptics& Haptics();
};

// Makes `backend` the one the runtime draws and plays through and the one the application
// services (Application::OpenURL, Share::Open) reach.
void InstallBackend(IBackend& backend);
void UninstallBackend(IBackend& backend);
IBackend* InstalledBackend();
// The game's entry to the installed backend's data sync (nothing without a backend).
void SyncPersistentData();
// The installed backend's persistence for a save file (the file itself without a backend).
std::unique_ptr<PreferencesPersistence> SaveFilePersistence(const std::filesystem::path& file);

// The game's entry to the share sheet of the installed backend. Every hand-off is also kept for
// tests and the scripted driver.
// The game's entry to the vibration motor of the installed backend. While recording (the scripted
// driver records for its state and tests), every pulse asked for is also kept; the game keeps none.
class Vibration {
public:
    static void Pulse(int milliseconds);
    static const std::vector<int>& Pulses();
    static void SetRecording(bool on);
};

class Share {
public:
    struct Record {
        std::string text;
        std::string title;
    };
    static void Open(const std::string& text, const std::string& title);
    static const std::vector<Record>& Shared();
};

}  // namespace Engine
