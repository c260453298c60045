// The game in a window: the desktop program and, built with Emscripten, the browser game.
#include <chrono>
#include <csignal>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/game/automation.h"
#include "app/game/game_files.h"
#include "app/game/game_options.h"
#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "daily/daily_challenge.h"
#include "platform/application.h"
#include "platform/audio_clip.h"
#include "platform/backend/gles/font_atlas.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/backend/gles/image_prefetcher.h"
#include "platform/debug.h"
#include "platform/late_assets.h"
#include "platform/preferences_store.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"
#include "platform/runtime.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/ui_system.h"
#include "presentation/game_scenes.h"
#include "screens/scene_pieces.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
#include "app/game/script_run.h"
#endif
#ifdef __EMSCRIPTEN__

#include "app/game/play_reporter.h"
#include "platform/backend/gles/web_fetch.h"
#include "platform/backend/gles/web_storage.h"
#endif

namespace fs = std::filesystem;
#ifdef __EMSCRIPTEN__
constexpr long kLateFetchFrame = 30;  // the board is up from frame 3
#endif

namespace Vialora::Desktop {
namespace {

const Clock::time_point kProgramStart = Clock::now();

std::optional<LoadGameData> ChooseLevel(const GameOptions& o) {
    if (!o.level) return LoadGameData{o.mode, ResourceManager::GetMaxCompletedLevel(o.mode)};
    const std::string& v = *o.level;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (end && *end == '\0') return LoadGameData{o.mode, ResourceManager::GetLevel(o.mode, static_cast<int>(n))};
    auto level = ResourceManager::ReadLevelFile(v);
    if (!level) return std::nullopt;
    return LoadGameData{o.mode, std::move(*level), v};
}

class Game {
public:
    explicit Game(GameOptions options) : options_(std::move(options)), report_(kProgramStart), untilShown_(options_) {}

    ~Game() { FinishPreparing(); }

    // The window takes most of the start (a software GL builds its shaders then), and it needs
    // nothing of the game: the font, the preferences, the assets' index and the first frames'
    // images are made ready beside it, on workers.
    void Prepare() {
#ifndef __EMSCRIPTEN__
        Engine::FontAtlas::Prebake(FontFile(options_));
        Engine::FontAtlas::Prebake(FontFile(options_, "display"));
        // The window's size, until the framebuffer's is known: a background is made ahead only as
        // large as it is drawn.
        Engine::ImagePrefetcher::Instance().SetScreenSize(options_.windowWidth, options_.windowHeight);
        Engine::ImagePrefetcher::Instance().Attach(Engine::ResourceStore::Instance());
        try {
            preparing_ = std::thread([this] {
                try {
                    OpenData();
                    PreloadFirstFrameSprites();
                } catch (const std::exception& e) {
                    Engine::Debug::LogError(std::string("The game's data could not be opened ahead: ") + e.what());
                    dataOpen_ = false;
                }
            });
        } catch (const std::exception&) {
            // No thread to be had: Start opens everything itself, as it always could.
        }
#endif
    }

    bool Open() {
        Engine::WindowOptions w;
        w.width = options_.windowWidth;
        w.height = options_.windowHeight;
        w.safeArea = options_.safeArea;
        w.vsync = !Automated();
        w.font = FontFile(options_);
        w.displayFont = FontFile(options_, "display");
        backend_ = std::make_unique<Engine::GlesBackend>(w);
        if (!backend_->Ok()) return false;
        // Scripted runs step time exactly, so frame N of a run is frame N of the headless driver.
        if (Automated()) Engine::Runtime::Get().SetRealtimeClock(nullptr);
        backend_->onResize = [] { FitSceneToScreen(); };
        return true;
    }

    // The game proper; in the browser only once the saved data has been loaded.
    void Start() {
        FinishPreparing();
        if (!dataOpen_) OpenData();
        Engine::UiSystem::Install();
        RegisterGameScenes();
        Engine::Runtime::Get().LoadSceneNow(kStartupScene);
        started_ = true;
        lastStep_ = Clock::now();
    }

    bool Started() const { return started_; }
    bool Done() const { return done_ || backend_->ShouldClose(); }
    int ExitCode() const { return exitCode_; }

    void Frame() {
        if (!started_ || done_) return;
        backend_->PollEvents();
        const long next = frame_ + 1;

        const auto now = Clock::now();
        float dt = 1.0f / 60.0f;
        if (!Automated()) dt = std::min(std::chrono::duration<float>(now - lastStep_).count(), 0.1f);
        lastStep_ = now;
        backend_->Renderer().SkipNextFrame(!DrawsFrame(options_.level.has_value(), next, false));
        const bool awaitedSceneDrawn = untilShown_.AwaitedSceneDrawn();
        Engine::Runtime::Get().Step(dt);
        // The sounds, a few milliseconds a frame, before they first play (the water of the first
        // pour, the music once it has arrived): from the frame after the first screen, which they
        // would only delay (nothing is poured before it).
        if (firstScreenShown_) Engine::StepDecodeAhead(0.003);
        frame_ = next;
        if (frame_ == 1 && options_.level) EnterBoard();
        backend_->Present();
        report_.Presented(frame_, !backend_->Renderer().SkippedLastFrame(), backend_->GlVersion());
        switch (untilShown_.Report(*backend_, report_, awaitedSceneDrawn, frame_)) {
            case UntilShown::Shown::Shown: done_ = true; break;
            case UntilShown::Shown::Missed: exitCode_ = 3; break;
            case UntilShown::Shown::Waiting: break;
        }
        // The menu (or a board) drawn with no loading panel over it.
        const bool shownBefore = firstScreenShown_;
        if (!firstScreenShown_ && Engine::Runtime::Get().ActiveSceneName() != kStartupScene &&
            !Engine::LoadingPanel::AnyShowing())
            firstScreenShown_ = true;
#ifdef __EMSCRIPTEN__
        // What the first board does not show comes once it has been up for half a second, so it
        // never competes with it for the network.
        if (frame_ == kLateFetchFrame) Engine::LateAssets::Instance().FetchAll(Engine::FetchIntoFileSystem);
        playReporter_.Observe();
        if (frame_ % 120 == 0) Engine::SyncPersistentFolder();
        // The page's own loading screen stands until then, so the player never sees a black frame
        // between the two.
        if (firstScreenShown_ && !shownBefore) {
            EM_ASM({
                if (Module.onGameShown) Module.onGameShown();
            });
        }
#else
        (void)shownBefore;
#endif
        if (options_.frames > 0 && frame_ >= options_.frames) done_ = true;
    }

    void Pace() {
        if (!Automated()) backend_->WaitForNextFrame();
    }

    void Close() {
        if (!started_) return;
        Engine::Runtime::Get().Quit();
        Engine::ResetProcessState();
        Engine::PreferencesStore::Instance().Close();
        started_ = false;
    }

    Engine::GlesBackend& Backend() { return *backend_; }

private:
    // --frames alone and --until-shown (the start-up benchmarks) step time exactly on the program's
    // own loop, so they measure its start; the pictures are scripts (script_run.h).
    bool Automated() const { return options_.frames > 0; }

    // The preferences, the persistent folder and the assets, before any scene is built.
    void OpenData() {
#ifdef __EMSCRIPTEN__
        const fs::path assets = "/assets";
        const fs::path data = "/data";
        Engine::SystemInfo::SetDeviceModel("Browser");
        Engine::PreferencesStore::Instance().Open(std::make_unique<Engine::LocalStoragePreferencesPersistence>());
#else
        const fs::path assets = AssetsFolder(options_);
        const fs::path data = options_.data.empty() ? DefaultDataFolder() : options_.data;
        std::error_code ec;
        fs::create_directories(data, ec);
        if (ec) Engine::Debug::LogError("The data folder " + data.string() + " cannot be made: " + ec.message());
        Engine::PreferencesStore::Instance().Open(data);
#endif
        if (!Engine::ResourceStore::Instance().SetRoot(assets))
            Engine::Debug::LogError("The assets folder " + assets.string() + " cannot be read");
#ifdef __EMSCRIPTEN__
        Engine::LateAssets::Instance().Configure("/assets-late",
                                                 Engine::ResourceStore::Instance().LoadText("late_assets"));
#endif
        Engine::Application::SetDevelopmentBuild(options_.dev);
        Engine::Application::SetPersistentDataPath(data);
        Engine::Application::SetDataPath(assets);
        if (options_.now) Engine::WallClock::SetLocal(*options_.now);
        dataOpen_ = true;
    }

    void FinishPreparing() {
#ifndef __EMSCRIPTEN__
        if (preparing_.joinable()) preparing_.join();
#endif
    }

    void EnterBoard() {
        std::optional<LoadGameData> level;
        try {
            level = ChooseLevel(options_);
        } catch (const std::exception& e) {
            Engine::Debug::LogError(std::string("The level cannot be loaded: ") + e.what());
        }
        if (!level) {
            exitCode_ = 2;
            done_ = true;
            return;
        }
        GameManager::LoadGame(*level, false, 1.0f);
    }

    GameOptions options_;
    StartupReport report_;
    UntilShown untilShown_;
    std::unique_ptr<Engine::GlesBackend> backend_;
    bool started_ = false, done_ = false;
    bool firstScreenShown_ = false;  // the menu or a board drawn (the browser's page is told)
    int exitCode_ = 0;
    long frame_ = 0;
    bool dataOpen_ = false;
#ifndef __EMSCRIPTEN__
    std::thread preparing_;
#else
    PlayReporter playReporter_;
#endif
    Clock::time_point lastStep_;
};

}  // namespace
}  // namespace Vialora::Desktop

using Vialora::Desktop::Game;

#ifdef __EMSCRIPTEN__
namespace {
Game* game = nullptr;

// clang-format off
EM_JS(char*, vialora_page_query, (), {
    var q = window.location.search || "";
    var n = lengthBytesUTF8(q) + 1;
    var p = _malloc(n);
    stringToUTF8(q, p, n);
    return p;
});
// clang-format on

// The page address may open a level as the desktop command line can: "?level=5&mode=Undefined".
// Anyone can write a link, so it never makes a development build of the shipped page: "dev=1" is
// taken only by a build made as one (VIALORA_WEB_DEVELOPMENT).
Vialora::Desktop::GameOptions PageOptions() {
    char* raw = vialora_page_query();
    std::string query(raw ? raw : "");
    std::free(raw);
    std::vector<std::string> args;
    std::stringstream in(query.empty() || query[0] != '?' ? query : query.substr(1));
    std::string pair;
    while (std::getline(in, pair, '&')) {
        const size_t eq = pair.find('=');
        const std::string key = pair.substr(0, eq), value = eq == std::string::npos ? "" : pair.substr(eq + 1);
        if (key == "dev" && value != "0") {
#ifdef VIALORA_WEB_DEVELOPMENT
            args.push_back("--dev");
#else
            Engine::Debug::Log("The page address asks for development mode, which only a development build has");
#endif
        }
        if ((key == "level" || key == "mode") && !value.empty()) args.insert(args.end(), {"--" + key, value});
    }
    std::string error;
    auto options = Vialora::Desktop::ParseGameOptions(args, &error);
    if (!options) Engine::Debug::LogError("The page address is not understood: " + error);
    return options.value_or(Vialora::Desktop::GameOptions{});
}
void WebFrame() {
    if (game && game->Started()) game->Frame();
}
}  // namespace

int main() {
    // The browser console keeps the two levels apart, so errors stand out (and tests can see them).
    Engine::Debug::SetSink([](Engine::LogLevel level, const std::string& text) {
        emscripten_log(level == Engine::LogLevel::Error ? EM_LOG_CONSOLE | EM_LOG_ERROR : EM_LOG_CONSOLE, "%s",
                       text.c_str());
    });
    static Game instance(PageOptions());
    game = &instance;
    if (!instance.Open()) return 1;
    Engine::MountPersistentFolder("/data", [] { game->Start(); });
    // The browser paces the loop (requestAnimationFrame); main returns and the page keeps running.
    emscripten_set_main_loop(WebFrame, 0, 0);
    return 0;
}
#else
namespace {
volatile std::sig_atomic_t interrupted = 0;
}  // namespace

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Images are decoded into buffers of megabytes that live for a moment (on the workers too):
    // each goes back to the system when freed. Left to itself, glibc raises this threshold after
    // the first such free and keeps the later ones in its heaps, which a phone-sized memory feels.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
    std::string error;
    auto options = Vialora::Desktop::ParseGameOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options) {
        std::cerr << "vialora: " << error << "\n" << Vialora::Desktop::kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << Vialora::Desktop::kUsage;
        return 0;
    }
    if (!options->script.empty()) {
        std::ifstream script(options->script);
        if (!script) {
            std::cerr << "vialora: the script " << options->script << " cannot be read\n";
            return 2;
        }
        return Vialora::Desktop::RunScript(*options, script, Vialora::Desktop::kProgramStart);
    }
    if (Vialora::Desktop::SpellsScript(*options)) {
        std::stringstream script;
        for (const std::string& line : Vialora::Desktop::SpellScript(*options)) script << line << "\n";
        return Vialora::Desktop::RunScript(*options, script, Vialora::Desktop::kProgramStart);
    }
    Game game(std::move(*options));
    game.Prepare();
    if (!game.Open()) return 1;
    game.Start();
    // Ctrl+C or a polite kill quits like closing the window does, so the preferences are saved.
    for (int sig : {SIGINT, SIGTERM}) std::signal(sig, [](int) { interrupted = 1; });
    while (!game.Done() && !interrupted) {
        game.Frame();
        game.Pace();
    }
    game.Close();
    return game.ExitCode();
}
#endif
