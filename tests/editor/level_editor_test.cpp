// The level editor through vialora-sim's editor commands: files, panels, layout and the guard
// that keeps the board still while a unit is being poured.
#include <cmath>

#include "editor/level_editor_manager.h"
#include "editor_fixture.h"
#include "platform/application.h"
#include "platform/camera.h"
#include "platform/game_object.h"

namespace Vialora::Testing {
namespace {

using LevelEditor::kMessageLevelNumber;
using LevelEditor::kMessageSelectBottle;
using nlohmann::json;

// Covers the whole round trip: fill, validate, save, empty the board, load. Validation reports to
// the log, while the save reports in a popup.
TEST_F(EditorScenario, SavedLevelIsTheGameFormatAndLoadsBackAsItWas) {
    Do({"editor add", "editor add"});
    Fill(0, {1, 1, 3, 3});
    Fill(1, {3, 3, 1, 1});
    Do({"editor validate", "editor save 3"});
    EXPECT_TRUE(LogContains("Levels đã đủ màu ở các bình!"));
    EXPECT_EQ(PopupText(), "Đã lưu level 3 thành công!");
    // The comparison is byte for byte: ordered_json keeps the keys in the order written, with
    // four-space indents and a closing newline. Both bottles are full, so no pour is possible and
    // the expected text has no "best" key.
    const std::string expected = nlohmann::ordered_json::parse(
                                     R"({"no":3,"maxWaterInTube":4,"map":[{"values":[1,1,3,3]},{"values":[3,3,1,1]}]})")
                                     .dump(4) +
                                 "\n";
    EXPECT_EQ(FileText(3), expected);

    Do({"editor ok", "editor reset"});
    EXPECT_TRUE(State()["bottles"].empty());
    // The reset left the board empty, so this load runs without a confirmation and no popup is
    // left behind.
    Do({"editor load 3"});
    EXPECT_EQ(Values(), json::parse("[[1,1,3,3],[3,3,1,1]]"));
    EXPECT_EQ(PopupKind(), "");
}

TEST_F(EditorScenario, OverwritingAsksAndCancelKeepsTheNumberFieldOpen) {
    Do({"editor add"});
    Fill(0, {2, 2, 2, 2});
    // The first save finds no file and needs no confirmation; this "ok" dismisses the success
    // message. The clear empties bottle 0 but keeps it, so the next Fill starts from the bottom
    // with colour 4.
    Do({"editor save 5", "editor ok", "editor clear"});
    Fill(0, {4, 4, 4, 4});
    Do({"editor save 5"});
    EXPECT_EQ(PopupText(), "Đã tồn tại level. Chắc chắn muốn ghi đè?");
    Do({"editor cancel"});
    EXPECT_EQ(PopupKind(), "infor");
    EXPECT_EQ(LevelFormat::Parse(FileText(5)).map->at(0).values, (std::vector<int>{2, 2, 2, 2}))
        << "a cancelled save writes nothing";

    // The same number is asked about again, and here "ok" accepts the overwrite. The file goes
    // from 2,2,2,2 to 4,4,4,4.
    Do({"editor save 5", "editor ok"});
    EXPECT_EQ(PopupText(), "Đã lưu level 5 thành công!");
    EXPECT_EQ(LevelFormat::Parse(FileText(5)).map->at(0).values, (std::vector<int>{4, 4, 4, 4}));
    Do({"editor ok"});
    EXPECT_EQ(PopupKind(), "") << "the number field closes once saved";
}

TEST_F(EditorScenario, LevelNumbersThatAreNotAboveZeroAreRefusedAndMissingLevelsLeaveTheBoard) {
    Do({"editor add"});
    Fill(0, {6});
    // Besides zero and negatives, the list has text that begins like a number but does not end as
    // one ("1.5", "7x") and a value too large for a 32-bit int.
    for (const char* text : {"", "0", "-3", "abc", "1.5", "99999999999", "7x"}) {
        Do({std::string("editor save ") + text});
        EXPECT_EQ(PopupText(), kMessageLevelNumber) << "\"" << text << "\"";
        // Two panels are stacked: "ok" closes the refusal and uncovers the number field, then
        // "cancel" leaves that field before the next text is tried.
        Do({"editor ok"});
        EXPECT_EQ(PopupKind(), "infor") << "the number field stays open";
        Do({"editor cancel"});
    }
    // Not even the folder may exist, so a refused number must be caught before anything is created
    // on disk.
    EXPECT_FALSE(std::filesystem::exists(sim->DataFolder() / "LevelCreated"));

    // Loading over a board with bottles takes two commands: the first raises the warning, "ok"
    // accepts it, and the second looks for the file. Level 9 is missing, so the bottle holding 6
    // stays.
    Do({"editor load 9"});
    EXPECT_EQ(PopupKind(), "warning");
    Do({"editor ok", "editor load 9"});
    EXPECT_EQ(PopupText(), "Chưa tồn tại LEVEL 9.");
    EXPECT_EQ(Values(), json::parse("[[6]]"));
}

TEST_F(EditorScenario, LoadParsesFirstAndTrimsColumnsToTheCapacity) {
    Do({"editor add"});
    Fill(0, {5, 5});
    // The text breaks off inside the "map" array, so parsing fails after one complete column has
    // been read. Nothing of that column may reach the board.
    WriteLevelFile(4, "{ \"no\": 4, \"map\": [ {\"values\": [1,2,3,4,5,6]}, {} ");
    Do({"editor load 4"});
    EXPECT_EQ(PopupText(), "Sẽ bị mất hết số ống hiện tại. Chắc chắn load level mới?");
    Do({"editor cancel"});
    EXPECT_EQ(PopupKind(), "");
    Do({"editor load 4", "editor ok", "editor load 4"});
    EXPECT_EQ(PopupText().rfind("Không đọc được LEVEL 4", 0), 0u) << PopupText();
    EXPECT_EQ(Values(), json::parse("[[5,5]]")) << "a file that does not parse loses nothing";

    // The key "maxWaterInTube" is missing: 4, and six units keep their bottom four.
    WriteLevelFile(4, R"({"no": 4, "map": [{"values": [1,2,2,3,4,5]}, {}]})");
    // One load is enough here: the loss accepted before the failed attempt still counts. The
    // column without "values" becomes an empty bottle.
    Do({"editor ok", "editor load 4"});
    EXPECT_EQ(Values(), json::parse("[[1,2,2,3],[]]"));
    EXPECT_EQ(State()["totalWater"], 4);
    // Here the file names its capacity, so eight units are cut to the bottom six, and the capacity
    // field follows the file from 4 to 6.
    WriteLevelFile(8, R"({"no": 8, "maxWaterInTube": 6, "map": [{"values": [1,1,1,2,2,2,2,2]}]})");
    Do({"editor load 8", "editor ok", "editor load 8"});
    EXPECT_EQ(Values(), json::parse("[[1,1,1,2,2,2]]"));
    EXPECT_EQ(editor().numberWaterInTube, "6");
}

TEST_F(EditorScenario, SettleWaitsForTheShuffleTransferAndTheCommandsBehindIt) {
    Do({"editor add", "editor add"});
    Fill(0, {3, 3});
    // In the shuffle tool the first tap chooses the source and the second the target, which starts
    // the transfer of one unit.
    Do({"editor tool shuffle", "editor tap 0", "editor tap 1"});
    ASSERT_TRUE(State()["transfer"]);
    // The add is given in mid-transfer and must wait. settle has to outlast both the pour and the
    // queue: stopping at the landing could miss the third, empty bottle expected below.
    Do({"editor add", "settle"});
    EXPECT_FALSE(State()["transfer"]);
    EXPECT_EQ(editor().WaitingCommands(), 0u);
    EXPECT_EQ(Values(), json::parse("[[3],[3],[]]"));
}

TEST_F(EditorScenario, CapacityBelowFourIsFourAndTheFieldShowsTheCapacityInUse) {
    Do({"editor add", "editor capacity 2"});
    EXPECT_EQ(State()["totalWater"], 4);
    EXPECT_EQ(editor().numberWaterInTube, "4");
    // "six" is not a number and does no harm; the 6 after it is taken.
    Do({"editor capacity six", "editor capacity 6"});
    EXPECT_EQ(State()["totalWater"], 6);
    // Seven units are offered to a bottle of six, and the last one, colour 3, is dropped.
    Fill(0, {1, 1, 1, 2, 2, 2, 3});
    EXPECT_EQ(Values(), json::parse("[[1,1,1,2,2,2]]"));
    // Lowering the capacity cuts from the top: 1,1,1,2,2,2 keeps its bottom four.
    Do({"editor capacity 4"});
    EXPECT_EQ(Values(), json::parse("[[1,1,1,2]]"));
    for (const char* typed : {"abc", "", "-3", "  "}) {
        Do({std::string("editor capacity ") + typed});
        EXPECT_EQ(State()["totalWater"], 4);
        EXPECT_EQ(editor().numberWaterInTube, "4") << "typed \"" << typed << "\"";
    }
}

TEST_F(EditorScenario, CommandsThatNeedABottleSaySo) {
    Do({"editor color 3"});
    EXPECT_EQ(PopupText(), kMessageSelectBottle);
    Do({"editor ok", "editor remove"});
    EXPECT_EQ(PopupText(), kMessageSelectBottle);
    // One bottle is the minimum for a save, even an empty one; with none on the board the number 2
    // is not the complaint.
    Do({"editor ok", "editor save 2"});
    EXPECT_EQ(PopupText(), "Cần có TỐI THIỂU 01 chai.");
    Do({"editor ok", "editor load 2"});
    EXPECT_EQ(PopupText(), "Chưa tồn tại LEVEL 2.") << "an empty board loads without asking first";
}

TEST_F(EditorScenario, SixBottlesStandInOneRowAndTheSeventhMakesTwo) {
    const float d = editor()._minXDistanceBetweenHolders;
    for (int i = 0; i < 6; ++i) Do({"editor add"});
    auto s = State();
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(s["bottles"][i]["x"].get<float>(), -2.5f * d + static_cast<float>(i) * d, 1e-4f);
        EXPECT_FLOAT_EQ(s["bottles"][i]["y"].get<float>(), -1.0f);
    }
    // The orthographic size is half the view's height, so half the row's width is divided by the
    // aspect ratio: 6d * 0.5 * 1920 / 1080 is about 5.33d.
    EXPECT_NEAR(editor()._camera->orthographicSize(), 6 * d * 0.5f * 1920.0f / 1080.0f, 1e-4f);

    Do({"editor add"});
    s = State();
    // Half the gap between the rows. Four bottles are narrower than the minimum width of 5d, so 5d
    // counts: 5d / 0.5625 / 6 is about 1.48d above and below y = -1.
    const float v = std::max(4 * d, 5 * d) / (1080.0f / 1920.0f) / 6.0f;
    for (int i = 0; i < 7; ++i) {
        const bool top = i < 4;
        // Seven bottles split into four above and three below, so index 4 starts the lower row at
        // -1.0d.
        const int k = top ? i : i - 4;
        const float x = top ? -1.5f * d + static_cast<float>(k) * d : -1.0f * d + static_cast<float>(k) * d;
        EXPECT_NEAR(s["bottles"][i]["x"].get<float>(), x, 1e-4f) << i;
        EXPECT_NEAR(s["bottles"][i]["y"].get<float>(), top ? v - 1.0f : -v - 1.0f, 1e-4f) << i;
    }
    EXPECT_NEAR(editor()._camera->orthographicSize(), 5 * d * 0.5f * 1920.0f / 1080.0f, 1e-4f);

    // Removing the fifth bottle goes back to one row and refits the camera to six.
    Do({"editor tap 4"});
    Do({"wait 0.3", "editor remove"});
    s = State();
    ASSERT_EQ(s["bottles"].size(), 6u);
    EXPECT_TRUE(s["selected"].is_null());
    EXPECT_NEAR(editor()._camera->orthographicSize(), 6 * d * 0.5f * 1920.0f / 1080.0f, 1e-4f);
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(s["bottles"][i]["y"].get<float>(), -1.0f);
}

TEST_F(EditorScenario, AWideWindowShowsTheBoardInThePortraitStripAsTheEditorsWindowDoes) {
    // The desktop editor draws the board in a 9:16 strip with its panels beside it; the driver at
    // the same window size lays the board out in the same strip.
    Start(1920, 1080);
    // A 9:16 strip of a 1080 high window is 607.5 wide, reported as 608. The expectations below
    // use 608 / 1080 rather than 9 / 16 to match that rounding.
    ASSERT_EQ(Engine::Screen::width(), 608);
    ASSERT_EQ(Engine::Screen::height(), 1080);
    for (int i = 0; i < 8; ++i) Do({"editor add"});
    const float d = editor()._minXDistanceBetweenHolders;
    const auto s = State();
    const float v = 5 * d / (608.0f / 1080.0f) / 6.0f;
    // Eight bottles make two rows of four, so 0 and 4 stand one above the other, at v and -v
    // around the same centre: the gap is 2v.
    EXPECT_NEAR(s["bottles"][0]["y"].get<float>() - s["bottles"][4]["y"].get<float>(), 2 * v, 1e-4f);
    EXPECT_NEAR(editor()._camera->orthographicSize(), 5 * d * 0.5f * 1080.0f / 608.0f, 1e-4f);
}

TEST_F(EditorScenario, ShuffleMovesOneUnitAndCommandsGivenMeanwhileRunInOrderOnceItLands) {
    for (int i = 0; i < 3; ++i) Do({"editor add"});
    Fill(0, {1, 1, 2});
    Fill(2, {4, 4, 4, 4});
    Do({"editor tool shuffle"});
    EXPECT_FALSE(State()["bottles"][0]["pending"]) << "choosing the shuffle tool puts the selection down";

    // A full target, then an empty source: the lifted bottle goes down and nothing moves.
    Do({"editor tap 0", "editor tap 2"});
    EXPECT_FALSE(State()["transfer"]);
    Do({"wait 0.3", "editor tap 1", "editor tap 0"});
    EXPECT_FALSE(State()["transfer"]);
    EXPECT_EQ(Values(), json::parse("[[1,1,2],[],[4,4,4,4]]"));

    auto settle = [&] { Do({"settle"}); };
    // A source with units and a target with room: the top unit, colour 2, leaves bottle 0 for the
    // empty bottle 1.
    Do({"wait 0.3", "editor tap 0", "wait 0.3", "editor tap 1"});
    ASSERT_TRUE(State()["transfer"]);
    // While the unit is in the air the board stays as it is; every command waits, taps are ignored.
    Do({"editor tap 2", "editor tool pick", "editor color 5", "editor capacity 5", "editor add", "editor save 3"});
    auto s = State();
    EXPECT_TRUE(s["transfer"]);
    ASSERT_EQ(s["bottles"].size(), 3u);
    EXPECT_EQ(s["totalWater"], 4);
    EXPECT_EQ(s["tool"], "shuffleColor");
    EXPECT_FALSE(s["bottles"][2]["pending"]);
    // Six commands were given, but the tap is dropped rather than queued, which leaves five.
    EXPECT_EQ(editor().WaitingCommands(), 5u);
    EXPECT_EQ(editor().numberWaterInTube, "4") << "the field shows the capacity in use while its change waits";
    EXPECT_TRUE(LogContains("Level editor: a capacity change waits until the transfer has finished"));

    settle();
    s = State();
    EXPECT_FALSE(s["transfer"]);
    // -1.5d is the first place in a row of four; with three bottles it would be -1.0d. The source
    // has therefore also moved to the row the queued add made.
    EXPECT_NEAR(s["bottles"][0]["x"].get<float>(), -1.5f * editor()._minXDistanceBetweenHolders, 1e-4f)
        << "the source is back in its row when the transfer ends";
    EXPECT_FLOAT_EQ(s["bottles"][0]["y"].get<float>(), -1.0f);
    // In the order given: the pick tool, colour 5 on the selected source, capacity 5, a fourth
    // bottle of that capacity, and the save of all four.
    EXPECT_EQ(Values(), json::parse("[[1,1,5],[2],[4,4,4,4],[]]"));
    EXPECT_EQ(s["tool"], "pickColor");
    EXPECT_EQ(s["totalWater"], 5);
    EXPECT_EQ(editor().numberWaterInTube, "5");
    // The file also carries the solver's fewest pours, as the shipped levels do (5 into the empty bottle).
    EXPECT_EQ(nlohmann::json::parse(FileText(3)),
              json::parse(R"({"no":3,"maxWaterInTube":5,"best":1,"map":[{"values":[1,1,5]},{"values":[2]},)"
                          R"({"values":[4,4,4,4]},{"values":[]}]})"));
    // The check covers the beginning of the text because warnings may follow the success line, as
    // they do for colours that do not fill whole bottles.
    EXPECT_EQ(PopupText().rfind("Đã lưu level 3 thành công!", 0), 0u) << PopupText();

    // A reset and a load given during the next transfer: the board is the loaded level.
    WriteLevelFile(1, R"({"no":1,"maxWaterInTube":4,"map":[{"values":[9]}]})");
    Do({"editor ok", "editor tool shuffle", "editor tap 1", "editor tap 3"});
    ASSERT_TRUE(State()["transfer"]);
    // Bottle 1 was the source of this transfer, but its selection does not survive the reset and
    // load. The remove therefore finds nothing to act on and the loaded 9 stays. The capacity
    // returns from 5 to the file's 4.
    Do({"editor reset", "editor load 1", "editor ok", "editor load 1", "editor remove"});
    settle();
    EXPECT_EQ(Values(), json::parse("[[9]]"));
    EXPECT_EQ(State()["totalWater"], 4);
    EXPECT_EQ(PopupText(), kMessageSelectBottle) << "the remove ran last, with nothing selected";
}

// The editor allows more than the game accepts: the level is still saved, and the objections
// follow the success line in the same popup.
TEST_F(EditorScenario, SavingWarnsWhenTheGameWouldRefuseTheLevel) {
    Do({"editor add", "editor capacity 20"});
    Fill(0, {1, 1});
    Do({"editor save 6"});
    const std::string text = PopupText();
    EXPECT_EQ(text.rfind("Đã lưu level 6 thành công!", 0), 0u);
    EXPECT_NE(text.find("Game từ chối: capacity 20 is above 16."), std::string::npos) << text;
    // The pair reads colour:units. Two units of colour 1 do not fill a bottle of 20.
    EXPECT_NE(text.find("Có màu đang chưa vừa đủ! [1:2] "), std::string::npos) << text;

    // Colour 12 is let through on loading and is reported when the level is saved again under
    // another number.
    WriteLevelFile(7, R"({"no":7,"maxWaterInTube":4,"map":[{"values":[12,12,12,12]}]})");
    Do({"editor ok", "editor load 7", "editor ok", "editor load 7", "editor save 8"});
    EXPECT_NE(PopupText().find("colour id 12 in column 0 is outside 0..10"), std::string::npos) << PopupText();
}

// A colour passes when its units are a multiple of the capacity, 4 here. Colour 7 has 1 + 2 + 4 =
// 7 units and colour 3 has 2 + 1 = 3, so both are listed. Colour 7 comes first because it lies at
// the bottom of bottle 0.
TEST_F(EditorScenario, ValidationListsColoursThatMissWholeBottlesInFirstMetOrder) {
    Do({"editor add", "editor add", "editor add"});
    Fill(0, {7, 3, 3});
    Fill(1, {3, 7, 7});
    Fill(2, {7, 7, 7, 7});
    Do({"editor validate"});
    EXPECT_EQ(sim->AllLogs().back().text, "Có màu đang chưa vừa đủ! [7:7] [3:3] ");
    EXPECT_EQ(sim->AllLogs().back().level, Engine::LogLevel::Error);
    // Adds a fourth unit on top of 3,7,7, which brings colour 7 to 8, two whole bottles; colour 3
    // still has 3.
    Fill(1, {7});
    Do({"editor validate"});
    EXPECT_EQ(sim->AllLogs().back().text, "Có màu đang chưa vừa đủ! [3:3] ") << "a colour with 8 units passes";
    EXPECT_FALSE(LogContains("Levels đã đủ màu"));
}

TEST_F(EditorScenario, TapsDoNotReachTheBoardWhileAPanelIsOpen) {
    // Adding a bottle does not select it, so choosing a colour now raises the "select a bottle"
    // message, which serves as the open panel.
    Do({"editor add", "editor color 1"});
    ASSERT_EQ(PopupKind(), "notification");
    Do({"editor tap 0"});
    EXPECT_TRUE(State()["selected"].is_null());
    Do({"editor ok", "editor tap 0"});
    EXPECT_EQ(State()["selected"], 0);
}

TEST_F(EditorScenario, ASaveThatCannotBeWrittenSaysSoAndKeepsTheNumberFieldOpen) {
    // A file where the level folder should be: nothing can be written under it.
    ASSERT_TRUE(Engine::WriteFileAtomically(sim->DataFolder() / "LevelCreated", "not a folder"));
    // A single empty bottle is enough to get past the minimum, so the save reaches the write and
    // fails there. The message ends with a reason, hence the check of its beginning.
    Do({"editor add", "editor save 2"});
    EXPECT_EQ(PopupText().rfind("Không lưu được level 2: ", 0), 0u) << PopupText();
    // After a successful save "ok" closes the number field too; after a failed one it closes just
    // the message, so the number can be tried again.
    Do({"editor ok"});
    EXPECT_EQ(PopupKind(), "infor");
}

}  // namespace
}  // namespace Vialora::Testing
