#pragma once
// The solver beside the editor: whether the board being edited can be won, in how few pours, how
// many states the search visited and how hard the level is by the measure the content tools plot
// (content/level_generator.h: shortest solution + 2 × its planning pours).
//
// A search runs on a worker thread so that editing never waits on it; Poll() (once a frame) takes a
// finished result and starts the next search when the board has changed since. Wait() blocks until
// the board as last requested is judged, for scripts and tests that must see the figures settle.
#include <cstddef>
#include <future>
#include <optional>
#include <vector>

#include "puzzle/board.h"
#include "puzzle/level.h"

namespace LevelEditor {

struct SolverFigures {
    std::optional<bool> solvable;      // nothing while searching, for no board or a search cut short
    std::optional<int> best;           // the fewest pours, when proven
    std::size_t states = 0;            // states the search visited
    std::optional<double> difficulty;  // the content tools' score, when the fewest pours are proven
    std::vector<Vialora::Pour> path;   // a shortest solution (empty when there is none)
};

// The search stops here (a second or so on the largest boards): the figures then stay unknown.
inline constexpr std::size_t kEditorMaxStates = 400'000;

class LevelAnalysis {
public:
    ~LevelAnalysis();
    // The board to judge; nothing happens when it is the one judged or being judged.
    void Request(const Vialora::Level& level);
    void Poll();
    void Wait();
    bool Searching() const { return job_.valid(); }
    // The figures of the last finished search (of the board requested then).
    const SolverFigures& Figures() const { return figures_; }
    // True when Figures() belong to the board as last requested.
    bool Current() const { return !job_.valid() && judged_ == wanted_; }

private:
    void StartIfNeeded();
    std::optional<Vialora::Board> wanted_, judged_, running_;
    std::future<SolverFigures> job_;
    SolverFigures figures_;
};

}  // namespace LevelEditor
