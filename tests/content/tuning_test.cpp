#include "content/tuning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "content/art_geometry.h"

namespace Vialora::Content {
namespace {

constexpr float kDegree = 3.14159265f / 180;

Point Vec(const nlohmann::json& v) {
    EXPECT_EQ(v.at("z").get<double>(), 0.0);
    return {v.at("x").get<float>(), v.at("y").get<float>()};
}

Point Rotate(Point p, float degrees) {
    const float c = std::cos(degrees * kDegree), s = std::sin(degrees * kDegree);
    return {p.x * c - p.y * s, p.x * s + p.y * c};
}

// Reads the file the way the game does and replays a pour to the left from each entry: the source
// origin at receiver + delta, turned counter-clockwise by the angle, spout at lineLeftPoin.
TEST(DataPour, PosesPourIntoTheMouthAndKeepClearOfTheGlass) {
    const auto root = nlohmann::json::parse(DataPourJson());
    const auto& skins = root.at("holderDataPours");
    ASSERT_EQ(skins.size(), static_cast<std::size_t>(kSkinCount));
    for (int skin = 0; skin < kSkinCount; ++skin) {
        SCOPED_TRACE(Skin(skin).Shape().name);
        const auto& d = skins[skin];
        const Point left = Vec(d.at("lineLeftPoin")), right = Vec(d.at("lineRightPoin"));
        EXPECT_FLOAT_EQ(left.x, -right.x);
        EXPECT_FLOAT_EQ(left.y, right.y);
        EXPECT_LT(left.x, 0.0f);
        const float contentPoin = d.at("contentPoin").get<float>();
        EXPECT_GE(contentPoin, 0.5f);
        ASSERT_EQ(d.at("listFour").size(), 4u);
        ASSERT_EQ(d.at("listFive").size(), static_cast<std::size_t>(kMaxSurfaceCapacity));

        const BottleGeometry& g = Skin(skin);
        for (const char* listName : {"listFour", "listFive"}) {
            const auto& list = d.at(listName);
            float previousStart = 1e9f;
            for (std::size_t i = 0; i < list.size(); ++i) {
                SCOPED_TRACE(std::string(listName) + " " + std::to_string(i));
                const auto& e = list[i];
                const float start = e.at("startAngle").get<float>(), end = e.at("endAngle").get<float>();
                // A fuller source needs less tilt; the end of a pour leans further than its start.
                EXPECT_LE(start, previousStart);
                previousStart = start;
                EXPECT_GT(end, start);
                EXPECT_GT(start, 20.0f);
                EXPECT_LE(end, 120.0f);
                for (const auto& [key, angle] :
                     {std::pair{"deltaStartPoint", start}, std::pair{"deltaEndPoint", end}}) {
                    const Point at = Vec(e.at(key));
                    const Point spout = Rotate(left, angle);
                    const float sx = at.x + spout.x, sy = at.y + spout.y;
                    // The 0.1-wide stream falls into the receiver's mouth from above its rim.
                    EXPECT_LE(std::abs(sx) + 0.05f, g.MouthHalfWidth()) << key;
                    EXPECT_GT(sy, g.Shape().TopY() + 0.1f) << key;
                    EXPECT_LT(sy, g.Shape().TopY() + 2.5f) << key;
                    EXPECT_GE(GlassGap(skin, at, angle), kGlassClearance - 0.005f) << key;
                    // High enough that the source lies over no bottle beside the receiver.
                    EXPECT_GE(NeighbourGap(skin, at, angle), kGlassClearance - 0.005f) << key;
                    EXPECT_GT(at.x, 0.0f) << key << ": a pour to the left comes from the right";
                }
            }
        }
        // Liquid keeps its area as the bottle turns (the game lays it out so): at the start tilt a
        // capacity-4 source's liquid, levelled in the turned cavity, just reaches the lower inner
        // corner of the mouth, where it starts to run out.
        std::vector<Point> cavity;
        for (float y = 0.01f; y < g.Shape().TopY(); y += 0.02f)
            for (float x = -0.6f; x <= 0.6f; x += 0.02f)
                if (g.InCavity(x, y)) cavity.push_back({x, y});
        for (int units = 1; units <= 4; ++units) {
            const float angle = d["listFour"][units - 1]["startAngle"].get<float>();
            const float column = units * kColumnHeight / 4;
            std::vector<float> turned;
            std::size_t below = 0;
            for (const Point& p : cavity) {
                below += p.y < column;
                turned.push_back(Rotate(p, angle).y);
            }
            std::sort(turned.begin(), turned.end());
            const float level = turned[below - 1];
            EXPECT_NEAR(level, Rotate({-g.MouthHalfWidth(), g.Shape().rimY}, angle).y, 0.03f) << units << " units";
        }
    }
}

TEST(SurfaceIdleDatas, OneSmallOffsetPerLayerBaseForEverySkin) {
    const auto root = nlohmann::json::parse(SurfaceIdleDatasJson());
    const auto& skins = root.at("surfaceIdleDatas");
    ASSERT_EQ(skins.size(), static_cast<std::size_t>(kSkinCount));
    for (const auto& s : skins) {
        ASSERT_GE(s.at("listFour").size(), 3u);
        ASSERT_GE(s.at("listFive").size(), static_cast<std::size_t>(kMaxSurfaceCapacity - 1));
        for (const char* list : {"listFour", "listFive"})
            for (const auto& e : s.at(list)) EXPECT_LE(std::abs(e.at("yLocalPosition").get<float>()), 0.1f);
    }
}

}  // namespace
}  // namespace Vialora::Content
