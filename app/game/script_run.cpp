/*
 * Steps the game in a real window from lines of text commands. SpellScript turns the picture
 * options into such lines, and RunScript hands lines to a SimDriver, which works the window
 * through GlWindow. GlWindow numbers the frames, holds each one back until it may be shown, and
 * remembers whether a picture failed, which ends up in the exit status. SpellScript and RunScript
 * both take their first frame from SpelledStartFrame, so the taps left out of the script are the
 * ones reported as too early.
 */
#include "app/game/script_run.h"

#include <csignal>
#include <iostream>
#include <memory>

#include "app/game/game_files.h"
#include "app/sim/sim_driver.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/debug.h"
#include "platform/runtime.h"
#include "presentation/game_scenes.h"

namespace Vialora::Desktop {

namespace fs = std::filesystem;

namespace {

// The frames a picture is taken of: the last, and with --shots every one of the range.
bool Pictured(const GameOptions& o, long frame) {
    // Without a file name nothing is pictured, whatever range --shots gives.
    if (o.screenshot.empty()) return false;
    // Both ends of the range count, and the last frame is pictured even when it lies outside.
    return frame == o.frames || (frame >= o.shotsFrom && frame <= o.shotsTo);
}

fs::path ShotFile(const fs::path& screenshot, long frame) {
    fs::path shot = screenshot;
    // With out.png, frame 12 goes to out-12.png in the same folder, which leaves the plain name to
    // the last frame.
    shot.replace_filename(shot.stem().string() + "-" + std::to_string(frame) + shot.extension().string());
    return shot;
}

// The driver's frames in the window. A frame goes to the screen when the next one starts (or the
// script ends), so `shot` reads the frame just drawn.
class GlWindow final : public Sim::Window {
public:
    GlWindow(const GameOptions& options, Clock::time_point programStart) : options_(options), report_(programStart) {}
    ~GlWindow() override { Finish(); }

    bool Open() override {
        Engine::WindowOptions w;
        w.width = options_.windowWidth;
        w.height = options_.windowHeight;
        w.vsync = false;
        w.safeArea = options_.safeArea;
        w.font = FontFile(options_);
        w.displayFont = FontFile(options_, "display");
        backend_ = std::make_unique<Engine::GlesBackend>(w);
        if (!backend_->Ok()) {
            // A null backend_ is what Ok() reads, and RunScript then exits with 1.
            backend_.reset();
            return false;
        }
        // Scripted runs step time exactly, so frame N of a run is frame N of the headless driver.
        Engine::Runtime::Get().SetRealtimeClock(nullptr);
        backend_->onResize = [] { FitSceneToScreen(); };
        return true;
    }
    void BeforeFrame() override {
        // The order matters: the previous frame is shown and reported while frame_ still holds its
        // number. Only then does the count move on, so that the choice to draw or skip is made for
        // the frame about to run.
        Present();
        if (backend_->ShouldClose()) Sim::RequestStop();
        backend_->PollEvents();
        ++frame_;
        backend_->Renderer().SkipNextFrame(
            !DrawsFrame(options_.level.has_value() && SpellsScript(options_), frame_, Pictured(options_, frame_)));
    }
    void AfterFrame() override {
        // The release waits until the frame has run, so that frame sees the pointer down and a
        // later one sees it come up, at the same point.
        if (tapped_) backend_->InjectPointer(tapPoint_, false);
        tapped_ = false;
        pending_ = true;
    }
    // A press at the bottle's screen point, sent as a mouse press would be.
    void Tap(glm::vec2 screen) override {
        tapPoint_ = backend_->ScreenToWindow(screen);
        backend_->InjectPointer(tapPoint_, true);
        tapped_ = true;
    }
    bool Capture(const fs::path& file) override {
        const bool ok = backend_->CaptureTo(file);
        // One failed picture marks the whole run, but the frames and pictures after it still go
        // ahead.
        failed_ = failed_ || !ok;
        return ok;
    }
    Engine::DemoAdNetwork& AdNetwork() override { return backend_->AdSdk(); }
    Engine::LocalPushMessaging& PushMessaging() override { return backend_->PushMessaging(); }

    bool Ok() const { return backend_ != nullptr; }
    bool CaptureFailed() const { return failed_; }
    void Finish() { Present(); }

private:
    void Present() {
        // AfterFrame sets the flag and the first call here clears it, so a frame is presented and
        // reported once even though BeforeFrame, Finish and the destructor all come through here.
        if (!pending_ || !backend_) return;
        pending_ = false;
        backend_->Present();
        report_.Presented(frame_, !backend_->Renderer().SkippedLastFrame(), backend_->GlVersion());
    }

    // Kept by reference: the options must outlive the window.
    const GameOptions& options_;
    StartupReport report_;
    std::unique_ptr<Engine::GlesBackend> backend_;
    long frame_ = 0;
    bool pending_ = false, tapped_ = false, failed_ = false;
    glm::vec2 tapPoint_{0.0f};
};

extern "C" void OnStopSignal(int) { Sim::RequestStop(); }

}  // namespace

// A run too short to reach the board starts at frame 1 even with a level, and SpellScript then
// writes no play line. With the board at frame 3, --level 5 --frames 2 gives 1.
long SpelledStartFrame(const GameOptions& o) { return o.level && o.frames >= kFirstBoardFrame ? kFirstBoardFrame : 1; }

bool SpellsScript(const GameOptions& o) { return !o.taps.empty() || !o.open.empty() || !o.screenshot.empty(); }

std::vector<std::string> SpellScript(const GameOptions& o) {
    std::vector<std::string> lines;
    long frame = SpelledStartFrame(o);
    // Opened once what it sits on is up, checked after every frame from here on.
    if (!o.open.empty()) lines.push_back("open " + o.open);
    // The board is entered after frame 1, built in frame 2 and shown from frame 3.
    if (frame == kFirstBoardFrame) lines.push_back(std::string("play ") + GameModeName(o.mode) + " " + *o.level);
    // Writes one frames line for the whole gap: from frame 5 to 7 it is "frames 2". With no gap it
    // writes nothing.
    auto stepThrough = [&](long to) {
        if (to > frame) lines.push_back("frames " + std::to_string(to - frame));
        frame = to;
    };
    // When the last frame is also in the range it gets two lines, one for the numbered file and
    // one for the plain name.
    auto shotsOf = [&](long f) {
        if (o.screenshot.empty()) return;
        if (f >= o.shotsFrom && f <= o.shotsTo) lines.push_back("shot " + ShotFile(o.screenshot, f).string());
        if (f == o.frames) lines.push_back("shot " + o.screenshot.string());
    };
    shotsOf(frame);
    // Starts after the first frame, so a tap at or before it never gets a line; RunScript reports
    // those.
    for (long next = frame + 1; next <= o.frames; ++next) {
        std::string taps;
        bool bottom = false;
        // Taps of one frame share a line in the order given: 0@5,2@5 becomes "tap 0 2".
        for (const Tap& t : o.taps) {
            if (t.frame != next) continue;
            if (t.bottle == kArmBottomPour)
                bottom = true;
            else
                taps += " " + std::to_string(t.bottle);
        }
        if (!taps.empty() || bottom) {
            // Each of these lines runs one frame, the frame `next` (a bottom arm and a tap in the
            // same frame take two).
            stepThrough(next - 1);
            if (bottom) lines.push_back("bottom");
            if (!taps.empty()) lines.push_back("tap" + taps);
            frame = next;
        } else if (Pictured(o, next)) {
            stepThrough(next);
        } else {
            continue;
        }
        shotsOf(next);
    }
    // Needed when no picture is asked for, since the last frame is then not a stop of its own: a
    // last tap at frame 5 of 40 leaves "frames 35".
    stepThrough(o.frames);
    return lines;
}

int RunScript(const GameOptions& options, std::istream& script, Clock::time_point programStart) {
    Sim::Options so;
    so.assets = AssetsFolder(options);
    so.data = options.data.empty() ? DefaultDataFolder() : options.data;
    so.dev = options.dev;
    so.screenWidth = options.windowWidth;
    so.screenHeight = options.windowHeight;
    so.now = options.now;
    so.safeArea = options.safeArea;
    so.echoLogs = true;
    const bool spelled = SpellsScript(options);
    so.atFirstFrame = spelled;
    const long start = spelled ? SpelledStartFrame(options) : 0;
    std::vector<std::string> early;
    for (const Tap& t : options.taps)
        if (t.frame <= start)
            early.push_back((t.bottle == kArmBottomPour ? "bottom" : std::to_string(t.bottle)) + "@" +
                            std::to_string(t.frame));
    for (int sig : {SIGINT, SIGTERM}) std::signal(sig, OnStopSignal);

    // Declared before the driver, which holds a pointer to it, so the window is destroyed after
    // the driver.
    GlWindow window(options, programStart);
    Sim::SimDriver driver(so, &window);
    if (!window.Ok()) return 1;
    for (const std::string& tap : early)
        Engine::Debug::LogError("No bottle to tap at " + tap + ": the board takes taps from frame " +
                                std::to_string(start + 1));
    // An empty range, whose end lies before its start, asks for nothing and is not reported.
    if (spelled && !options.screenshot.empty() && options.shotsFrom < start && options.shotsTo >= options.shotsFrom)
        Engine::Debug::LogError("No picture of the frames before " + std::to_string(start) +
                                ": with --level the pictures start at the board's first frame");
    if (!spelled) {
        const int status = driver.Run(script, std::cout, std::cerr, "vialora");
        window.Finish();
        // The driver's own status wins; a failed picture counts only when the script itself went
        // well.
        return status ? status : window.CaptureFailed() ? 1 : 0;
    }
    std::string line;
    while (!Sim::StopRequested() && std::getline(script, line)) {
        std::string error;
        try {
            if (driver.Execute(line, std::cout, &error) == Sim::SimDriver::Status::Malformed) {
                std::cerr << "vialora: " << error << "\n";
                return 2;
            }
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("The level cannot be loaded: ") + e.what());
            return 2;
        }
        // A level can also be missing without an exception, and the taps and pictures that follow
        // would then have no board to act on.
        if (line.rfind("play ", 0) == 0 && !driver.Level()) return 2;
    }
    window.Finish();
    return window.CaptureFailed() ? 1 : 0;
}

}  // namespace Vialora::Desktop
