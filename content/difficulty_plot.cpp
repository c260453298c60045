/*
 * Measures the levels of the main sequence in parallel and turns the numbers into a line chart
 * held in a string. MeasureMainLevels takes the level count from the index, lets the workers fill
 * one result slot per level, and throws if a level could not be read or proven solved.
 * DifficultyPlotSvg works from that vector alone and touches no files, so the caller decides where
 * the picture goes. Its two panels share one horizontal scale, which lines a level's pours up with
 * its colours and bottles.
 */
#include "content/difficulty_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "content/level_files.h"
#include "content/parallel.h"

namespace Vialora::Content {

namespace {

// top and height are picture coordinates; maxValue is the value drawn at the panel's top edge,
// with 0 at the bottom, and step is the gap between grid lines.
struct Panel {
    double top, height, maxValue, step;
    std::string title;
};

constexpr double kWidth = 960, kLeft = 60, kRight = 20;

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

}  // namespace

std::vector<LevelMetrics> MeasureMainLevels(const std::filesystem::path& assetsDir, int threads,
                                            const std::function<void(std::size_t, std::size_t)>& progress) {
    std::string error;
    auto index = ReadLevelIndex(assetsDir, &error);
    if (!index) throw std::runtime_error(error);
    // Both vectors get their full size before the threads start. Call i writes only slot i of
    // each, so the workers need no lock.
    std::vector<LevelMetrics> metrics(index->totalLevel);
    std::vector<std::string> failures(index->totalLevel);
    ParallelFor(
        metrics.size(), threads,
        [&](std::size_t i) {
            auto path = LevelPath(assetsDir, kMainFolder, static_cast<int>(i) + 1);
            auto text = ReadTextFile(path);
            std::string reason;
            auto level = text ? LevelFormat::ParseChecked(*text, &reason) : std::nullopt;
            if (!level) {
                // Noted rather than thrown, so the loop after ParallelFor reports the
                // lowest-numbered bad level whichever thread meets one first.
                failures[i] = path.string() + ": " + (text ? reason : "missing or unreadable");
                return;
            }
            bool solved = false;
            metrics[i] = Measure(Board::FromLevel(*level), &solved, 2'000'000);
            if (!solved) failures[i] = path.string() + ": no proven shortest solution";
        },
        progress);
    for (const auto& f : failures) {
        if (!f.empty()) throw std::runtime_error(f);
    }
    return metrics;
}

std::string DifficultyPlotSvg(const std::vector<LevelMetrics>& levels) {
    // At least 1 even for an empty vector, so the axis still has a level 1 to label.
    const int n = std::max<int>(1, static_cast<int>(levels.size()));
    int maxPours = 10;
    for (const auto& m : levels) maxPours = std::max(maxPours, m.minPours);
    // Rounded up to a multiple of 10 so the last grid line falls on the panel's top edge: 43 pours
    // give 50, 40 stays 40. Starting maxPours at 10 keeps the divisor in y above zero.
    const Panel pours{40, 250, std::ceil(maxPours / 10.0) * 10, 10, "Min pours (solver-proven shortest solution)"};
    const Panel counts{350, 170, 16, 2, "Colours and bottles"};
    const double plotWidth = kWidth - kLeft - kRight;
    // Level 1 lands on 60 and level n on 940. With a single level n - 1 is 0, hence the floor of 1
    // under the division.
    auto x = [&](int level) { return kLeft + plotWidth * (level - 1) / std::max(1, n - 1); };
    // SVG y grows downwards, so the fraction is flipped: 8 of 16 in the counts panel gives 350 +
    // 170 * 0.5 = 435.
    auto y = [](const Panel& p, double v) { return p.top + p.height * (1.0 - v / p.maxValue); };

    std::string svg;
    svg +=
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"960\" height=\"580\" viewBox=\"0 0 960 580\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
    svg += "<rect width=\"960\" height=\"580\" fill=\"#ffffff\"/>\n";
    for (const Panel* p : {&pours, &counts}) {
        svg += "<text x=\"" + Num(kLeft) + "\" y=\"" + Num(p->top - 10) + "\" font-size=\"14\" font-weight=\"bold\">" +
               p->title + "</text>\n";
        for (double v = 0; v <= p->maxValue + 1e-9; v += p->step) {
            svg += "<line x1=\"" + Num(kLeft) + "\" x2=\"" + Num(kWidth - kRight) + "\" y1=\"" + Num(y(*p, v)) +
                   "\" y2=\"" + Num(y(*p, v)) + "\" stroke=\"#e0e0e0\"/>\n";
            svg += "<text x=\"" + Num(kLeft - 8) + "\" y=\"" + Num(y(*p, v) + 4) + "\" text-anchor=\"end\">" +
                   std::to_string(static_cast<int>(v)) + "</text>\n";
        }
        // The first step is 49, so the labels read 1, 50, 100, 150 rather than 1, 51, 101.
        for (int level = 1; level <= n; level += (level == 1 ? 49 : 50)) {
            svg += "<line x1=\"" + Num(x(level)) + "\" x2=\"" + Num(x(level)) + "\" y1=\"" + Num(p->top) + "\" y2=\"" +
                   Num(p->top + p->height) + "\" stroke=\"#e0e0e0\"/>\n";
            svg += "<text x=\"" + Num(x(level)) + "\" y=\"" + Num(p->top + p->height + 16) +
                   "\" text-anchor=\"middle\">" + std::to_string(level) + "</text>\n";
        }
    }
    // `value` picks the number to plot from one level's metrics, which lets the three curves share
    // this code. No levels give an empty point list.
    auto series = [&](const Panel& p, const char* colour, auto value) {
        std::string points;
        for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
            points += Num(x(i + 1)) + "," + Num(y(p, value(levels[i]))) + " ";
        }
        return "<polyline fill=\"none\" stroke=\"" + std::string(colour) + "\" stroke-width=\"1.5\" points=\"" +
               points + "\"/>\n";
    };
    svg += series(pours, "#d0453a", [](const LevelMetrics& m) { return static_cast<double>(m.minPours); });
    svg += series(counts, "#2f6fd0", [](const LevelMetrics& m) { return static_cast<double>(m.colours); });
    svg += series(counts, "#2a9d5b", [](const LevelMetrics& m) { return static_cast<double>(m.bottles); });
    svg += "<text x=\"" + Num(kWidth - kRight - 220) + "\" y=\"" + Num(counts.top + 16) +
           "\" fill=\"#2a9d5b\">bottles</text>\n";
    svg += "<text x=\"" + Num(kWidth - kRight - 140) + "\" y=\"" + Num(counts.top + 16) +
           "\" fill=\"#2f6fd0\">colours</text>\n";
    svg += "<text x=\"" + Num(kWidth / 2) + "\" y=\"570\" text-anchor=\"middle\">level</text>\n";
    svg += "</svg>\n";
    return svg;
}

}  // namespace Vialora::Content
