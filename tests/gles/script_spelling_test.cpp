// The window program's picture options as the script they spell (app/game/script_run.h): the frame
// each command runs in is the frame the options name.
#include <gtest/gtest.h>

#include "app/game/script_run.h"

namespace Vialora::Desktop {
namespace {

std::vector<std::string> Spelled(const std::vector<std::string>& args) {
    std::string error;
    auto o = ParseGameOptions(args, &error);
    EXPECT_TRUE(o) << error;
    return o ? SpellScript(*o) : std::vector<std::string>{};
}

TEST(ScriptSpelling, EachTapAndPictureFallsOnTheFrameItNames) {
    using Lines = std::vector<std::string>;
    // The board is up at frame 3; a tap runs its own frame.
    EXPECT_EQ(Spelled({"--level", "5", "--frames", "40", "--taps", "0@5,2@8", "--screenshot", "out.png"}),
              (Lines{"play Undefined 5", "frames 1", "tap 0", "frames 2", "tap 2", "frames 32", "shot out.png"}));
    // Bottles tapped in one frame, the bottom armed, the mode named.
    EXPECT_EQ(Spelled({"--level", "lv.json", "--mode", "Hard", "--frames", "6", "--taps", "1@4,3@4,bottom@6",
                       "--screenshot", "a.png"}),
              (Lines{"play Hard lv.json", "tap 1 3", "frames 1", "bottom", "shot a.png"}));
    // Every frame of a range, from the board's first.
    EXPECT_EQ(Spelled({"--level", "5", "--frames", "5", "--screenshot", "f.png", "--shots", "3-5"}),
              (Lines{"play Undefined 5", "shot f-3.png", "frames 1", "shot f-4.png", "frames 1", "shot f-5.png",
                     "shot f.png"}));
    // A screen waits for what it sits on from the first frame on; the menu takes its own time.
    EXPECT_EQ(Spelled({"--frames", "200", "--open", "levels", "--screenshot", "l.png"}),
              (Lines{"open levels", "frames 199", "shot l.png"}));
    EXPECT_EQ(Spelled({"--screenshot", "ten.png"}), (Lines{"frames 9", "shot ten.png"}));
    EXPECT_FALSE(SpellsScript(*ParseGameOptions({"--frames", "3", "--level", "5"}, nullptr)));
}

TEST(ScriptSpelling, AScriptFileTakesNoPictureOptions) {
    std::string error;
    auto o = ParseGameOptions({"--script", "s.txt", "--screen", "360x640", "--now", "2024-03-10T12:00:00"}, &error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->script, "s.txt");
    for (const char* extra : {"--level", "--frames", "--taps", "--open", "--screenshot", "--shots", "--until-shown"}) {
        SCOPED_TRACE(extra);
        const std::string value = std::string(extra) == "--taps"          ? "0@5"
                                  : std::string(extra) == "--open"        ? "levels"
                                  : std::string(extra) == "--shots"       ? "3-5"
                                  : std::string(extra) == "--until-shown" ? "menu"
                                                                          : "5";
        EXPECT_FALSE(ParseGameOptions({"--script", "s.txt", extra, value}, &error));
        EXPECT_NE(error.find("--script"), std::string::npos);
    }
}

}  // namespace
}  // namespace Vialora::Desktop
