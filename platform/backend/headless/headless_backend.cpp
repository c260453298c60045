/*
 * Runs the engine without a window or speakers: Step advances the runtime, and what the engine
 * hands over to draw, play, open or share is copied, recorded or logged. Construction sets the
 * screen size and safe area before installing the backend, and destruction uninstalls it. A tap
 * spans two steps, so its release waits in the backend between them.
 */
#include "platform/backend/headless/headless_backend.h"

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/preferences_persistence.h"
#include "platform/preferences_store.h"
#include "platform/runtime.h"
#include "platform/time.h"

namespace Engine {

void HeadlessRenderer::Render(const DrawList& list) {
    // Copy into kept storage: after the first frames the vectors have their capacity and a steady
    // frame copies without allocating.
    // Grow like the source list does (doubling), not to the exact size, or every new peak of
    // particles would cost an allocation here.
    if (last_.items.capacity() < list.items.size()) last_.items.reserve(list.items.capacity());
    if (last_.masks.capacity() < list.masks.size()) last_.masks.reserve(list.masks.capacity());
    if (last_.ui.capacity() < list.ui.size()) last_.ui.reserve(list.ui.capacity());
    last_.frame = list.frame;
    last_.items.assign(list.items.begin(), list.items.end());
    last_.masks.assign(list.masks.begin(), list.masks.end());
    // The UI is copied only when it was made anew: it stands still for most frames.
    if (list.uiVersion != last_.uiVersion || list.ui.size() != last_.ui.size() || frames_ == 0) {
        uiPool_.Copy(list.ui, last_.ui);
        // Stored together with the copy, so the next comparison is against the UI that last_
        // really holds.
        last_.uiVersion = list.uiVersion;
    }
    last_.stats = list.stats;
    last_.viewProjection = list.viewProjection;
    last_.clearColor = list.clearColor;
    ++frames_;
}

void SilentAudioDevice::OnPlay(AudioSource& source) {
    const auto& clip = source.clip();
    if (plays_.capacity() < kKeptPlays) plays_.reserve(kKeptPlays);
    // With 4096 records held, the next play first erases the oldest 2048 and becomes the 2049th
    // entry, so an index into Plays() can shift between plays.
    if (plays_.size() >= kKeptPlays) plays_.erase(plays_.begin(), plays_.begin() + kKeptPlays / 2);
    // A source without a clip is still recorded, with an empty name and length 0. Volume, loop and
    // mute are those at the start of the play; later changes do not reach the record.
    plays_.push_back({clip, clip ? std::string_view(clip->name) : std::string_view(), clip ? clip->length : 0.0f,
                      source.volume(), source.loop(), source.mute()});
}

void SilentAudioDevice::OnStop(AudioSource&) { ++stops_; }

bool LoggingUrlOpener::Open(const std::string& url) {
    if (!available_) {
        Debug::Log("Open URL: nothing on this device opens " + url);
        return false;
    }
    Debug::Log("Open URL: " + url);
    return true;
}

void LoggingShareSheet::Share(const std::string& text, const std::string& title) {
    Debug::Log("Share \"" + title + "\": " + text);
}

HeadlessBackend::HeadlessBackend(int windowWidth, int windowHeight, float maxAspect) {
    const Viewport game = PortraitViewport(windowWidth, windowHeight, maxAspect);
    Screen::SetSize(game.width, game.height);
    Screen::SetSafeAreaInsets({});
    InstallBackend(*this);
}

HeadlessBackend::~HeadlessBackend() { UninstallBackend(*this); }

std::unique_ptr<PreferencesPersistence> HeadlessBackend::PreferencesFor(const std::filesystem::path& dataFolder) {
    return std::make_unique<FilePreferencesPersistence>(dataFolder / PreferencesStore::kFileName);
}

void HeadlessBackend::Step(float dt) {
    Runtime::Get().Step(dt);
    // Queued after the runtime's step, so that step sees the press alone and the following one
    // gets the release. Only one release can wait, so step between taps.
    if (releasePending_) {
        releasePending_ = false;
        Input::QueuePointerUp(lastTap_.x, lastTap_.y);
    }
}

void HeadlessBackend::StepFrames(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Step(dt);
}

void HeadlessBackend::RunFor(float seconds, float dt) {
    // The end is on the scaled clock, so at time scale 0 it would never come and the loop stops
    // after the current frame. The small tolerance keeps a rounding error in the summed steps from
    // costing an extra frame.
    const double end = Time::time() + seconds;
    do {
        Step(dt);
    } while (Time::time() + 1e-6 < end && Time::timeScale() > 0);
}

void HeadlessBackend::Tap(glm::vec2 screen) {
    Input::QueuePointerDown(screen.x, screen.y);
    lastTap_ = screen;
    releasePending_ = true;
}

}  // namespace Engine
