#include "content/level_generator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "content/board_identity.h"
#include "content/level_files.h"
#include "content/parallel.h"
#include "puzzle/solver.h"

namespace Vialora::Content {

namespace {

constexpr std::uint64_t kSeed = 0x5649414C4F5241ull;  // "VIALORA"
constexpr int kMainCapacity = 4;
constexpr int kEmptyBottles = 2;
constexpr double kPlanningWeight = 2.0;

// What one slot of the set asks for.
struct Slot {
    std::string folder;
    int number = 0;
    int colours = 0;
    double target = 0;  // difficulty score to aim at
    int candidates = 0;
    std::uint64_t seed = 0;
};

// Scores of shuffled boards grow by about 4 per colour (3 more pours, a little more planning);
// this maps a fractional colour count to the score typical of it.
double ScoreForColours(double colours) { return 4.0 * colours - 1.5; }

// The main curve: right after the tutorials come three two-colour boards, then colours climb fast
// through the first levels, where each new colour is a new lesson, and flatten out towards the
// palette's 11; past level 200 the colour count is at its top and only harder boards of 11 colours
// raise the difficulty further.
Slot MainSlot(int level) {
    Slot slot;
    slot.folder = kMainFolder;
    slot.number = level;
    constexpr int kFirst = 3, kFull = 200;
    double t = std::clamp(static_cast<double>(level - kFirst) / (kFull - kFirst), 0.0, 1.0);
    double colours = 2.5 + 8.5 * std::pow(t, 0.65);
    slot.colours = std::min(kColourCount, static_cast<int>(std::floor(colours)));
    slot.target = level <= kFull ? ScoreForColours(colours)
                                 : ScoreForColours(11.0) + 5.5 * (level - kFull) / (kTotalLevel - kFull);
    slot.candidates = level <= 150 ? 12 : 24;
    slot.seed = MixSeed(kSeed, static_cast<std::uint64_t>(level));
    return slot;
}

// Daily folders rise from folder 1 to 4; inside a folder the target rises gently with r, and
// level3's upper half (the fourth level of a day) starts above its lower half.
Slot DailySlot(int k, int r, int count) {
    Slot slot;
    slot.folder = DailyFolder(k);
    slot.number = r;
    double p = count > 1 ? static_cast<double>(r - 1) / (count - 1) : 0.0;
    double colours = 0;
    switch (k) {
        case 1: colours = 5.0 + 1.0 * p; break;
        case 2: colours = 7.0 + 1.0 * p; break;
        case 3: colours = r < count / 2 ? 8.0 + 1.0 * p * 2 : 9.5 + 1.0 * (p - 0.5) * 2; break;
        default: colours = 11.0 + 1.2 * p; break;
    }
    slot.colours = std::min(kColourCount, static_cast<int>(std::floor(colours)));
    slot.target = ScoreForColours(colours);
    slot.candidates = k == 4 ? 24 : 12;
    slot.seed = MixSeed(kSeed ^ (0x100ull * static_cast<std::uint64_t>(k)), static_cast<std::uint64_t>(r));
    return slot;
}

struct Candidate {
    Board board;
    LevelMetrics metrics;
    bool usable = false;
};

Candidate MakeCandidate(const Slot& slot, int k) {
    Random random(MixSeed(slot.seed, static_cast<std::uint64_t>(k)));
    std::vector<int> palette(kColourCount);
    for (int i = 0; i < kColourCount; ++i) palette[i] = i;
    random.Shuffle(palette);
    palette.resize(slot.colours);

    Candidate c;
    c.board = ShuffledBoard(random, palette, kEmptyBottles, kMainCapacity);
    // A bottle already complete at the start is a free gift, not a puzzle.
    for (int i = 0; i < c.board.BottleCount(); ++i) {
        if (c.board.IsComplete(i)) return c;
    }
    bool solved = false;
    c.metrics = Measure(c.board, &solved);
    c.usable = solved && c.metrics.minPours >= 2;
    return c;
}

GeneratedLevel Keep(const Slot& slot, const Candidate& c) {
    GeneratedLevel level;
    level.folder = slot.folder;
    level.number = slot.number;
    level.level = c.board.ToLevel(slot.number);
    level.metrics = c.metrics;
    return level;
}

}  // namespace

LevelMetrics Measure(const Board& board, bool* solved, std::size_t maxStates) {
    SolverOptions options;
    options.maxStates = maxStates;
    options.greedyFallback = false;
    const SolveResult result = Solve(board, options);
    if (solved) *solved = result.status == SolveStatus::Solved && result.minimal;
    return MetricsOf(board, result);
}

LevelMetrics MetricsOf(const Board& board, const SolveResult& result) {
    LevelMetrics m;
    m.colours = board.DistinctColours();
    m.bottles = board.BottleCount();
    m.capacity = board.Capacity();
    for (const auto& b : board.Bottles()) m.emptyBottles += b.empty() ? 1 : 0;
    m.lowerBound = PourLowerBound(board);
    m.states = result.states;
    if (result.status != SolveStatus::Solved || !result.minimal) return m;

    m.minPours = result.pours;
    Board walk = board;
    std::size_t offered = 0;
    for (const Pour& pour : result.path) {
        offered += walk.LegalPours().size();
        walk.Apply(pour.from, pour.to);
    }
    m.branching = result.path.empty() ? 0.0 : static_cast<double>(offered) / result.path.size();
    m.score = m.minPours + kPlanningWeight * (m.minPours - m.lowerBound);
    return m;
}

Board ShuffledBoard(Random& random, const std::vector<int>& colourIds, int empties, int capacity) {
    std::vector<int> units;
    for (int id : colourIds) units.insert(units.end(), capacity, id);
    random.Shuffle(units);
    std::vector<std::vector<int>> bottles(colourIds.size() + empties);
    for (std::size_t i = 0; i < colourIds.size(); ++i) {
        bottles[i].assign(units.begin() + i * capacity, units.begin() + (i + 1) * capacity);
    }
    return Board(capacity, std::move(bottles));
}

Level TutorialLevel(int no) {
    Level level;
    level.no = no;
    level.maxWaterInTube = kMainCapacity;
    if (no == 1) {
        // Tap bottle 1, then bottle 0: the two halves of one colour meet and the level is won.
        level.map = std::vector<LevelColumn>{{{3, 3}}, {{3, 3}}};
    } else if (no == 2) {
        // Bottle 0 into the empty 2, bottle 1 onto bottle 0's uncovered colour, then bottle 1's
        // rest onto bottle 2: three pours, the last one winning.
        level.map = std::vector<LevelColumn>{{{5, 5, 1, 1}}, {{1, 1, 5, 5}}, {}};
    } else {
        throw std::invalid_argument("only levels 1 and 2 are tutorial levels");
    }
    level.best = no == 1 ? 1 : 3;  // the scripted taps are the shortest solutions
    return level;
}

LevelSet GenerateLevels(const GenerateOptions& options) {
    if (options.mainLevels < 2 || options.mainLevels > kTotalLevel) {
        throw std::invalid_argument("the main sequence holds 2 to " + std::to_string(kTotalLevel) + " levels");
    }
    for (int count : options.totalChallenge) {
        if (count < 2 || count > 1000) throw std::invalid_argument("each daily folder holds 2 to 1000 levels");
    }

    std::vector<Slot> slots;
    for (int level = 3; level <= options.mainLevels; ++level) slots.push_back(MainSlot(level));
    for (int k = 1; k <= 4; ++k) {
        const int count = options.totalChallenge[k - 1];
        // lv<count> is written too, though never drawn: a check that walks 1 … count inclusive
        // then finds every file it asks for.
        for (int r = 1; r <= count; ++r) slots.push_back(DailySlot(k, r, count));
    }

    // Measuring candidates is the slow part and each is independent of the others, so it runs
    // in parallel; choosing among them stays sequential, which keeps the result the same for any
    // number of threads.
    struct Job {
        std::size_t slot;
        int k;
    };
    std::vector<Job> jobs;
    for (std::size_t s = 0; s < slots.size(); ++s) {
        for (int k = 0; k < slots[s].candidates; ++k) jobs.push_back({s, k});
    }
    std::vector<std::vector<Candidate>> candidates(slots.size());
    for (std::size_t s = 0; s < slots.size(); ++s) candidates[s].resize(slots[s].candidates);
    ParallelFor(
        jobs.size(), options.threads,
        [&](std::size_t j) { candidates[jobs[j].slot][jobs[j].k] = MakeCandidate(slots[jobs[j].slot], jobs[j].k); },
        options.progress);

    LevelSet set;
    set.totalLevel = options.mainLevels;
    set.totalChallenge = options.totalChallenge;
    BoardCatalogue seen;
    for (int no : {1, 2}) {
        GeneratedLevel tutorial;
        tutorial.folder = kMainFolder;
        tutorial.number = no;
        tutorial.level = TutorialLevel(no);
        Board board = Board::FromLevel(tutorial.level);
        tutorial.metrics = Measure(board);
        seen.Add(board, tutorial.folder + "/lv" + std::to_string(no));
        set.levels.push_back(std::move(tutorial));
    }
    for (std::size_t s = 0; s < slots.size(); ++s) {
        const Slot& slot = slots[s];
        auto& pool = candidates[s];
        std::stable_sort(pool.begin(), pool.end(), [&](const Candidate& a, const Candidate& b) {
            return std::abs(a.metrics.score - slot.target) < std::abs(b.metrics.score - slot.target);
        });
        const Candidate* chosen = nullptr;
        for (const auto& c : pool) {
            if (c.usable && !seen.FindAlike(c.board)) {
                chosen = &c;
                break;
            }
        }
        // Every candidate rejected (rare): keep drawing past the pool, one at a time.
        Candidate extra;
        for (int k = slot.candidates; !chosen; ++k) {
            if (k > slot.candidates + 10000) throw std::runtime_error("no usable board for " + slot.folder);
            extra = MakeCandidate(slot, k);
            if (extra.usable && !seen.FindAlike(extra.board)) chosen = &extra;
        }
        seen.Add(chosen->board, slot.folder + "/lv" + std::to_string(slot.number));
        set.levels.push_back(Keep(slot, *chosen));
    }
    return set;
}

void WriteLevelSet(const LevelSet& set, const std::filesystem::path& dir) {
    std::filesystem::create_directories(dir / kMainFolder);
    for (int k = 1; k <= 4; ++k) std::filesystem::create_directories(dir / DailyFolder(k));
    for (const auto& level : set.levels) {
        // Every kept board's shortest solution is proven, so its length ships as the level's best.
        Level shipped = level.level;
        shipped.best = level.metrics.minPours;
        WriteFileAtomically(LevelPath(dir, level.folder, level.number), LevelFormat::Serialize(shipped));
    }
    LevelIndex index;
    index.totalLevel = set.totalLevel;
    index.totalChallenge.assign(set.totalChallenge.begin(), set.totalChallenge.end());
    WriteFileAtomically(dir / kIndexFile, SerializeLevelIndex(index));
}

}  // namespace Vialora::Content
