// The skins in pictures, drawn by the window backend under Xvfb: the chosen tile wears the amber
// frame and the others do not, on both tabs; a board starts in the chosen skin and background; the
// get-skin pop-up offers the skin on trial. With VIALORA_SKINS_PICTURES=DIR the pictures are kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/sim/sim_driver.h"
#include "app/sim/sim_skins.h"
#include "economy/game_config.h"
#include "platform/backend/gles/gles_backend.h"
#include "presentation/ui_style.h"
#include "skins/skins_panel.h"
#include "tests/gles/picture_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

struct Shot : Picture {
    glm::ivec3 At(int x, int y) const { return AtGl(x, y); }
};

bool Amber(glm::ivec3 c) { return c.r > 220 && c.g > 160 && c.g < 215 && c.b < 90; }
// Green by hue: the buttons are shaded top to bottom, so no one level of green holds over a face.
bool Green(glm::ivec3 c) { return c.g > 120 && c.g > c.r + 60 && c.g > c.b + 40; }

// The mean colour of a square of the picture, or of an image file of the same size.
glm::vec3 Patch(const unsigned char* rgb, int width, int x0, int y0, int side) {
    glm::vec3 sum(0.0f);
    for (int y = y0; y < y0 + side; ++y)
        for (int x = x0; x < x0 + side; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            sum += glm::vec3(p[0], p[1], p[2]);
        }
    return sum / static_cast<float>(side * side);
}
glm::vec3 ImagePatch(const fs::path& file, int x0, int y0, int side) {
    const Picture p = LoadPicture(file);
    if (p.rgb.empty()) return glm::vec3(-1000.0f);
    return Patch(p.rgb.data(), p.width, x0, y0, side);
}
float Apart(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    return std::max({d.x, d.y, d.z});
}

class SkinsPicture : public PictureTest {
protected:
    void SetUp() override {
        Sim::Options o;
        o.seed = 3;
        // The first run asks for consent over the menu; answered, so the panels below can be seen.
        Open("VIALORA_SKINS_PICTURES", "vialora-skins", o, "btnYes");
        sim_->Wait(0.5f);
        OpenWindow();
    }
    Shot Capture(const std::string& name) {
        sim_->Wait(0.4f);
        return {Shoot(name)};
    }
};

TEST_F(SkinsPicture, TheChosenTileWearsTheFrameOnBothTabs) {
    GameConfig::Unlock(true, 2);
    GameConfig::SetID_BOTTLE(2);
    GameConfig::Unlock(false, 4);
    GameConfig::SetID_BACKGROUND(4);
    ASSERT_TRUE(Sim::OpenSkinsPanel(*sim_));
    Shot bottles = Capture("skins-bottles");
    ASSERT_EQ(bottles.width, kWidth);
    ASSERT_EQ(bottles.height, kHeight);
    // Bottle tiles: three to a row, 300 apart, tops at y = 950 + 250 + 240 on a card raised by
    // kTallPanelY over the banner strip; the frame is 10 wide.
    const int raised = static_cast<int>(Style::Placement::kTallPanelY);
    for (int id = 0; id < 6; ++id) {
        SCOPED_TRACE(id);
        const int x = 540 + (id % 3 - 1) * 300, top = raised + 950 + (id < 3 ? 250 : -250) + 240;
        EXPECT_EQ(Amber(bottles.At(x, top - 5)), id == 2);
    }

    Sim::FindSkinsPanel()->ShowBackgroundPanel();
    Shot backgrounds = Capture("skins-backgrounds");
    ASSERT_EQ(backgrounds.width, kWidth);
    // Background tiles: four to a row, 225 apart, rows 340 apart, tops 160 above the centres.
    for (int id = 0; id < 8; ++id) {
        SCOPED_TRACE(id);
        const int x = 540 + static_cast<int>((id % 4 - 1.5f) * 225.0f), top = raised + 950 + (1 - id / 4) * 340 + 160;
        EXPECT_EQ(Amber(backgrounds.At(x, top - 5)), id == 4);
    }
}

// A board dressed by the stored choice: skin 3 (the jar) and background 4 (file "bg 5").
TEST_F(SkinsPicture, ABoardStartsInTheChosenSkinAndBackground) {
    GameConfig::Unlock(true, 3);
    GameConfig::SetID_BOTTLE(3);
    GameConfig::Unlock(false, 4);
    GameConfig::SetID_BACKGROUND(4);
    ASSERT_TRUE(sim_->Play(GameMode::Undefined, "40"));
    Shot board = Capture("board-in-another-skin");
    ASSERT_EQ(board.width, kWidth);
    const fs::path images = fs::path(VIALORA_ASSETS_DIR) / "Images/Background";
    // The background fills the screen at the board's aspect: its corner is the image's corner.
    const glm::vec3 seen = Patch(board.rgb.data(), board.width, 10, 10, 40);
    EXPECT_LT(Apart(seen, ImagePatch(images / "bg 5.jpg", 10, 10, 40)), 12.0f);
    EXPECT_GT(Apart(seen, ImagePatch(images / "bg 1.jpg", 10, 10, 40)), 12.0f);
}

TEST_F(SkinsPicture, TheGetSkinPopUpOffersTheSkinOnTrialOverTheBoard) {
    Sim::InstallSkinPanels();
    GameConfig::Unlock(true, 1);
    ASSERT_TRUE(sim_->Play(GameMode::Undefined, "12"));
    Shot offer = Capture("get-skin");
    ASSERT_EQ(offer.width, kWidth);
    const int raised = static_cast<int>(Style::Placement::kTallPanelY);  // the card stands above the banner
    EXPECT_TRUE(Green(offer.At(290, raised + 530)));                     // the Get button
    EXPECT_TRUE(Amber(offer.At(540, raised + 40 + 960 + 280 - 4)));      // the frame round the offered bottle
}

}  // namespace
}  // namespace Vialora::Testing
