// The demo ad network in pictures, drawn by the window backend under Xvfb: the banner strip at the
// bottom of the menu, the interstitial and the rewarded overlays over everything, each with its
// countdown. With VIALORA_ADS_PICTURES=DIR the pictures are kept (the README's come from there).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/sim/sim_driver.h"
#include "economy/ads_seam.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/runtime.h"
#include "tests/gles/picture_fixture.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

struct AdsShot : Picture {
    // The mean brightness of a band of rows (GL rows: 0 is the bottom).
    float Band(int y0, int y1) const {
        double sum = 0;
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; x += 4) {
                const unsigned char* p = &rgb[(static_cast<size_t>(height - 1 - y) * width + x) * 3];
                sum += (p[0] + p[1] + p[2]) / 3.0;
                ++n;
            }
        return n ? static_cast<float>(sum / n) : 0.0f;
    }
};

class AdsPicture : public PictureTest {
protected:
    void SetUp() override {
        Open("VIALORA_ADS_PICTURES", "vialora-ads", {}, "btnNo");
        OpenWindow();
        Wait(2.0f);  // every ad has loaded; the menu's banner is up
    }
    // Simulated time without drawing it: software GL at 1080 × 1920 is slow, and only captures are looked at.
    void Wait(float seconds) {
        Engine::Runtime::Get().SetRenderer(nullptr);
        sim_->Wait(seconds);
        Engine::Runtime::Get().SetRenderer(&window_->Renderer());
    }
    AdsShot Capture(const std::string& name) {
        sim_->Frame();
        return {Shoot(name)};
    }
    Engine::DemoAdNetwork& Net() { return sim_->Backend().AdNetwork(); }
};

TEST_F(AdsPicture, TheBannerStripsTheBottomAndTheFullScreenAdsCoverTheMenuWithTheirCountdowns) {
    ASSERT_EQ(Net().BannersOnScreen(), 1);
    const AdsShot banner = Capture("ad-banner");
    ASSERT_FALSE(banner.rgb.empty());
    // The strip is a band of its own at the bottom, set off from the menu above it.
    EXPECT_GT(std::abs(banner.Band(10, 150) - banner.Band(200, 340)), 8.0f);

    AdsSeam::ShowInterstitial();
    Wait(1.0f);
    ASSERT_TRUE(Net().CurrentOverlay().has_value());
    const AdsShot interstitial = Capture("ad-interstitial");
    EXPECT_GT(std::abs(interstitial.Band(800, 1100) - banner.Band(800, 1100)), 8.0f) << "the overlay covers the menu";
    Wait(5.0f);
    std::ostringstream out;
    std::string error;
    sim_->Execute("button btnAdClose", out, &error);
    Wait(2.0f);  // a new interstitial and video load meanwhile
    ASSERT_FALSE(Net().CurrentOverlay().has_value());

    bool paid = false;
    AdsSeam::ShowVideoReward([&](bool earned) { paid = earned; });
    Wait(1.0f);
    ASSERT_TRUE(Net().CurrentOverlay().has_value());
    const AdsShot rewarded = Capture("ad-rewarded");
    EXPECT_GT(std::abs(rewarded.Band(800, 1100) - banner.Band(800, 1100)), 8.0f);
    Wait(15.0f);
    sim_->Execute("button btnAdClose", out, &error);
    Wait(0.5f);
    EXPECT_TRUE(paid);
}

}  // namespace
}  // namespace Vialora::Testing
