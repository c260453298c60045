// The planner's test of two glasses passes over what cannot meet (far circles, boxes apart, rows of
// an outline nowhere near the other glass) and keeps a plan's turns from plan to plan; what it finds
// must be what testing every point of both outlines finds, and the poses it places those of the
// plan's phases one at a time, bit for bit: every plan and trip of the game rests on both.
#include "presentation/placed_glass.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "core/pour_plan.h"
#include "presentation/plan_poses.h"

namespace Vialora {
namespace {

// Every point the outline of `a` is tested at: both sides of each sampled row, and the base and the
// rim stepped across.
std::vector<glm::vec2> OutlinePoints(const GlassShape& g) {
    std::vector<glm::vec2> local;
    for (int i = 0; i < GlassShape::kSamples; ++i) {
        const float y = std::min(g.bottom + i * GlassShape::kStep, g.top), w = g.halfWidth[static_cast<size_t>(i)];
        local.insert(local.end(), {{-w, y}, {w, y}});
    }
    for (float end : {g.bottom, g.top})
        for (float x = -g.HalfWidth(end); x <= g.HalfWidth(end); x += GlassShape::kStep) local.push_back({x, end});
    return local;
}

bool AnyPointInside(const GlassShape& g, const std::vector<glm::vec2>& outline, const PlacedGlass& a,
                    const PlacedGlass& b, float clearance) {
    for (glm::vec2 p : outline)
        if (InsideGrown(g, b, a.ToWorld(p), clearance)) return true;
    return false;
}

TEST(GlassesMeet, FindsWhatEveryOutlinePointFinds) {
    std::mt19937 rng(22);
    std::uniform_real_distribution<float> place(-2.6f, 2.6f), tilt(-180.0f, 180.0f), size(0.45f, 1.0f);
    for (const GlassShape& g : AllGlassShapes()) {
        const std::vector<glm::vec2> outline = OutlinePoints(g);
        for (float clearance : {kGlassClearance, 0.12f}) {
            int meet = 0, apart = 0;
            for (int i = 0; i < 6000; ++i) {
                // Half of the pairs upright or a quarter turn apart, as a board's bottles and its
                // pours stand; the rest at any tilt.
                const bool square = i % 2 == 0;
                const GlassPose pa{{0.0f, 0.0f}, square ? 0.0f : tilt(rng), size(rng)};
                const GlassPose pb{
                    {place(rng), place(rng) * 1.6f}, square ? 90.0f * (i % 4 == 0) : tilt(rng), size(rng)};
                const PlacedGlass a(g, pa), b(g, pb);
                const bool expected =
                    AnyPointInside(g, outline, a, b, clearance) || AnyPointInside(g, outline, b, a, clearance);
                ASSERT_EQ(GlassesMeet(g, a, b, clearance), expected)
                    << "glass " << (&g - AllGlassShapes().data()) << ", clearance " << clearance << ", b at " << pb.at.x
                    << ", " << pb.at.y << " tilted " << pb.degrees << " sized " << pb.scale << ", a tilted "
                    << pa.degrees << " sized " << pa.scale;
                ++(expected ? meet : apart);
            }
            // Both answers, often: the pairs stand about as far apart as glasses touching.
            EXPECT_GT(meet, 1000);
            EXPECT_GT(apart, 1000);
        }
    }
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void ExpectSamePlacement(const PlacedGlass& got, const PlacedGlass& want, const char* phase, int k) {
    for (auto [x, y] : {std::pair(got.pose.at.x, want.pose.at.x), std::pair(got.pose.at.y, want.pose.at.y),
                        std::pair(got.pose.degrees, want.pose.degrees), std::pair(got.pose.scale, want.pose.scale),
                        std::pair(got.c, want.c), std::pair(got.s, want.s), std::pair(got.ic, want.ic),
                        std::pair(got.is, want.is), std::pair(got.mid.x, want.mid.x), std::pair(got.mid.y, want.mid.y)})
        EXPECT_TRUE(SameBits(x, y)) << phase << " sample " << k << ": " << x << " against " << y;
}

// Plans that share a start or an end tilt, or differ only in the sign of a zero, more of them than
// the turns kept have room for, asked for twice over: the turns kept for one are never another's,
// and a lift or a move keeps its turns.
TEST(PlanPoses, AreThePhasesPosesBitForBit) {
    const GlassShape& g = AllGlassShapes()[0];
    std::vector<PourPlan> plans;
    for (float start : {-62.0f, 62.0f, 0.0f, -0.0f})
        for (float end = -60.0f; end >= -150.0f; end -= 5.0f)
            for (float lift : {0.0f, 1.25f}) {
                PourPlan& plan = plans.emplace_back();
                const float scale = lift > 0.0f ? 0.8f : 1.0f;
                plan.approach = {-3.1f, 4.2f + lift};
                plan.start = {{-1.4f, 2.3f + lift}, start, scale};
                plan.end = {{-1.1f, 1.9f + lift}, start > 0.0f ? -end : end, scale};
            }
    for (int pass = 0; pass < 2; ++pass)
        for (const PourPlan& plan : plans) {
            const PlanPoses poses = PosesOf(g, plan);
            PourPlan moved = plan;
            moved.approach.x += 0.7f, moved.start.at.x += 0.7f, moved.end.at.x += 0.7f;
            const PlanPoses movedPoses = PosesOf(g, moved, poses);
            for (int k = 0; k <= kPhaseSamples; ++k) {
                const float n = static_cast<float>(k) / kPhaseSamples;
                const size_t i = static_cast<size_t>(3 * k);
                ExpectSamePlacement(poses.at[i], PlacedGlass(g, TiltInPose(plan, n)), "tilt in", k);
                ExpectSamePlacement(poses.at[i + 1], PlacedGlass(g, PourPose(plan, n)), "pour", k);
                ExpectSamePlacement(poses.at[i + 2], PlacedGlass(g, TiltBackPose(plan, n)), "tilt back", k);
                ExpectSamePlacement(movedPoses.at[i + 1], PlacedGlass(g, PourPose(moved, n)), "moved pour", k);
            }
            if (HasFailure()) return;
        }
}

}  // namespace
}  // namespace Vialora
