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
    const ScratchFolder dir("vialora-script");
    ASSERT_FALSE(dir.path().empty());
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "preferences.json") << R"({"ConsentActive": 1})";
    const fs::path before = dir / "before.png", after = dir / "after.png";
    std::ofstream(dir / "pour.txt") << "play Undefined 3\nshot " << before.string()
                                    << "\ntap 0\ntap 2\nsettle\nstate\nshot " << after.string() << "\nbogus\n";
    const GameRun run = RunGame(
        "--screen 360x640 --data '" + (dir / "data").string() + "' --script '" + (dir / "pour.txt").string() + "'",
        dir / "out.log");
    EXPECT_EQ(run.status, 2) << run.output;  // the last line is no command
    EXPECT_NE(run.output.find("unknown command 'bogus'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("\"moves\":1"), std::string::npos) << run.output;

    const Picture a = LoadPicture(before), b = LoadPicture(after);
    ASSERT_EQ(a.width, 360) << run.output;
    ASSERT_EQ(a.height, 640);
    ASSERT_EQ(b.width, 360);
    // The pour moved liquid between the two pictures: the board's band changed.
    int changed = 0;
    for (int y = 200; y < 450; ++y)
        for (int x = 0; x < a.width; ++x) changed += a.At(x, y) != b.At(x, y);
    EXPECT_GT(changed, 200);
}

}  // namespace
}  // namespace Vialora::Testing
