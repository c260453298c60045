// The demo ad network in pictures, drawn by the window backend under Xvfb: the banner strip at the
// bottom of the menu, the interstitial and the rewarded overlays over everything, each with its
// countdown. With VIALORA_ADS_PICTURES=DIR the pictures are kept (the README's come from there).
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/sim/sim_driver.h"
#include "economy/ads_seam.h"
#include "platform/backend/gles/gles_backend.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/runtime.h"

namespace Vialora::Testing {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1080, kHeight = 1920;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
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

class AdsPicture : public ::testing::Test {
protected:
    void SetUp() override {
        const char* keep = std::getenv("VIALORA_ADS_PICTURES");
        if (keep && *keep) {
            dir_ = keep;
            fs::create_directories(dir_);
        } else {
            std::string tmpl = (fs::temp_directory_path() / "vialora-ads-XXXXXX").string();
            ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
            dir_ = tmpl;
            temporary_ = true;
        }
        Sim::Options o;
        o.assets = VIALORA_ASSETS_DIR;
        o.screenWidth = kWidth;
        o.screenHeight = kHeight;
        sim_ = std::make_unique<Sim::SimDriver>(o);
        std::ostringstream out;
        std::string error;
        sim_->Execute("button btnNo", out, &error);  // the first run's consent question
        Engine::WindowOptions w;
        w.width = kWidth;
        w.height = kHeight;
        w.visible = false;
        w.vsync = false;
        w.audio = false;
        w.font = VIALORA_FONT_FILE;
        window_ = std::make_unique<Engine::GlesBackend>(w);
        ASSERT_TRUE(window_->Ok());
        Wait(2.0f);  // every ad has loaded; the menu's banner is up
    }
    void TearDown() override {
        window_.reset();
        sim_.reset();
        std::error_code ec;
        if (temporary_ && !HasFailure()) fs::remove_all(dir_, ec);
    }
    // Simulated time without drawing it: software GL at 1080 × 1920 is slow, and only captures are looked at.
    void Wait(float seconds) {
        Engine::Runtime::Get().SetRenderer(nullptr);
        sim_->Wait(seconds);
        Engine::Runtime::Get().SetRenderer(&window_->Renderer());
    }
    Picture Capture(const std::string& name) {
        sim_->Frame();
        const fs::path file = dir_ / (name + ".png");
        EXPECT_TRUE(window_->CaptureTo(file));
        Picture p;
        int channels = 0;
        unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 3);
        if (!data) return p;
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
        return p;
    }
    Engine::DemoAdNetwork& Net() { return sim_->Backend().AdNetwork(); }
    fs::path dir_;
    bool temporary_ = false;
    std::unique_ptr<Sim::SimDriver> sim_;
    std::unique_ptr<Engine::GlesBackend> window_;
};

TEST_F(AdsPicture, TheBannerStripsTheBottomAndTheFullScreenAdsCoverTheMenuWithTheirCountdowns) {
    ASSERT_EQ(Net().BannersOnScreen(), 1);
    const Picture banner = Capture("ad-banner");
    ASSERT_FALSE(banner.rgb.empty());
    // The strip is a band of its own at the bottom, set off from the menu above it.
    EXPECT_GT(std::abs(banner.Band(10, 150) - banner.Band(200, 340)), 8.0f);

    AdsSeam::ShowInterstitial();
    Wait(1.0f);
    ASSERT_TRUE(Net().CurrentOverlay().has_value());
    const Picture interstitial = Capture("ad-interstitial");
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
    const Picture rewarded = Capture("ad-rewarded");
    EXPECT_GT(std::abs(rewarded.Band(800, 1100) - banner.Band(800, 1100)), 8.0f);
    Wait(15.0f);
    sim_->Execute("button btnAdClose", out, &error);
    Wait(0.5f);
    EXPECT_TRUE(paid);
}

}  // namespace
}  // namespace Vialora::Testing
