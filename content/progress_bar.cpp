/*
 * Redraws one stderr line in place by way of a carriage return, whenever the finished share
 * changes by at least a tenth of a percent; the destructor closes the line.
 */
#include "content/progress_bar.h"

#include <unistd.h>

#include <cstdio>

namespace Vialora::Content {

ProgressBar::ProgressBar(std::string label)
    : _label(std::move(label)), _enabled(isatty(fileno(stderr)) == 1), _start(std::chrono::steady_clock::now()) {}

ProgressBar::~ProgressBar() {
    if (_drawn) std::fputc('\n', stderr);
}

void ProgressBar::Update(std::size_t done, std::size_t total) {
    if (!_enabled || total == 0) return;
    const int permille = static_cast<int>(done * 1000 / total);
    if (permille == _lastPermille) return;
    _lastPermille = permille;
    constexpr int kWidth = 30;
    // At 500 permille this is 15, so 15 marks are printed and 15 spaces pad the rest.
    const int filled = permille * kWidth / 1000;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
    std::fprintf(stderr, "\r%s [%.*s%*s] %zu/%zu %.0f s", _label.c_str(), filled, "##############################",
                 kWidth - filled, "", done, total, seconds);
    std::fflush(stderr);
    _drawn = true;
}

}  // namespace Vialora::Content
