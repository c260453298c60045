#pragma once
// The deterministic backend: fixed frame steps (1/60 s unless told otherwise), input injected by
// the caller, every frame's draw list kept, and a silent audio device that still knows what plays.
// Tests, the scripted driver and the batch tools run the real engine on it.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/audio_source.h"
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

class HeadlessBackend {
public:
    static constexpr float kFrameStep = 1.0f / 60.0f;

    // Installs itself as the runtime's renderer and audio device and sets the screen size.
    explicit HeadlessBackend(int screenWidth = 1080, int screenHeight = 1920);
    ~HeadlessBackend();
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    void Step(float dt = kFrameStep);
    void StepFrames(int frames, float dt = kFrameStep);
    // Runs frames until `seconds` of scaled game time have passed (at least one frame).
    void RunFor(float seconds, float dt = kFrameStep);

    // A tap: a press this frame at a screen point, released at the next frame.
    void Tap(glm::vec2 screen);
    void PointerDown(glm::vec2 screen) { Input::QueuePointerDown(screen.x, screen.y); }
    void PointerUp(glm::vec2 screen) { Input::QueuePointerUp(screen.x, screen.y); }
    void KeyDown(KeyCode key) { Input::QueueKeyDown(key); }

    HeadlessRenderer& Renderer() { return renderer_; }
    SilentAudioDevice& Audio() { return audio_; }
    const DrawList& LastFrame() const { return renderer_.Last(); }

private:
    HeadlessRenderer renderer_;
    SilentAudioDevice audio_;
    bool releasePending_ = false;
    glm::vec2 lastTap_{0.0f};
};

}  // namespace Engine
