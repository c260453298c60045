// The level editor as a designer uses it: the real vialora-editor in a window (under Xvfb), its
// Dear ImGui controls pressed through ImGui's own input and the bottles through the window's
// pointer. Open, add three bottles, pick colours, save, load back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/atomic_file.h"

#ifndef VIALORA_EDITOR_PROGRAM
// Without a path from the build, the shell looks this name up on PATH.
#define VIALORA_EDITOR_PROGRAM "vialora-editor"
#endif

namespace {

namespace fs = std::filesystem;

// What one finished run left behind. An exit of -1 means the editor did not end normally.
struct EditorRun {
    int exit = -1;
    std::vector<nlohmann::json> states;  // one per "state" line of the script
    std::string err;
};

// Writes the script, runs the editor on it to the end and gathers what it printed. The data folder
// lies inside dir, so saved levels stay within the test's own files. Output lines that do not
// start with a brace are skipped, and the rest are parsed as states in script order.
EditorRun RunEditor(const fs::path& dir, const std::string& script) {
    EXPECT_TRUE(Engine::WriteFileAtomically(dir / "script.txt", script));
    const std::string command = std::string("'") + VIALORA_EDITOR_PROGRAM + "' --data '" + (dir / "data").string() +
                                "' --script '" + (dir / "script.txt").string() + "' >'" + (dir / "out.txt").string() +
                                "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(command.c_str());
    EditorRun r;
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = Engine::ReadWholeFile(dir / "err.txt").value_or("");
    std::istringstream out(Engine::ReadWholeFile(dir / "out.txt").value_or(""));
    for (std::string line; std::getline(out, line);)
        if (!line.empty() && line.front() == '{') r.states.push_back(nlohmann::json::parse(line));
    return r;
}

// A folder of its own for one test, emptied first.
fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("vialora-editor-test-" + name + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Three bottles added, the first two filled 1,1,3,3 and 3,3,1,1 and the second put down again.
const std::string kTwoFilledBottles = R"(click Add bottle
click Add bottle
click Add bottle
tap 0
click colour 1
click colour 1
click colour 3
click colour 3
tap 1
click colour 3
click colour 3
click colour 1
click colour 1
tap 1
)";

// The colour ids of every bottle in a state line, bottom first.
nlohmann::json Values(const nlohmann::json& state) {
    nlohmann::json v = nlohmann::json::array();
    for (const auto& b : state["bottles"]) v.push_back(b["values"]);
    return v;
}

// Width and height of a PNG, from its header.
std::pair<int, int> PngSize(const fs::path& file) {
    const std::string bytes = Engine::ReadWholeFile(file).value_or("");
    // The signature takes 8 bytes and the first chunk's length and type 8 more, so width starts at
    // 16 and height at 20, ending at byte 24. A missing file reads as empty and gives 0 by 0.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t at) {
        int v = 0;
        // PNG numbers are big-endian: the bytes 0, 0, 3, 32 give 3 * 256 + 32 = 800. The cast
        // keeps bytes above 127 from counting as negative where char is signed.
        for (size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

TEST(EditorDesktop, AddThreeBottlesPickColoursSaveAndLoadBack) {
    const fs::path dir = FreshFolder("");
    const EditorRun r = RunEditor(dir, kTwoFilledBottles + R"(state
click Save level
type 12
click infor OK
shot )" + (dir / "saved.png").string() +
                                           R"(
state
click notification OK
click Reset
state
click Load level
type 12
click infor OK
frames 20
state
)");
    ASSERT_EQ(r.exit, 0) << r.err;
    ASSERT_EQ(r.states.size(), 4u);
    const auto expected = nlohmann::json::parse("[[1,1,3,3],[3,3,1,1],[]]");
    EXPECT_EQ(Values(r.states[0]), expected);
    EXPECT_TRUE(r.states[0]["selected"].is_null()) << "the second tap on bottle 1 put it down";
    EXPECT_EQ(r.states[1]["popup"]["text"], "Đã lưu level 12 thành công!");
    EXPECT_TRUE(r.states[2]["bottles"].empty());
    EXPECT_EQ(Values(r.states[3]), expected);
    EXPECT_TRUE(r.states[3]["popup"].is_null());

    const auto file = Engine::ReadWholeFile(dir / "data" / "LevelCreated" / "lv12.json");
    ASSERT_TRUE(file);
    const auto level = nlohmann::ordered_json::parse(*file);
    EXPECT_EQ(
        level.dump(),
        R"({"no":12,"maxWaterInTube":4,"best":3,"map":[{"values":[1,1,3,3]},{"values":[3,3,1,1]},{"values":[]}]})");
    EXPECT_EQ(PngSize(dir / "saved.png"), std::make_pair(1280, 800));
    fs::remove_all(dir);
}

TEST(EditorDesktop, TheCapacityFieldShowsTheCapacityInUse) {
    const fs::path dir = FreshFolder("cap-");
    // "-" makes the field's "4" a text that is no capacity or one below the smallest: either way
    // the bottles keep 4, and so must the field.
    const EditorRun r = RunEditor(dir, "click Add bottle\nclick capacity\ntype -\nenter\nframes 3\nstate\n");
    ASSERT_EQ(r.exit, 0) << r.err;
    ASSERT_EQ(r.states.size(), 1u);
    EXPECT_EQ(r.states[0]["totalWater"], 4);
    EXPECT_EQ(r.states[0]["capacityField"], "4");
    fs::remove_all(dir);
}

TEST(EditorDesktop, SolveReplaysTheSolutionAndPlayOpensTheGameAndComesBack) {
    const fs::path dir = FreshFolder("play-");
    const EditorRun r = RunEditor(dir, kTwoFilledBottles + R"(state
click btnSolve
frames 60
state
frames 300
state
click btnPlayLevel
frames 20
click btnBackToEditor
frames 20
state
)");
    ASSERT_EQ(r.exit, 0) << r.err;
    ASSERT_EQ(r.states.size(), 4u);
    EXPECT_EQ(r.states[0]["solver"]["solvable"], true);
    EXPECT_EQ(r.states[0]["solver"]["best"], 3);
    EXPECT_EQ(r.states[1]["replay"]["of"], 3) << "the solution is being played";
    EXPECT_TRUE(r.states[2]["replay"].is_null());
    EXPECT_EQ(Values(r.states[2]), Values(r.states[0])) << "the level is put back after the replay";
    // Played in the game and back: the same board, and nothing written to the designer's folder.
    EXPECT_EQ(Values(r.states[3]), Values(r.states[0]));
    EXPECT_FALSE(fs::exists(dir / "data" / "preferences.json") &&
                 Engine::ReadWholeFile(dir / "data" / "preferences.json")->find("Level_Complete") != std::string::npos);
    fs::remove_all(dir);
}

TEST(EditorDesktop, AScriptThatNamesNoControlFails) {
    const fs::path dir = FreshFolder("bad-");
    const EditorRun r = RunEditor(dir, "click Add bottles\n");
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("no control named \"Add bottles\""), std::string::npos) << r.err;
    fs::remove_all(dir);
}

}  // namespace
