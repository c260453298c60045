// The liquid palettes: the normal one is hand-picked, the colour-blind one is searched for.
#include "content/palette.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "content/image_canvas.h"
#include "puzzle/level.h"

namespace Vialora::Content {

namespace {

Colour FromBytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }

struct Candidate {
    Colour colour;
    Lab seen[kVisionCount];
};

// Rounded to bytes, as the game will see them.
Colour Quantised(const Colour& c) {
    Colour q{};
    for (int i = 0; i < 4; ++i) q[i] = std::round(c[i] * 255.0f) / 255.0f;
    return q;
}

Candidate MakeCandidate(const Colour& c) {
    Candidate out{c, {}};
    for (int v = 0; v < kVisionCount; ++v) {
        const auto s = Simulate(static_cast<Vision>(v), c[0], c[1], c[2]);
        out.seen[v] = SrgbToLab(s[0], s[1], s[2]);
    }
    return out;
}

// The difference a pair keeps under the worst of the four visions.
double WorstDelta(const Candidate& x, const Candidate& y) {
    double d = std::numeric_limits<double>::max();
    for (int v = 0; v < kVisionCount; ++v) d = std::min(d, Ciede2000(x.seen[v], y.seen[v]));
    return d;
}

// A fixed grid in CIE LCh. Chroma of at least 30 keeps the liquids looking like coloured liquids;
// a light and a dark neutral are offered too, as the normal palette has them.
std::vector<Candidate> CandidateGrid() {
    std::vector<Candidate> out;
    for (int L = 34; L <= 90; L += 4)
        for (int C = 30; C <= 100; C += 10)
            for (int h = 0; h < 360; h += 10) {
                const double hr = h * 3.14159265358979323846 / 180;
                double rgb[3];
                if (!LabToSrgb({double(L), C * std::cos(hr), C * std::sin(hr)}, rgb)) continue;
                out.push_back(MakeCandidate(
                    {static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]), 1.0f}));
            }
    for (int L : {30, 92}) {
        double rgb[3];
        LabToSrgb({double(L), 0, L < 50 ? -12.0 : -3.0}, rgb);
        out.push_back(
            MakeCandidate({static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]), 1.0f}));
    }
    return out;
}

// Palettes compare by their smallest pair difference, then the next smallest, and so on: raising
// the floor is what matters, and the tail breaks ties deterministically.
std::vector<double> Score(const std::vector<std::vector<double>>& d, const std::vector<int>& chosen) {
    std::vector<double> pairs;
    for (std::size_t i = 0; i < chosen.size(); ++i)
        for (std::size_t j = i + 1; j < chosen.size(); ++j) pairs.push_back(d[chosen[i]][chosen[j]]);
    std::sort(pairs.begin(), pairs.end());
    pairs.resize(std::min<std::size_t>(pairs.size(), 6));
    return pairs;
}

}  // namespace

std::vector<Colour> SearchBlindPalette() {
    const std::vector<Candidate> grid = CandidateGrid();
    const int n = static_cast<int>(grid.size());
    std::vector<std::vector<double>> d(n, std::vector<double>(n, 0.0));
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) d[i][j] = d[j][i] = WorstDelta(grid[i], grid[j]);

    // Greedy: start from the most separated pair, then keep adding the candidate farthest from all.
    std::vector<int> chosen;
    {
        int bi = 0, bj = 1;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                if (d[i][j] > d[bi][bj]) bi = i, bj = j;
        chosen = {bi, bj};
    }
    while (chosen.size() < static_cast<std::size_t>(kColourCount)) {
        int best = -1;
        double bestD = -1;
        for (int c = 0; c < n; ++c) {
            if (std::find(chosen.begin(), chosen.end(), c) != chosen.end()) continue;
            double m = std::numeric_limits<double>::max();
            for (int k : chosen) m = std::min(m, d[c][k]);
            if (m > bestD) bestD = m, best = c;
        }
        chosen.push_back(best);
    }
    // Local optimisation: swap one colour at a time for the grid candidate that most improves the
    // score, until no swap helps.
    std::vector<double> score = Score(d, chosen);
    for (bool improved = true; improved;) {
        improved = false;
        for (std::size_t slot = 0; slot < chosen.size(); ++slot) {
            const int keep = chosen[slot];
            int bestCandidate = keep;
            for (int c = 0; c < n; ++c) {
                if (std::find(chosen.begin(), chosen.end(), c) != chosen.end()) continue;
                chosen[slot] = c;
                std::vector<double> s = Score(d, chosen);
                if (s > score) score = std::move(s), bestCandidate = c;
            }
            chosen[slot] = bestCandidate;
            if (bestCandidate != keep) improved = true;
        }
    }

    // Give each colour id the searched colour nearest its normal colour (exact assignment by dynamic
    // programming over subsets), so switching the mode changes the look as little as possible.
    const auto& normal = NormalPalette();
    const int m = static_cast<int>(chosen.size());
    std::vector<std::vector<double>> cost(m, std::vector<double>(m));
    for (int i = 0; i < m; ++i) {
        const Candidate ni = MakeCandidate(normal[i]);
        for (int j = 0; j < m; ++j) cost[i][j] = Ciede2000(ni.seen[0], grid[chosen[j]].seen[0]);
    }
    const int full = (1 << m) - 1;
    std::vector<double> best(full + 1, std::numeric_limits<double>::max());
    std::vector<int> from(full + 1, -1);
    best[0] = 0;
    for (int mask = 0; mask < full; ++mask) {
        if (best[mask] == std::numeric_limits<double>::max()) continue;
        const int i = __builtin_popcount(static_cast<unsigned>(mask));
        for (int j = 0; j < m; ++j) {
            if (mask & (1 << j)) continue;
            const double c = best[mask] + cost[i][j];
            if (c < best[mask | (1 << j)]) best[mask | (1 << j)] = c, from[mask | (1 << j)] = j;
        }
    }
    std::vector<Colour> out(m);
    for (int mask = full; mask; mask &= ~(1 << from[mask])) {
        const int i = __builtin_popcount(static_cast<unsigned>(mask)) - 1;
        out[i] = grid[chosen[from[mask]]].colour;
    }
    for (Colour& c : out) c = Quantised(c);
    return out;
}

namespace {
// One colour per line, four decimals: short enough to read and diff by eye.
std::string ToJson(const std::vector<Colour>& palette) {
    std::string out = "[\n";
    for (std::size_t i = 0; i < palette.size(); ++i) {
        auto entry = nlohmann::json::array();
        for (float v : palette[i]) entry.push_back(std::round(v * 10000.0) / 10000.0);
        out += "    " + entry.dump() + (i + 1 < palette.size() ? ",\n" : "\n");
    }
    return out + "  ]";
}
}  // namespace

const std::vector<Colour>& NormalPalette() {
    static const std::vector<Colour> palette = {
        FromBytes(230, 57, 70),    // 0 red
        FromBytes(247, 140, 30),   // 1 orange
        FromBytes(252, 216, 50),   // 2 yellow
        FromBytes(70, 180, 80),    // 3 green
        FromBytes(20, 170, 175),   // 4 teal
        FromBytes(45, 120, 230),   // 5 blue
        FromBytes(140, 70, 200),   // 6 purple
        FromBytes(245, 120, 190),  // 7 pink
        FromBytes(140, 88, 52),    // 8 brown
        FromBytes(226, 230, 236),  // 9 light grey
        FromBytes(36, 42, 110),    // 10 dark navy
    };
    return palette;
}

const std::vector<Colour>& BlindPalette() {
    static const std::vector<Colour> palette = SearchBlindPalette();
    return palette;
}

std::string PalettesJson() {
    return "{\n  \"normal\": " + ToJson(NormalPalette()) + ",\n  \"blind\": " + ToJson(BlindPalette()) + "\n}\n";
}

std::string PaletteReport() {
    std::string out = "Smallest pairwise CIEDE2000 difference (closest pair of colour ids)\n";
    char line[256];
    std::snprintf(line, sizeof line, "%-8s", "palette");
    out += line;
    for (int v = 0; v < kVisionCount; ++v) {
        std::snprintf(line, sizeof line, " %18s", VisionName(static_cast<Vision>(v)));
        out += line;
    }
    out += "\n";
    const std::pair<const char*, const std::vector<Colour>*> rows[] = {{"normal", &NormalPalette()},
                                                                       {"blind", &BlindPalette()}};
    for (const auto& [name, palette] : rows) {
        const PaletteFigures f = MeasurePalette(*palette);
        std::snprintf(line, sizeof line, "%-8s", name);
        out += line;
        for (int v = 0; v < kVisionCount; ++v) {
            std::snprintf(line, sizeof line, " %9.2f (%2d,%2d)", f.minDelta[v], f.closest[v][0], f.closest[v][1]);
            out += line;
        }
        out += "\n";
    }
    return out;
}

void WritePalettes(const std::filesystem::path& dir) { WriteFile(dir / "palettes.json", PalettesJson()); }

}  // namespace Vialora::Content
