// vialora --script: the scripted driver's commands with the window drawing every frame. The taps
// reach the board through the window's input, `shot` writes the frame just drawn, the printing
// commands print, and a malformed line ends the run with status 2.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/gles/picture_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

TEST(ScriptRun, TheWindowDrawsWhatTheScriptDoes) {
    std::string tmpl = (fs::temp_directory_path() / "vialora-script-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "preferences.json") << R"({"ConsentActive": 1})";
    const fs::path before = dir / "before.png", after = dir / "after.png";
    std::ofstream(dir / "pour.txt") << "play Undefined 3\nshot " << before.string()
                                    << "\ntap 0\ntap 2\nsettle\nstate\nshot " << after.string() << "\nbogus\n";
    const std::string cmd = "'" + std::string(VIALORA_GAME_PROGRAM) + "' --screen 360x640 --data '" +
                            (dir / "data").string() + "' --script '" + (dir / "pour.txt").string() + "' > '" +
                            (dir / "out.log").string() + "' 2>&1";
    const int rc = std::system(cmd.c_str());
    std::stringstream out;
    out << std::ifstream(dir / "out.log").rdbuf();
    ASSERT_TRUE(WIFEXITED(rc)) << out.str();
    EXPECT_EQ(WEXITSTATUS(rc), 2) << out.str();  // the last line is no command
    EXPECT_NE(out.str().find("unknown command 'bogus'"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("\"moves\":1"), std::string::npos) << out.str();

    const Picture a = LoadPicture(before), b = LoadPicture(after);
    ASSERT_EQ(a.width, 360) << out.str();
    ASSERT_EQ(a.height, 640);
    ASSERT_EQ(b.width, 360);
    // The pour moved liquid between the two pictures: the board's band changed.
    int changed = 0;
    for (int y = 200; y < 450; ++y)
        for (int x = 0; x < a.width; ++x) changed += a.At(x, y) != b.At(x, y);
    EXPECT_GT(changed, 200);
    std::error_code ec;
    if (!::testing::Test::HasFailure()) fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace Vialora::Testing
