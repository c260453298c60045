// The game in a window: the desktop program and, built with Emscripten, the browser game.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "app/game/game_options.h"
#include "core/game_manager.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/resource_manager.h"
#include "daily/daily_challenge.h"
#include "platform/application.h"
#include "platform/backend/gles/font_atlas.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/backend/gles/image_prefetcher.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/late_assets.h"
#include "platform/preferences_store.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"
#include "platform/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/ui_system.h"
#include "presentation/game_scenes.h"
#include "screens/gift_and_shop.h"
#include "screens/main_menu.h"
#include "screens/pause_panel.h"
#include "screens/scene_pieces.h"
#include "screens/shared_ui_manager.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "app/game/play_reporter.h"
#include "platform/backend/gles/web_fetch.h"
#include "platform/backend/gles/web_storage.h"
#endif

#ifndef VIALORA_ASSETS_DIR
#define VIALORA_ASSETS_DIR "assets"
#endif
#ifndef VIALORA_FONT_FILE
#define VIALORA_FONT_FILE "fonts/DejaVuSans.ttf"
#endif

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr long kFirstBoardFrame = 3;  // with --level: frame 1 enters it, frame 2 builds it
#ifdef __EMSCRIPTEN__
constexpr long kLateFetchFrame = 30;  // the board is up from frame 3
#endif

namespace Vialora::Desktop {
namespace {

const Clock::time_point kProgramStart = Clock::now();

double MillisecondsSinceStart() {
    return std::chrono::duration<double, std::milli>(Clock::now() - kProgramStart).count();
}

#ifndef __EMSCRIPTEN__
fs::path ProgramFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// What was installed beside the program wins over the paths of the build tree.
fs::path Beside(const fs::path& relative, const fs::path& builtIn) {
    const fs::path folder = ProgramFolder();
    std::error_code ec;
    if (!folder.empty() && fs::exists(folder / relative, ec)) return folder / relative;
    return builtIn;
}
#endif

std::optional<Level> ChooseLevel(const GameOptions& o) {
    if (!o.level) return ResourceManager::GetMaxCompletedLevel(o.mode);
    const std::string& v = *o.level;
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (end && *end == '\0') return ResourceManager::GetLevel(o.mode, static_cast<int>(n));
    std::ifstream file(v, std::ios::binary);
    if (!file) {
        Engine::Debug::LogError("Level file \"" + v + "\" cannot be opened");
        return std::nullopt;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto level = LevelFormat::ParseChecked(text.str(), &error);
    if (!level) Engine::Debug::LogError("Level file \"" + v + "\" is refused: " + error);
    return level;
}

class Game {
public:
    explicit Game(GameOptions options) : options_(std::move(options)) {}

    ~Game() { FinishPreparing(); }

    // The window takes most of the start (a software GL builds its shaders then), and it needs
    // nothing of the game: the font, the preferences, the assets' index and the first frames'
    // images are made ready beside it, on workers.
    void Prepare() {
#ifndef __EMSCRIPTEN__
        Engine::FontAtlas::Prebake(FontFile());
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
        w.vsync = !Automated();
        w.font = FontFile();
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
        bool tapped = false;
        for (const Tap& t : options_.taps)
            if (t.frame == next && PressBottle(t.bottle)) tapped = true;

        const auto now = Clock::now();
        float dt = 1.0f / 60.0f;
        if (!Automated()) dt = std::min(std::chrono::duration<float>(now - lastStep_).count(), 0.1f);
        lastStep_ = now;
        backend_->Renderer().SkipNextFrame(SkipsFrame(next));
        // What this frame draws is the scene active before the step: a scene change is done at its end.
        const bool awaitedSceneDrawn =
            !options_.untilShown.empty() &&
            Engine::Runtime::Get().ActiveSceneName() == (options_.untilShown == "board" ? kGameScene : kMenuScene);
        Engine::Runtime::Get().Step(dt);
        frame_ = next;
        if (tapped) backend_->InjectPointer(tapWindowPoint_, false);
        if (frame_ == 1 && options_.level) EnterBoard();
        if (!options_.open.empty()) OpenScreen();

        if (!options_.screenshot.empty() && frame_ == options_.frames) {
            if (!backend_->CaptureTo(options_.screenshot)) exitCode_ = 1;
        }
        if (!options_.screenshot.empty() && frame_ >= options_.shotsFrom && frame_ <= options_.shotsTo) {
            std::filesystem::path shot = options_.screenshot;
            shot.replace_filename(shot.stem().string() + "-" + std::to_string(frame_) + shot.extension().string());
            if (!backend_->CaptureTo(shot)) exitCode_ = 1;
        }
        backend_->Present();
        ReportStartup();
        if (!options_.untilShown.empty()) ReportShown(awaitedSceneDrawn);
#ifdef __EMSCRIPTEN__
        // What the first board does not show comes once it has been up for half a second, so it
        // never competes with it for the network.
        if (frame_ == kLateFetchFrame) Engine::LateAssets::Instance().FetchAll(Engine::FetchIntoFileSystem);
        playReporter_.Observe();
        if (frame_ % 120 == 0) Engine::SyncPersistentFolder();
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
    bool Automated() const { return options_.frames > 0; }

    // The preferences, the persistent folder and the assets, before any scene is built.
    void OpenData() {
#ifdef __EMSCRIPTEN__
        const fs::path assets = "/assets";
        const fs::path data = "/data";
        Engine::SystemInfo::SetDeviceModel("Browser");
        Engine::PreferencesStore::Instance().Open(std::make_unique<Engine::LocalStoragePreferencesPersistence>());
#else
        const fs::path assets = options_.assets.empty() ? Beside("assets", VIALORA_ASSETS_DIR) : options_.assets;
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

    std::filesystem::path FontFile() const {
#ifdef __EMSCRIPTEN__
        return "/fonts/DejaVuSans.ttf";
#else
        return Beside("fonts/DejaVuSans.ttf", VIALORA_FONT_FILE);
#endif
    }

    // With --level the board is entered at once: the splash would be up for one frame and the
    // frame after it is empty, so neither is drawn and the first picture in the window is the
    // board. A frame asked for as a picture is always drawn.
    bool SkipsFrame(long frame) const {
        if (!options_.level || frame > kFirstBoardFrame - 1) return false;
        if (!options_.screenshot.empty() &&
            (frame == options_.frames || (frame >= options_.shotsFrom && frame <= options_.shotsTo)))
            return false;
        return true;
    }

    void EnterBoard() {
        std::optional<Level> level;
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
        GameManager::LoadGame({options_.mode, *level}, false, 1.0f);
    }

    // For the README's pictures: each screen as a player reaches it, opened once what it sits on is up.
    void OpenScreen() {
        const std::string& what = options_.open;
        if (what == "pause" || what == "complete") {
            LevelManager* lm = LevelManager::Instance();
            if (!lm || lm->CurrentState != LevelManager::State::Playing) return;
            if (what == "complete") {
                lm->OverTheGame();
            } else if (PausePanel* pause = SharedUIManager::PausePanel()) {
                pause->Show(true, nullptr);
            }
            options_.open.clear();
            return;
        }
        MainMenu::UIManager* menu = MainMenu::UIManager::Instance();
        if (!menu || Engine::Runtime::Get().ActiveSceneName() != "MainMenu") return;
        if (Engine::LoadingPanel* loading = SharedUIManager::LoadingPanel();
            loading && loading->CurrentShowState() != Engine::ShowState::Hide)
            return;
        if (what == "levels" && menu->LevelsPanel()) {
            menu->LevelsPanel()->SetGameMode(GameMode::Undefined);
            menu->LevelsPanel()->Show(true, nullptr);
        } else if (what == "gift" && SharedUIManager::PopupGift()) {
            SharedUIManager::PopupGift()->Show(true, nullptr);
        } else if (what == "shop" && SharedUIManager::ShopPanel()) {
            SharedUIManager::ShopPanel()->Show(true, nullptr);
        } else if (what == "dialog" && SharedUIManager::PopUpPanel()) {
            SharedUIManager::PopUpPanel()->ShowAsConfirmation(
                "Skip Level", "Do you want watch Video ads to skip this level", [](bool) {});
        } else if (what == "calendar" || what == "trophies") {
            OpenDailyPopup();
        }
        options_.open.clear();
    }

    void OpenDailyPopup() {
        MainMenu::UIManager* menu = MainMenu::UIManager::Instance();
        if (!menu || !menu->_challengePanel) return;
        menu->ShowChallengePopup();
        if (options_.open == "trophies")
            if (Engine::Transform* tab = menu->_challengePanel->transform().Find("Frame/tabTrophies"))
                if (auto* button = tab->gameObject().GetComponent<Engine::Button>()) button->Click();
        options_.open.clear();
    }

    // A press at the screen point of the bottle's world position, sent as a mouse press would be.
    bool PressBottle(int index) {
        LevelManager* lm = LevelManager::Instance();
        if (lm && index == kArmBottomPour) {
            lm->Help_Bottom();
            return false;
        }
        if (!lm || !lm->_camera || index < 0 || index >= static_cast<int>(lm->Holders().size())) {
            Engine::Debug::LogError("No bottle " + std::to_string(index) + " to tap at frame " +
                                    std::to_string(frame_ + 1));
            return false;
        }
        const glm::vec3 s =
            lm->_camera->WorldToScreenPoint(lm->Holders()[static_cast<size_t>(index)]->transform().Position());
        tapWindowPoint_ = backend_->ScreenToWindow({s.x, s.y});
        backend_->InjectPointer(tapWindowPoint_, true);
        return true;
    }

    // For the start-up benchmark: the first frame on screen with the board (or the menu) in it,
    // its images all drawn, and the program quits.
    void ReportShown(bool awaitedSceneDrawn) {
        LevelManager* lm = LevelManager::Instance();
        const bool shown = awaitedSceneDrawn && (options_.untilShown != "board" || (lm && !lm->Holders().empty()));
        if (shown) {
            backend_->Finish();
            std::printf("vialora: the %s shown after %.1f ms (frame %ld)\n", options_.untilShown.c_str(),
                        MillisecondsSinceStart(), frame_);
            std::fflush(stdout);
            done_ = true;
        } else if (frame_ >= options_.frames) {
            Engine::Debug::LogError("The " + options_.untilShown + " was not shown in " + std::to_string(frame_) +
                                    " frames");
            exitCode_ = 3;
        }
    }

    void ReportStartup() {
        // Frame 1 shows the start-up scene (not drawn with --level), frame 3 is the first with the board.
        if (firstFrameMs_ == 0 && !backend_->Renderer().SkippedLastFrame()) firstFrameMs_ = MillisecondsSinceStart();
        if (frame_ == kFirstBoardFrame)
            std::printf("vialora: first frame presented after %.1f ms, the board after %.1f ms (%s)\n", firstFrameMs_,
                        MillisecondsSinceStart(), backend_->GlVersion().c_str());
        if (frame_ == kFirstBoardFrame) std::fflush(stdout);
    }

    GameOptions options_;
    std::unique_ptr<Engine::GlesBackend> backend_;
    bool started_ = false, done_ = false;
    int exitCode_ = 0;
    long frame_ = 0;
    bool dataOpen_ = false;
#ifndef __EMSCRIPTEN__
    std::thread preparing_;
#else
    PlayReporter playReporter_;
#endif
    Clock::time_point lastStep_;
    glm::vec2 tapWindowPoint_{0.0f};
    double firstFrameMs_ = 0;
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

// The page address may choose what the desktop command line can: "?level=5&mode=Undefined&dev=1".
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
        if (key == "dev" && value != "0") args.push_back("--dev");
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
