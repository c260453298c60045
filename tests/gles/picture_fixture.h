#pragma once
// The window backend's pictures for the tests that read them back: one reader of the PNGs it writes,
// and the game driven in-process (the scripted driver) while the window backend draws it.
//
//   class SkinsPicture : public PictureTest {
//       void SetUp() override { Open("VIALORA_SKINS_PICTURES", "vialora-skins", options, "btnYes"); }
//   };
//   const Picture menu = Shoot("menu");   // this frame, as the window drew it
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_driver.h"
#include "platform/backend/gles/gles_backend.h"

namespace Vialora::Testing {

// RGB rows as the file holds them, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    // A pixel counted from the top left, as the file holds it.
    glm::ivec3 At(int x, int y) const {
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // A pixel by GL coordinates (origin lower left), as the layout places things.
    glm::ivec3 AtGl(int x, int y) const { return At(x, height - 1 - y); }
    // The pixel nearest a point counted from the top left, the edge's pixel for a point beyond it.
    glm::vec3 Near(glm::vec2 p) const {
        const int x = std::clamp(static_cast<int>(std::lround(p.x)), 0, width - 1);
        const int y = std::clamp(static_cast<int>(std::lround(p.y)), 0, height - 1);
        return At(x, y);
    }
};

// An empty picture when the file cannot be read.
inline Picture LoadPicture(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
    if (!data) return Picture{};
    p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
    stbi_image_free(data);
    return p;
}

// A fresh folder under the temporary directory for a test's files, removed once the test passed
// (kept, to look at, when it failed).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix) {
        std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (mkdtemp(tmpl.data())) path_ = tmpl;
        EXPECT_FALSE(path_.empty()) << "no temporary folder for " << prefix;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty() && !::testing::Test::HasFailure()) std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// The game program run with `args` (shell words, quoted by the caller), its output into `log`.
struct GameRun {
    std::string command;
    int status = -1;  // the exit status, or -1 when it did not exit
    std::string output;
};
inline GameRun RunGame(const std::string& args, const std::filesystem::path& log) {
    GameRun run;
    run.command = "'" + std::string(VIALORA_GAME_PROGRAM) + "' " + args;
    const int rc = std::system((run.command + " > '" + log.string() + "' 2>&1").c_str());
    if (WIFEXITED(rc)) run.status = WEXITSTATUS(rc);
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

class PictureTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 1080, kHeight = 1920;

    // The pictures go to the folder $keepVariable names (and stay), else to a temporary folder that
    // is removed when the test passed. The first run's consent question is answered with `consent`.
    void Open(const char* keepVariable, const char* prefix, Sim::Options options, const char* consent) {
        const char* keep = std::getenv(keepVariable);
        if (keep && *keep) {
            dir_ = keep;
            std::filesystem::create_directories(dir_);
        } else {
            scratch_ = std::make_unique<ScratchFolder>(prefix);
            ASSERT_FALSE(scratch_->path().empty());
            dir_ = scratch_->path();
        }
        options.assets = VIALORA_ASSETS_DIR;
        options.screenWidth = kWidth;
        options.screenHeight = kHeight;
        sim_ = std::make_unique<Sim::SimDriver>(options);
        std::ostringstream out;
        std::string error;
        sim_->Execute(std::string("button ") + consent, out, &error);
    }
    // The window comes after whatever the test lets the game do first without drawing.
    void OpenWindow() {
        Engine::WindowOptions w;
        w.width = kWidth;
        w.height = kHeight;
        w.visible = false;
        w.vsync = false;
        w.audio = false;
        // The game's own faces, so the pictures read as the game does.
        w.font = std::string(VIALORA_ASSETS_DIR) + "/Fonts/text.ttf";
        w.displayFont = std::string(VIALORA_ASSETS_DIR) + "/Fonts/display.ttf";
        window_ = std::make_unique<Engine::GlesBackend>(w);
        ASSERT_TRUE(window_->Ok());
    }
    void TearDown() override {
        window_.reset();
        sim_.reset();
        scratch_.reset();
    }
    // What the window drew last, as `name`.png in the folder.
    Picture Shoot(const std::string& name) {
        const std::filesystem::path file = dir_ / (name + ".png");
        EXPECT_TRUE(window_->CaptureTo(file));
        return LoadPicture(file);
    }

    std::filesystem::path dir_;
    std::unique_ptr<ScratchFolder> scratch_;  // dir_, unless the pictures are to stay
    std::unique_ptr<Sim::SimDriver> sim_;
    std::unique_ptr<Engine::GlesBackend> window_;
};

}  // namespace Vialora::Testing
