#include "presentation/liquid_level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The linear sort gives std::sort's order for every kind of float a cavity's heights can hold:
// both signs, zeros, ties, the extremes, and lists short enough to take the plain sort.
TEST(SortFloats, OrdersAsStdSortDoes) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> wide(-1e6f, 1e6f), narrow(-2.0f, 2.0f);
    auto drawn = [&](size_t n, auto& d) {
        std::vector<float> v(n);
        for (float& x : v) x = d(random);
        return v;
    };
    std::vector<float> ties = drawn(5000, narrow);
    for (float& x : ties) x = std::round(x * 4.0f) / 4.0f;  // a grid's cells share their heights
    std::vector<float> extremes = drawn(300, narrow);
    extremes.insert(extremes.end(),
                    {0.0f, -0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                     std::numeric_limits<float>::min(), -std::numeric_limits<float>::denorm_min(), 1.0f, -1.0f});
    std::vector<float> sorted = drawn(2000, wide), reversed = sorted;
    std::sort(sorted.begin(), sorted.end());
    std::sort(reversed.rbegin(), reversed.rend());
    const std::pair<std::string, std::vector<float>> cases[] = {
        {"empty", {}},          {"short", drawn(40, narrow)}, {"wide", drawn(30000, wide)}, {"ties", ties},
        {"extremes", extremes}, {"sorted", sorted},           {"reversed", reversed},
    };
    std::vector<uint32_t> scratch;
    for (const auto& [name, values] : cases) {
        SCOPED_TRACE(name);
        std::vector<float> ours = values, theirs = values;
        Vialora::SortFloats(ours, scratch);
        std::sort(theirs.begin(), theirs.end());
        ASSERT_EQ(ours.size(), theirs.size());
        for (size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << "at " << i;
        EXPECT_TRUE(std::is_sorted(ours.begin(), ours.end()));
    }
}

}  // namespace
