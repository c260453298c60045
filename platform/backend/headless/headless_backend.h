#pragma once
// The deterministic backend: fixed frame steps (1/60 s unless told otherwise), input injected by
// the caller, every frame's draw list kept, and a silent audio device that still knows what plays.
// Tests, the scripted driver and the batch tools run the real engine on it.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/application.h"
#include "platform/audio_source.h"
#include "platform/backend/backend.h"
#include "platform/backend/demo_ad_network.h"
#include "platform/backend/game_viewport.h"
#include "platform/backend/local_push_messaging.h"
#include "platform/draw_list.h"
#include "platform/input.h"

namespace Engine {

class HeadlessRenderer : public IRenderer {
public:
    void Render(const DrawList& list) override;
    const DrawList& Last() const { return last_; }
    long FramesRendered() const { return frames_; }

private:
    DrawList last_;
    UiItemPool uiPool_;
    long frames_ = 0;
};

class SilentAudioDevice : public IAudioDevice {
public:
    // The sounds started, newest last; the oldest half is dropped when kKeptPlays are held, so a
    // long run neither grows without bound nor allocates once the record is full size.
    static constexpr size_t kKeptPlays = 4096;
    struct PlayRecord {
        AudioClipPtr source;    // keeps `clip` readable
        std::string_view clip;  // the clip's name
        float length;
        float volume;
        bool loop;
        bool mute;
    };
    void OnPlay(AudioSource& source) override;
    void OnStop(AudioSource& source) override;
    void OnChanged(AudioSource&) override {}
    void OnDestroyed(AudioSource&) override {}

    const std::vector<PlayRecord>& Plays() const { return plays_; }
    int Stops() const { return stops_; }
    void Clear() {
        plays_.clear();
        stops_ = 0;
    }

private:
    std::vector<PlayRecord> plays_;
    int stops_ = 0;
};

// Addresses and shares go nowhere headless; they are logged, and Application::openedUrls() and
// Share::Shared() keep them for whoever drives the game. SetAvailable(false) stands for a device
// where nothing takes an address (no store app, no browser).
class LoggingUrlOpener : public IUrlOpener {
public:
    bool Open(const std::string& url) override;
    void SetAvailable(bool available) { available_ = available; }

private:
    bool available_ = true;
};
class LoggingShareSheet : public IShareSheet {
public:
    void Share(const std::string& text, const std::string& title) override;
};

class HeadlessBackend : public IBackend {
public:
    static constexpr float kFrameStep = 1.0f / 60.0f;

    // Installs itself (InstallBackend) and sets the screen size: the game's part of a window of
    // windowWidth × windowHeight, by the window backend's own rule (game_viewport.h).
    explicit HeadlessBackend(int windowWidth = 1080, int windowHeight = 1920, float maxAspect = kGameMaxAspect);
    ~HeadlessBackend() override;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    // A device's notch, corners and home indicator, in pixels (none until told).
    void SetSafeAreaInsets(ScreenInsets insets) { Screen::SetSafeAreaInsets(insets); }

    void Step(float dt = kFrameStep);
    void StepFrames(int frames, float dt = kFrameStep);
    // Runs frames until `seconds` of scaled game time have passed (at least one frame).
    void RunFor(float seconds, float dt = kFrameStep);

    // A tap: a press this frame at a screen point, released at the next frame.
    void Tap(glm::vec2 screen);
    void PointerDown(glm::vec2 screen) { Input::QueuePointerDown(screen.x, screen.y); }
    void PointerUp(glm::vec2 screen) { Input::QueuePointerUp(screen.x, screen.y); }
    void KeyDown(KeyCode key) { Input::QueueKeyDown(key); }

    // The backend contract.
    HeadlessRenderer& Renderer() override { return renderer_; }
    SilentAudioDevice& AudioDevice() override { return audio_; }
    std::unique_ptr<PreferencesPersistence> PreferencesFor(const std::filesystem::path& dataFolder) override;
    IUrlOpener& UrlOpener() override { return urlOpener_; }
    IShareSheet& ShareSheet() override { return shareSheet_; }
    // Files are on the disk once written; the calls are counted for tests.
    void SyncPersistentData() override { ++persistentDataSyncs_; }
    int PersistentDataSyncs() const { return persistentDataSyncs_; }
    DemoAdNetwork& AdSdk() override { return adNetwork_; }
    LocalPushMessaging& PushMessaging() override { return push_; }
    LoggingUrlOpener& Urls() { return urlOpener_; }

    SilentAudioDevice& Audio() { return audio_; }
    DemoAdNetwork& AdNetwork() { return adNetwork_; }
    const DrawList& LastFrame() const { return renderer_.Last(); }

private:
    HeadlessRenderer renderer_;
    SilentAudioDevice audio_;
    LoggingUrlOpener urlOpener_;
    LoggingShareSheet shareSheet_;
    DemoAdNetwork adNetwork_;
    LocalPushMessaging push_;
    bool releasePending_ = false;
    glm::vec2 lastTap_{0.0f};
    int persistentDataSyncs_ = 0;
};

}  // namespace Engine
