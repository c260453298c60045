#include "content/palette.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace Vialora::Content {
namespace {

// Pairs from Sharma, Wu and Dalal (2005), "The CIEDE2000 color-difference formula", table 1;
// they include the hue-wrap and near-neutral cases that naive implementations get wrong.
TEST(Ciede2000, MatchesPublishedTestData) {
    struct Pair {
        Lab x, y;
        double expected;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
        {{50, 2.49, -0.001}, {50, -2.49, 0.0011}, 7.2195},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{50, 2.5, 0}, {61, -5, 29}, 22.8977},
        {{50, 2.5, 0}, {56, -27, -3}, 31.9030},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
    };
    for (const Pair& p : pairs) {
        EXPECT_NEAR(Ciede2000(p.x, p.y), p.expected, 1e-4) << p.x.L << " " << p.x.a << " " << p.x.b;
        EXPECT_NEAR(Ciede2000(p.y, p.x), p.expected, 1e-4) << "not symmetric";
    }
}

TEST(ColourVision, SimulationsKeepGreysAndLabRoundTrips) {
    // Each Machado matrix maps white to white, so a grey is seen as the same grey.
    for (int v = 1; v < kVisionCount; ++v)
        for (double g : {0.2, 0.5, 0.9}) {
            const auto s = Simulate(static_cast<Vision>(v), g, g, g);
            for (double c : s) EXPECT_NEAR(c, g, 2e-3) << VisionName(static_cast<Vision>(v));
        }
    // Red and green, told apart by their red-green opponent channel alone, merge for a deuteranope.
    const auto red = Simulate(Vision::Deuteranopia, 0.8, 0.3, 0.1),
               green = Simulate(Vision::Deuteranopia, 0.5, 0.5, 0.1);
    EXPECT_LT(Ciede2000(SrgbToLab(red[0], red[1], red[2]), SrgbToLab(green[0], green[1], green[2])),
              0.5 * Ciede2000(SrgbToLab(0.8, 0.3, 0.1), SrgbToLab(0.5, 0.5, 0.1)));

    double rgb[3];
    const Lab lab = SrgbToLab(0.2, 0.6, 0.9);
    EXPECT_TRUE(LabToSrgb(lab, rgb));
    EXPECT_NEAR(rgb[0], 0.2, 1e-6);
    EXPECT_NEAR(rgb[1], 0.6, 1e-6);
    EXPECT_NEAR(rgb[2], 0.9, 1e-6);
    EXPECT_FALSE(LabToSrgb({50, 120, 0}, rgb)) << "far outside sRGB";
}

// Floors a little under what the palettes measure (see content/README-art.md), so a change that
// makes two liquids harder to tell apart fails here.
TEST(Palettes, KeepTheirColoursApart) {
    ASSERT_EQ(NormalPalette().size(), 11u);
    ASSERT_EQ(BlindPalette().size(), 11u);
    const PaletteFigures normal = MeasurePalette(NormalPalette());
    const PaletteFigures blind = MeasurePalette(BlindPalette());
    EXPECT_GE(normal.minDelta[0], 20.0);
    for (int v = 0; v < kVisionCount; ++v) {
        EXPECT_GE(blind.minDelta[v], 14.0) << VisionName(static_cast<Vision>(v));
        if (v > 0) {
            EXPECT_GT(blind.minDelta[v], 2 * normal.minDelta[v]) << VisionName(static_cast<Vision>(v));
        }
    }
    for (const auto* palette : {&NormalPalette(), &BlindPalette()})
        for (const Colour& c : *palette) {
            for (float v : c) {
                EXPECT_TRUE(v >= 0 && v <= 1);
            }
            EXPECT_EQ(c[3], 1.0f);
        }
}

TEST(Palettes, SearchIsDeterministicAndTheFileHoldsBoth) {
    EXPECT_EQ(SearchBlindPalette(), BlindPalette());
    const auto json = nlohmann::json::parse(PalettesJson());
    ASSERT_EQ(json.at("normal").size(), 11u);
    ASSERT_EQ(json.at("blind").size(), 11u);
    for (int i = 0; i < 11; ++i)
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(json["normal"][i][k].get<double>(), NormalPalette()[i][k], 1e-4);
            EXPECT_NEAR(json["blind"][i][k].get<double>(), BlindPalette()[i][k], 1e-4);
        }
}

}  // namespace
}  // namespace Vialora::Content

namespace Vialora::Content {
namespace {

// Behind the board every shipped background is quiet enough for every liquid to stand out: the
// navy and the blue on the blue backgrounds most of all (they measured 5.8 before the backgrounds
// turned grey there; the colour-blind palette's closest, a teal on the lagoon, 3.5).
TEST(Palettes, EveryLiquidStandsOutFromEveryBackground) {
    const BackgroundContrast c = MeasureBackgroundContrast(VIALORA_ASSETS_DIR);
    ASSERT_GE(c.smallest[0].background, 1) << "no background measured";
    EXPECT_GE(c.smallest[0].delta, 12.0) << "colour " << c.smallest[0].colour << " on bg " << c.smallest[0].background;
    EXPECT_GE(c.smallest[1].delta, 4.0) << "colour " << c.smallest[1].colour << " on bg " << c.smallest[1].background;
}

}  // namespace
}  // namespace Vialora::Content
