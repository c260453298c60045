#pragma once
// A one-line progress bar for long tool runs. It draws only when stderr is a terminal, so logs
// and pipes stay clean.
#include <chrono>
#include <cstddef>
#include <string>

namespace Vialora::Content {

class ProgressBar {
public:
    explicit ProgressBar(std::string label);
    ~ProgressBar();  // ends the line if anything was drawn

    void Update(std::size_t done, std::size_t total);

private:
    std::string _label;
    bool _enabled = false;
    bool _drawn = false;
    int _lastPermille = -1;
    std::chrono::steady_clock::time_point _start;
};

}  // namespace Vialora::Content
