// vialora-tools convert and check-levels, run as the program the designers run: one table of
// level sheets and shipped-level folders, with what each must print, write and exit with.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/sim_driver.h"
#include "platform/atomic_file.h"

#ifndef VIALORA_TOOLS_PROGRAM
// Used when the build defines no path. The name has no slash in it, so the shell looks it up on
// PATH.
#define VIALORA_TOOLS_PROGRAM "vialora-tools"
#endif

namespace {

namespace fs = std::filesystem;

// One run of the tool and what it must do. The cases name their fields, which must follow the
// order declared here; a field left out keeps its default, and several defaults are expectations
// in themselves: exit code 0, no files written and nothing on stderr.
struct ToolCase {
    std::string name{};
    std::string command{};  // "convert" (of the sheet below) or "check-levels" (of the folder below)
    std::string sheet{};
    // check-levels: levels 1..totalLevel and level{g}/lv1..groups[g-1], each a clean level unless
    // listed here with other content ("" leaves the file out).
    int totalLevel = 0;
    // The entry at index g-1 is the number of levels in folder level{g}, so {2, 5, 2, 2} gives
    // level2 five files.
    std::vector<int> groups{2, 2, 2, 2};
    std::string index{};  // levels_index.json as written, instead of the counts above; "none": no file
    // Paths under the assets folder without ".json", such as "Levels/lv3", with the text to put
    // there.
    std::map<std::string, std::string> levels{};
    int exit = 0;
    // The number of files is checked as well, so leaving this empty claims that the run writes no
    // level at all.
    std::map<std::string, std::string> written{};  // convert: "lv12" -> its "map" as JSON
    std::optional<std::string> out{};              // the whole stdout, when given
    std::vector<std::string> outHas{};
    // A part of stderr that must appear. Left empty, it demands that stderr is empty too.
    std::string errHas{};
};

// Colour 1 has 4 units, one full bottle at capacity 4. The same text serves for any level number,
// so "no" stays 1 even in lv2, and the check is expected to accept that.
const std::string kClean = R"({"no":1,"maxWaterInTube":4,"map":[{"values":[1,1,1,1]},{"values":[]}]})";
// Colour 1 has 3 units here, which is no multiple of 4, so this level is a finding.
const std::string kThreeOfFour = R"({"no":1,"maxWaterInTube":4,"map":[{"values":[1,1,1]},{"values":[]}]})";

// Built on the first call, which comes from a running test, so the two level texts above already
// exist by then. The lambdas that make the long sheets run once, while the table is built.
const std::vector<ToolCase>& Cases() {
    static const std::vector<ToolCase> cases = {
        {.name = "the example line",
         .command = "convert",
         .sheet = "12;any text;1/2/1/2,2/1/2/1,#,#;4\n",
         .written = {{"lv12", "[{\"values\":[1,2,1,2]},{\"values\":[2,1,2,1]},{\"values\":[]},{\"values\":[]}]"}},
         .out = "12\nDone!!!!\n"},
        {.name = "a bottle keeps its first capacity ids",
         .command = "convert",
         .sheet = "5;;1/2/3/4/5/6, 7 / 7 ;4",
         .written = {{"lv5", "[{\"values\":[1,2,3,4]},{\"values\":[7,7]}]"}}},
        {.name = "blank lines, Windows line ends and a byte-order mark",
         .command = "convert",
         .sheet = "\xEF\xBB\xBF"
                  "1;;1/1/1/1;4\r\n   \r\n\r\n\t\r\n2;;#;4 \r\n",
         .written = {{"lv1", "[{\"values\":[1,1,1,1]}]"}, {"lv2", "[{\"values\":[]}]"}},
         .out = "1\n2\nDone!!!!\n"},
        {.name = "empty bottles are empty columns",
         .command = "convert",
         .sheet = "3;;#,#;4",
         .written = {{"lv3", "[{\"values\":[]},{\"values\":[]}]"}}},
        {.name = "a level given twice lists the file it replaced",
         .command = "convert",
         .sheet = "7;;1;4\n7;;2;4\n",
         .written = {{"lv7", "[{\"values\":[2]}]"}},
         .outHas = {"Replaced ", "/level2/lv7.json"}},
        {.name = "too few fields stop the run, files already written stay",
         .command = "convert",
         .sheet = "1;;1;4\n2;;1/1\n3;;1;4\n",
         .exit = 1,
         .written = {{"lv1", "[{\"values\":[1]}]"}},
         .out = "1\n2\n",
         .errHas = "level2 line 2: it has 3 field(s)"},
        {.name = "a line without fields is logged whole, then refused",
         .command = "convert",
         .sheet = "just a note\n",
         .exit = 1,
         .out = "just a note\n",
         .errHas = "level2 line 1: it has 1 field(s)"},
        {.name = "spaces around # are refused",
         .command = "convert",
         .sheet = "1;;1, #;4",
         .exit = 1,
         .errHas = "has spaces around \"#\""},
        {.name = "a capacity of 0 is refused",
         .command = "convert",
         .sheet = "1;;1;0",
         .exit = 1,
         .errHas = "line 1: the bottle capacity 0 is not above 0"},
        {.name = "a negative capacity is refused",
         .command = "convert",
         .sheet = "\n1;;1; -2",
         .exit = 1,
         .errHas = "line 2: the bottle capacity -2"},
        {.name = "colour ids outside the palette are refused",
         .command = "convert",
         .sheet = "1;;1/11;4",
         .exit = 1,
         .errHas = "the colour id 11 is outside 0..10"},
        {.name = "numbers that overflow are refused",
         .command = "convert",
         .sheet = "99999999999;;1;4",
         .exit = 1,
         .errHas = "is not a whole number"},
        {.name = "a colour id that is not a number is refused",
         .command = "convert",
         .sheet = "1;;1//2;4",
         .exit = 1,
         .errHas = "the colour id \"\" is not a whole number"},
        {.name = "clean levels give an empty summary",
         .command = "check-levels",
         .totalLevel = 2,
         .out = "normal level\nchallenge level 1\nchallenge level 2\nchallenge level 3\nchallenge level 4\nLevels "
                "error: \n"},
        {.name = "normal and daily levels in error",
         .command = "check-levels",
         .totalLevel = 17,
         .groups = {2, 5, 2, 2},
         .levels = {{"Levels/lv3", kThreeOfFour}, {"Levels/lv17", kThreeOfFour}, {"level2/lv5", kThreeOfFour}},
         .exit = 1,
         .outHas = {"Levels error: 3; 17; [2,5]\n"},
         .errHas = "Level \"levels/lv3\": colour 1 has 3 units, not a multiple of the capacity 4\n"},
        {.name = "capacity 0 is checked against 4: 8 units pass, 6 fail",
         .command = "check-levels",
         .totalLevel = 2,
         .levels = {{"Levels/lv1", R"({"maxWaterInTube":0,"map":[{"values":[2,2,2,2]},{"values":[2,2,2,2]}]})"},
                    {"Levels/lv2", R"({"maxWaterInTube":0,"map":[{"values":[2,2,2,2]},{"values":[2,2]}]})"}},
         .exit = 1,
         .outHas = {"Levels error: 2; \n"},
         .errHas = "colour 2 has 6 units, not a multiple of the capacity 4"},
        {.name = "a file that is not a level is a finding",
         .command = "check-levels",
         .totalLevel = 2,
         .levels = {{"Levels/lv2", "{ not json"}},
         .exit = 1,
         .outHas = {"Levels error: 2; \n"},
         .errHas = "levels/lv2\" cannot be read"},
        {.name = "a missing level stops the run without a summary",
         .command = "check-levels",
         .totalLevel = 3,
         .levels = {{"Levels/lv2", ""}},
         .exit = 1,
         .out = "normal level\n",
         .errHas = "No level file at \"levels/lv2\""},
        // The game's own limits, in the game's own words, for both tools.
        {.name = "check-levels: a capacity the game refuses",
         .command = "check-levels",
         .totalLevel = 2,
         .levels = {{"Levels/lv2", R"({"maxWaterInTube":20,"map":[{"values":[1,1,1,1]},{"values":[]}]})"}},
         .exit = 1,
         .outHas = {"Levels error: 2; \n"},
         .errHas = "Level \"levels/lv2\": capacity 20 is above 16\n"},
        {.name = "check-levels: a colour id outside the palette",
         .command = "check-levels",
         .totalLevel = 1,
         .groups = {2, 2, 2, 2},
         .levels = {{"level3/lv2", R"({"maxWaterInTube":4,"map":[{"values":[99,99,99,99]}]})"}},
         .exit = 1,
         .outHas = {"Levels error: [3,2]"},
         .errHas = "Level \"level3/lv2\": colour id 99 in column 0 is outside 0..10\n"},
        {.name = "check-levels: a level with no map",
         .command = "check-levels",
         .totalLevel = 1,
         .levels = {{"Levels/lv1", R"({"no":1,"maxWaterInTube":4})"}},
         .exit = 1,
         .outHas = {"Levels error: 1; \n"},
         .errHas = "Level \"levels/lv1\": the level has no bottles\n"},
        {.name = "check-levels: a negative TotalLevel",
         .command = "check-levels",
         .index = R"({"TotalLevel":-3,"TotalChallenge":[2,2,2,2]})",
         .exit = 1,
         .out = "",
         .errHas = "levels_index.json is refused: \"TotalLevel\" must be an integer from 0 to 100000, not -3"},
        {.name = "check-levels: no levels_index.json",
         .command = "check-levels",
         .totalLevel = 300,
         .index = "none",
         .exit = 1,
         .out = "",
         .errHas = "has no levels_index.json, so the levels to check are unknown"},
        {.name = "convert: a capacity the game refuses",
         .command = "convert",
         .sheet = "1;;1/1;4\n2;;1;20\n",
         .exit = 1,
         .written = {{"lv1", "[{\"values\":[1,1]}]"}},
         .errHas = "level2 line 2: the bottle capacity 20 is above 16"},
        {.name = "convert: a capacity of a billion",
         .command = "convert",
         .sheet = "1;;1;1000000000",
         .exit = 1,
         .errHas = "line 1: the bottle capacity 1000000000 is above 16"},
        {.name = "convert: a line of 3,000 bottles",
         .command = "convert",
         .sheet =
             [] {
                 // Starts with one bottle and adds 2,999 more, for 3,000 in all.
                 std::string bottles = "#";
                 for (int i = 1; i < 3000; ++i) bottles += ",#";
                 return "1;;" + bottles + ";4";
             }(),
         .exit = 1,
         .errHas = "line 1: the level has 3000 bottles, more than the 64 a screen can show"},
        {.name = "convert: 1,000 ids at capacity 10,000",
         .command = "convert",
         .sheet =
             [] {
                 // The line breaks two limits, with 1,000 ids in one bottle and a capacity of
                 // 10,000; the error expected is the one about the capacity.
                 std::string ids = "1";
                 for (int i = 1; i < 1000; ++i) ids += "/1";
                 return "1;;" + ids + ";10000";
             }(),
         .exit = 1,
         .errHas = "line 1: the bottle capacity 10000 is above 16"},
        {.name = "convert: 64 bottles at capacity 16, the limits themselves, pass",
         .command = "convert",
         .sheet =
             [] {
                 // Makes 64 empty bottles. Dropping the first two characters, "#,", leaves 63 to
                 // follow the full bottle of 16 units, so the line has exactly 64 bottles at
                 // capacity 16.
                 std::string bottles = "#";
                 for (int i = 1; i < 64; ++i) bottles += ",#";
                 return "9;;1/1/1/1/1/1/1/1/1/1/1/1/1/1/1/1," + bottles.substr(2) + ";16";
             }(),
         .written = {{"lv9",
                      [] {
                          // The same level as JSON: one full bottle, then 63 empty ones.
                          std::string map = "[{\"values\":[1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]}";
                          for (int i = 1; i < 64; ++i) map += ",{\"values\":[]}";
                          return map + "]";
                      }()}}},
    };
    return cases;
}

// What a finished run left behind. The exit code stays -1 when the program did not end by exiting.
struct Result {
    int exit = -1;
    std::string out, err;
};

// Runs the tool through the shell with both output streams sent to files in dir, which must exist
// beforehand. The args go into the command line as they are, so the caller puts quotes around its
// paths. The next run in the same folder overwrites both files.
Result RunTool(const std::string& args, const fs::path& dir) {
    const fs::path out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string command =
        std::string("'") + VIALORA_TOOLS_PROGRAM + "' " + args + " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    Result r;
    // std::system returns a wait status, not an exit code, and WEXITSTATUS means something only
    // after a normal exit. A shell that cannot find the program exits with 127, which then shows
    // up as a wrong exit code.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // A file that cannot be read counts as empty output.
    r.out = Engine::ReadWholeFile(out).value_or("");
    r.err = Engine::ReadWholeFile(err).value_or("");
    return r;
}

// Takes each case through the same steps: empty the folder, write the input, run the tool, then
// compare the exit code, both streams and the files on disk. A failed EXPECT lets the remaining
// cases run, while a failed ASSERT ends the whole test.
TEST(AuthoringTools, ConvertAndCheckLevels) {
    const fs::path root = fs::temp_directory_path() / ("vialora-tools-test-" + std::to_string(::getpid()));
    for (const ToolCase& c : Cases()) {
        // Adds the case's name to any failure below, since all cases share the same lines.
        SCOPED_TRACE(c.name);
        // Files from the case before would otherwise be counted as written by this one.
        fs::remove_all(root);
        fs::create_directories(root);
        std::string args;
        if (c.command == "convert") {
            ASSERT_TRUE(Engine::WriteFileAtomically(root / "level2.txt", c.sheet));
            // Neither "out" nor "new" exists yet, so the converter has to create the whole path.
            args = "convert '" + (root / "level2.txt").string() + "' --out '" + (root / "out" / "new").string() + "'";
        } else {
            const fs::path assets = root / "assets";
            // Gathers the files by path before writing them, so that a case can replace or remove
            // a clean level simply by assigning to its path.
            std::map<std::string, std::string> files;
            for (int i = 1; i <= c.totalLevel; ++i) files["Levels/lv" + std::to_string(i)] = kClean;
            for (size_t g = 1; g <= c.groups.size(); ++g)
                for (int j = 1; j <= c.groups[g - 1]; ++j)
                    files["level" + std::to_string(g) + "/lv" + std::to_string(j)] = kClean;
            // Must come after the clean levels are filled in, or they would overwrite the case's
            // own content. Empty text takes the place of the clean level and is then skipped when
            // writing.
            for (const auto& [path, text] : c.levels) files[path] = text;
            for (const auto& [path, text] : files)
                if (!text.empty()) {
                    ASSERT_TRUE(Engine::WriteFileAtomically(assets / (path + ".json"), text));
                }
            // Built from the counts and not from the files on disk. With a total of 3 and lv2 left
            // out, the index still promises lv2, which is how the missing-level case comes about.
            const nlohmann::json index = {{"TotalLevel", c.totalLevel}, {"TotalChallenge", c.groups}};
            if (c.index != "none") {
                // A case's own index text is written unchanged, so it can hold values that the
                // counts could not sensibly give, such as a TotalLevel of -3.
                ASSERT_TRUE(Engine::WriteFileAtomically(assets / "levels_index.json",
                                                        c.index.empty() ? index.dump() : c.index));
            }
            args = "check-levels --assets '" + assets.string() + "'";
        }
        const Result r = RunTool(args, root);
        // Prints stderr on a mismatch, as that is where the tool gives its reason.
        EXPECT_EQ(r.exit, c.exit) << r.err;
        if (c.out) {
            EXPECT_EQ(r.out, *c.out);
        }
        for (const std::string& s : c.outHas) EXPECT_NE(r.out.find(s), std::string::npos) << s << " in\n" << r.out;
        if (!c.errHas.empty()) {
            EXPECT_NE(r.err.find(c.errHas), std::string::npos) << r.err;
        }
        // A case that expects no error must not print a warning either.
        if (c.errHas.empty()) {
            EXPECT_EQ(r.err, "");
        }
        // "Done!!!!" marks a conversion that reached its end, so a failed run must not print it,
        // even when it had already listed some levels.
        if (c.exit != 0) {
            EXPECT_EQ(r.out.find("Done!!!!"), std::string::npos);
        }
        // A check-levels run has no such folder; its count stays 0, which matches its empty list
        // of written files.
        const fs::path folder = root / "out" / "new" / "level2";
        size_t files = 0;
        // Iterating over a folder that does not exist would throw, and a refused sheet may leave
        // none.
        if (fs::exists(folder))
            for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder)) ++files;
        EXPECT_EQ(files, c.written.size());
        for (const auto& [name, map] : c.written) {
            const auto text = Engine::ReadWholeFile(folder / (name + ".json"));
            ASSERT_TRUE(text) << name;
            // Keeps the keys in the order of the file. The plain json type sorts them, which would
            // put "map" first and make the next check fail for a correct file.
            const auto j = nlohmann::ordered_json::parse(*text);
            EXPECT_EQ(j.begin().key(), "no");
            // Skips the "lv" of the name, so "lv12" must hold the number 12.
            EXPECT_EQ(j["no"].get<int>(), std::stoi(name.substr(2)));
            // Dumping gives compact text, so the file's own spacing and line breaks make no
            // difference here.
            EXPECT_EQ(j["map"].dump(), map) << name;
        }
    }
    fs::remove_all(root);
}

// A save killed between writing its temporary file and renaming it leaves ".lvN.json.tmp-PID-N"
// behind. The editor sweeps its level folder when it opens and the converter its output folder
// when it starts: the leftovers of writers that are gone go, and nothing else does (a live
// writer's file, a file of the designer's own that merely looks alike, the levels themselves).
TEST(AuthoringTools, LeftoversOfKilledSavesAreSweptAndNothingElse) {
    // Gets a process id that belonged to a real process and is now free. The child exits at once,
    // and waiting for it matters: until it is reaped, its id still counts as existing and the
    // writer would seem alive.
    const pid_t child = ::fork();
    // Leaves without the exit handlers or buffered output inherited from the test program, which
    // the parent still has to run and write.
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const fs::path root = fs::temp_directory_path() / ("vialora-sweep-test-" + std::to_string(::getpid()));
    // A program that sweeps, and the folder where it should do so. Calling run goes through one
    // whole start of that program.
    struct Case {
        const char* name;
        fs::path folder;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"the editor's level folder", root / "LevelCreated",
         [&] {
             // The data folder is root, so the editor's levels are in root/LevelCreated. The
             // driver is destroyed when the lambda returns, before the files are checked.
             Vialora::Sim::Options o;
             o.scene = "LevelEditor";
             o.data = root;
             Vialora::Sim::SimDriver sim(std::move(o));
             sim.Frames(2);
         }},
        {"the converter's output", root / "out" / "new" / "level2",
         [&] {
             // The sheet converts level 5, so lv5.json is written again in this case; the check
             // below asks only that it exists.
             ASSERT_TRUE(Engine::WriteFileAtomically(root / "level2.txt", "5;;1/1/1/1;4\n"));
             const Result r = RunTool(
                 "convert '" + (root / "level2.txt").string() + "' --out '" + (root / "out" / "new").string() + "'",
                 root);
             EXPECT_EQ(r.exit, 0) << r.err;
         }},
    };
    // Different levels and different final numbers, so the sweep cannot depend on one particular
    // name.
    const std::vector<std::string> gone = {".lv5.json.tmp-" + dead + "-1", ".lv12.json.tmp-" + dead + "-7"};
    // Apart from the live writer's file and the level itself, these names carry the dead id but
    // miss one part of the pattern: the leading dot and level name, a number at the end, or any
    // name before ".tmp".
    const std::vector<std::string> kept = {".lv6.json.tmp-1-1",  // pid 1 is alive
                                           "lv5.json", "notes.tmp-" + dead + "-1", ".lv7.json.tmp-" + dead + "-x",
                                           ".tmp-" + dead + "-1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        // Cut-off JSON, as a save killed halfway would leave. The files have to be in place before
        // the run, because the sweep happens at the start.
        for (const auto& name : gone) ASSERT_TRUE(Engine::WriteFileAtomically(c.folder / name, "{\"no\":5,"));
        for (const auto& name : kept) ASSERT_TRUE(Engine::WriteFileAtomically(c.folder / name, kClean));
        c.run();
        // Both lists are checked after the same run, so a sweep that does nothing fails here and
        // one that takes too much fails on the next line.
        for (const auto& name : gone) EXPECT_FALSE(fs::exists(c.folder / name)) << name;
        for (const auto& name : kept) EXPECT_TRUE(fs::exists(c.folder / name)) << name;
    }
    fs::remove_all(root);
}

}  // namespace
