// vialora-editor: the level editor on the desktop. The board is drawn by the game's renderer in
// the middle of the window; the controls around it are Dear ImGui, built from its shipped GLFW and
// OpenGL 3 backends for the window's OpenGL ES 3 context.
//
// A scripted run (--script FILE) presses the controls through ImGui's own input, one command a
// line: "click NAME", "type TEXT", "enter", "tap I", "frames N", "state", "shot FILE", "quit".
#include <GLFW/glfw3.h>
#include <imgui.h>
#include <imgui_impl_glfw.h>
#include <imgui_impl_opengl3.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "app/editor/editor_ui.h"
#include "app/game/game_options.h"
#include "editor/holder_editor.h"
#include "editor/level_editor_manager.h"
#include "editor/level_editor_scene.h"
#include "editor/level_play.h"
#include "platform/application.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/camera.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/preferences_store.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"
#include "platform/runtime.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"
#include "presentation/game_scenes.h"
#include "screens/scene_pieces.h"

#ifndef VIALORA_ASSETS_DIR
#define VIALORA_ASSETS_DIR "assets"
#endif
#ifndef VIALORA_FONT_FILE
#define VIALORA_FONT_FILE "fonts/DejaVuSans.ttf"
#endif

namespace fs = std::filesystem;

namespace Vialora::EditorApp {
namespace {

constexpr const char* kUsage =
    "usage: vialora-editor [--data DIR] [--assets DIR] [--window WxH] [--script FILE]\n"
    "  --data DIR      the persistent data folder; levels go to DIR/LevelCreated/lv{n}.json\n"
    "  --assets DIR    the game's assets (the built-in ones by default)\n"
    "  --window WxH    window size in screen coordinates (1280x800)\n"
    "  --script FILE   run the lines of FILE against the controls, then quit:\n"
    "                  click NAME | type TEXT | enter | tap I | frames N | state | shot FILE | quit\n"
    "                  (NAME: a control's label, or btnPlayLevel, btnSolve, btnBackToEditor, open N)\n";

// An empty path stands for a default: Run then picks the standard data folder, the built-in
// assets, or an interactive session without a script.
struct Options {
    fs::path data, assets, script;
    int width = 1280, height = 800;
};

// Every option here takes a value, so the arguments are read in pairs and a name left without one
// is refused together with unknown names. error is written without a test and must not be null.
std::optional<Options> Parse(const std::vector<std::string>& args, std::string* error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size() || (a != "--data" && a != "--assets" && a != "--window" && a != "--script")) {
            *error = "unknown option or missing value: " + a;
            return std::nullopt;
        }
        const std::string& v = args[++i];
        if (a == "--data") o.data = v;
        if (a == "--assets") o.assets = v;
        if (a == "--script") o.script = v;
        if (a == "--window" && (std::sscanf(v.c_str(), "%dx%d", &o.width, &o.height) != 2 || o.width < 320 ||
                                o.height < 240 || o.width > 8192 || o.height > 8192)) {
            *error = "--window takes WxH, for example 1280x800";
            return std::nullopt;
        }
    }
    return o;
}

// One scripted action spread over frames: a click is a press in one frame and a release in the next.
class Script {
public:
    explicit Script(std::deque<std::string> lines) : lines_(std::move(lines)) {}
    bool Done() const { return done_; }
    int ExitCode() const { return exitCode_; }

    // Before ImGui's frame: feeds the pointer and keys of the current step.
    void Feed(EditorUi& ui, Engine::GlesBackend& backend, LevelEditor::LevelEditorManager* m) {
        ImGuiIO& io = ImGui::GetIO();
        // Run calls this after the GLFW backend has stored the real mouse and before
        // ImGui::NewFrame reads it, so the script's pointer wins. Button and Enter go up here each
        // frame, and a step that presses them sets them again below.
        io.MousePos = mouse_;
        io.MouseDown[0] = false;
        io.KeysDown[GLFW_KEY_ENTER] = false;
        // Comes ahead of the wait, so a tap is held for exactly one frame.
        if (releaseTap_) {
            backend.InjectPointer(tapPoint_, false);
            releaseTap_ = false;
        }
        if (wait_ > 0) {
            --wait_;
            return;
        }
        // A click takes three calls: the first presses, the second lets go, the third spends the
        // wait. The next line runs on the fourth, by when the controls have been drawn again with
        // whatever the click changed.
        if (pressed_) {
            pressed_ = false;  // released this frame: ImGui reports the click now
            wait_ = 1;
            return;
        }
        // Lines that need no frame, such as comments and "state", run in one go until a step asks
        // for time.
        while (!lines_.empty() && !done_) {
            const std::string line = lines_.front();
            lines_.pop_front();
            if (Step(line, ui, backend, m)) return;
        }
        // Reached only once the last step has finished its frames, so a closing click or tap still
        // plays out.
        if (lines_.empty()) done_ = true;
    }

private:
    // Runs one line; true when it needs frames to pass before the next.
    bool Step(const std::string& line, EditorUi& ui, Engine::GlesBackend& backend, LevelEditor::LevelEditorManager* m) {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        std::string rest;
        std::getline(in, rest);
        rest.erase(0, rest.find_first_not_of(' '));
        ImGuiIO& io = ImGui::GetIO();
        if (cmd.empty() || cmd[0] == '#') return false;
        if (cmd == "click") {
            const ControlRect* r = ui.Find(rest);
            if (!r) return Fail("no control named \"" + rest + "\" is on screen");
            mouse_ = {(r->x0 + r->x1) * 0.5f, (r->y0 + r->y1) * 0.5f};
            io.MousePos = mouse_;
            io.MouseDown[0] = true;
            pressed_ = true;
            return true;
        }
        if (cmd == "type") {
            io.AddInputCharactersUTF8(rest.c_str());
            wait_ = 1;
            return true;
        }
        if (cmd == "enter") {
            io.KeysDown[GLFW_KEY_ENTER] = true;
            wait_ = 1;
            return true;
        }
        if (cmd == "tap") {
            int i = -1;
            std::istringstream(rest) >> i;
            if (!m || i < 0 || i >= static_cast<int>(m->listHolderEditor.size()))
                return Fail("no bottle " + rest + " to tap");
            const auto* h = m->listHolderEditor[static_cast<size_t>(i)];
            const glm::vec3 world =
                h->transform().TransformPoint({0.0f, LevelEditor::HolderEditor::heightTube / 2, 0.0f});
            const glm::vec3 s = m->_camera->WorldToScreenPoint(world);
            tapPoint_ = backend.ScreenToWindow({s.x, s.y});
            mouse_ = {tapPoint_.x, tapPoint_.y};
            io.MousePos = mouse_;
            backend.InjectPointer(tapPoint_, true);
            releaseTap_ = true;
            wait_ = 1;
            return true;
        }
        if (cmd == "frames") {
            wait_ = std::max(0, std::atoi(rest.c_str()));
            return true;
        }
        if (cmd == "state") {
            // The manager's state, and what the window's capacity field shows.
            if (m) {
                m->SettledFigures();
                nlohmann::ordered_json j = nlohmann::ordered_json::parse(LevelEditor::EditorStateJson(*m));
                j["capacityField"] = ui.CapacityText();
                std::cout << j.dump() << std::endl;
            }
            return false;
        }
        if (cmd == "shot") {
            shot = rest;
            return true;
        }
        if (cmd == "quit") {
            done_ = true;
            return true;
        }
        return Fail("unknown script command \"" + cmd + "\"");
    }

    bool Fail(const std::string& message) {
        std::cerr << "vialora-editor: " << message << "\n";
        exitCode_ = 1;
        done_ = true;
        return true;
    }

public:
    std::string shot;  // a capture asked for at the end of this frame

private:
    std::deque<std::string> lines_;
    ImVec2 mouse_{-1, -1};
    glm::vec2 tapPoint_{0.0f};
    int wait_ = 2;  // the first frames lay the controls out
    bool pressed_ = false, releaseTap_ = false, done_ = false;
    int exitCode_ = 0;
};

// Between bands above and below the board (a narrow window), the camera takes in the board's
// height as well as its width, and moves so the bottles, lifted or not, and their numbers stand in
// the middle band.
void KeepBoardInBand(LevelEditor::LevelEditorManager& m, const EditorUi& ui, float windowHeight) {
    const float band = ui.BandBottom() - ui.BandTop();
    if (!m._camera || windowHeight <= 0 || band <= 0 || band >= windowHeight) return;
    constexpr float kBoardBottom = -1.7f, kBoardTop = 3.4f;  // world units, labels and lift included
    m.FitCamera();
    const float size =
        std::max(m._camera->orthographicSize(), (kBoardTop - kBoardBottom) * windowHeight / (2.0f * band));
    m._camera->SetOrthographicSize(size);
    const float below = (ui.BandTop() + ui.BandBottom()) * 0.5f - windowHeight * 0.5f;
    Engine::Transform& t = m._camera->transform();
    glm::vec3 p = t.Position();
    p.y = (kBoardTop + kBoardBottom) * 0.5f + below * 2.0f * size / windowHeight;
    t.SetPosition(p);
}

int Run(const Options& o) {
    Engine::WindowOptions w;
    w.width = o.width;
    w.height = o.height;
    w.title = "Vialora level editor";
    w.audio = false;
    w.vsync = o.script.empty();
    w.font = VIALORA_FONT_FILE;
    w.maxAspect = Engine::kEditorMaxAspect;  // the board in a phone's strip, the editor's panels beside it
    Engine::GlesBackend backend(w);
    if (!backend.Ok()) return 1;
    GLFWwindow* window = glfwGetCurrentContext();

    std::unique_ptr<Script> script;
    if (!o.script.empty()) {
        std::ifstream in(o.script);
        if (!in) {
            std::cerr << "vialora-editor: the script " << o.script << " cannot be read\n";
            return 2;
        }
        std::deque<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        script = std::make_unique<Script>(std::move(lines));
        Engine::Runtime::Get().SetRealtimeClock(nullptr);
    }

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 6;
    style.FrameRounding = 4;
    style.WindowPadding = {14, 14};
    style.ItemSpacing = {8, 8};
    // DejaVu with the Vietnamese range: every message of the editor is written in it.
    if (!io.Fonts->AddFontFromFileTTF(fs::path(VIALORA_FONT_FILE).string().c_str(), 17.0f, nullptr,
                                      io.Fonts->GetGlyphRangesVietnamese()))
        Engine::Debug::LogError(std::string("The font ") + VIALORA_FONT_FILE + " cannot be loaded");
    ImGui_ImplGlfw_InitForOpenGL(window, true);
    ImGui_ImplOpenGL3_Init("#version 300 es");

    const fs::path assets = o.assets.empty() ? fs::path(VIALORA_ASSETS_DIR) : o.assets;
    const fs::path data = o.data.empty() ? Desktop::DefaultDataFolder() : o.data;
    std::error_code ec;
    fs::create_directories(data / "LevelCreated", ec);
    auto& rt = Engine::Runtime::Get();
    // Starting on a data folder, up to the start-up scene: the editor's own folder, or the scratch
    // folder the Play control opens the game on (LevelPlay).
    auto launch = [&](const fs::path& folder) {
        Engine::PreferencesStore::Instance().Open(folder);
        if (!Engine::ResourceStore::Instance().SetRoot(assets))
            Engine::Debug::LogError("The assets folder " + assets.string() + " cannot be read");
        Engine::Application::SetPersistentDataPath(folder);
        Engine::Application::SetDataPath(assets);
        Engine::UiSystem::Install();
        LevelEditor::LevelEditorManager::PointerOverUi = [] {
            return ImGui::GetIO().WantCaptureMouse || Engine::EventSystem::IsPointerOverGameObject();
        };
        RegisterGameScenes();
        LevelEditor::RegisterLevelEditorScene();
        rt.LoadSceneNow(kStartupScene);
        rt.Step(1.0f / 60.0f);
    };
    launch(data);
    rt.LoadScene(LevelEditor::kLevelEditorScene);
    rt.Step(1.0f / 60.0f);
    LevelEditor::LevelPlay::EditorData = data;
    LevelEditor::LevelPlay::Relaunch = [&](const fs::path& folder) {
        // As quitting would: the store is saved and every cache of it forgotten.
        rt.Quit();
        Engine::ResetProcessState();
        Engine::PreferencesStore::Instance().Close();
        launch(folder);
        if (LevelEditor::LevelEditorManager* m = LevelEditor::ActiveLevelEditor()) m->FitCamera();
    };

    // A resized window shows the whole board again.
    backend.onResize = [] {
        if (LevelEditor::LevelEditorManager* m = LevelEditor::ActiveLevelEditor()) m->FitCamera();
    };
    EditorUi ui;
    auto last = std::chrono::steady_clock::now();
    int exitCode = 0;
    while (!backend.ShouldClose()) {
        backend.PollEvents();
        // Between frames: the Play control's switch to the game and back.
        LevelEditor::LevelPlay::Poll();
        LevelEditor::LevelEditorManager* m = LevelEditor::ActiveLevelEditor();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        if (script) {
            script->Feed(ui, backend, m);
            if (script->Done()) break;
        }
        ImGui::NewFrame();
        const Engine::Viewport vp = backend.GameViewport();
        const float scale = io.DisplayFramebufferScale.x > 0 ? 1.0f / io.DisplayFramebufferScale.x : 1.0f;
        const float boardLeft = static_cast<float>(vp.x) * scale;
        if (m) {
            auto toWindow = [&](glm::vec3 world) {
                const glm::vec3 p = m->_camera ? m->_camera->WorldToScreenPoint(world) : glm::vec3(0.0f);
                const glm::vec2 w = backend.ScreenToWindow({p.x, p.y});
                return ImVec2{w.x, w.y};
            };
            ui.Draw(*m, boardLeft, static_cast<float>(vp.x + vp.width) * scale, toWindow);
            KeepBoardInBand(*m, ui, io.DisplaySize.y);
        } else if (LevelEditor::LevelPlay::Active()) {
            ui.DrawPlaying(boardLeft);
        }
        ImGui::Render();

        const auto now = std::chrono::steady_clock::now();
        const float dt = script ? 1.0f / 60.0f : std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
        last = now;
        rt.Step(dt);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        if (script && !script->shot.empty()) {
            if (!backend.CaptureTo(script->shot)) exitCode = 1;
            script->shot.clear();
        }
        backend.Present();
        if (!script) backend.WaitForNextFrame();
    }
    if (script) exitCode = std::max(exitCode, script->ExitCode());
    // Closed while a level was played: the designer's store was saved when the game opened.
    LevelEditor::LevelPlay::Relaunch = nullptr;
    LevelEditor::LevelPlay::Forget();
    rt.Quit();
    rt.Reset();
    Engine::PreferencesStore::Instance().Close();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    return exitCode;
}

}  // namespace
}  // namespace Vialora::EditorApp

int main(int argc, char** argv) {
    std::string error;
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << Vialora::EditorApp::kUsage;
        return 0;
    }
    auto options = Vialora::EditorApp::Parse(args, &error);
    if (!options) {
        std::cerr << "vialora-editor: " << error << "\n" << Vialora::EditorApp::kUsage;
        // 2 marks a command line or script that cannot be read, 1 a failure while running.
        return 2;
    }
    return Vialora::EditorApp::Run(*options);
}
