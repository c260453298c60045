// Random taps and boosters over many random levels, checking the invariants of the board after
// every frame: units of each colour are conserved (also right after every undo), no bottle holds
// more than its capacity (landed or committed), layers are never negative, adjacent layers differ,
// a layer of 0 units only exists while a pour into it is in flight, and nothing is logged at error
// level. Undo is tried often whenever no pour is in flight, since taking back a move is where
// bookkeeping left over from overlapping or bounced pours shows as lost or created liquid. At the
// end of each level every bottle stands at its home.
#include <cstdlib>
#include <glm/geometric.hpp>
#include <map>
#include <random>

#include "platform/runtime.h"
#include "tests/app/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

struct Rng {
    uint64_t s;
    uint64_t Next() {
        s += 0x9E3779B97F4A7C15ull;
        uint64_t z = s;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Range(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<uint64_t>(hi - lo)); }
};

Level RandomLevel(Rng& rng) {
    const int capacity = rng.Range(0, 5) == 0 ? rng.Range(3, 7) : 4;
    const int colours = rng.Range(2, 10);
    const int empties = rng.Range(1, 3);
    std::vector<int> units;
    for (int c = 0; c < colours; ++c)
        for (int u = 0; u < capacity; ++u) units.push_back(c);
    for (size_t i = units.size(); i > 1; --i)
        std::swap(units[i - 1], units[static_cast<size_t>(rng.Range(0, static_cast<int>(i)))]);
    Level l;
    l.no = rng.Range(3, 300);
    l.maxWaterInTube = capacity;
    l.map.emplace();
    for (int b = 0; b < colours; ++b)
        l.map->push_back({std::vector<int>(units.begin() + b * capacity, units.begin() + (b + 1) * capacity)});
    for (int e = 0; e < empties; ++e) l.map->push_back({});
    return l;
}

std::map<int, int> UnitsByColour(const LevelManager& lm) {
    std::map<int, int> m;
    for (const Holder* h : lm.Holders())
        for (const Liquid* l : h->Liquids()) m[l->GroupId()] += l->ValueReal();
    return m;
}

std::string CheckBoard(const LevelManager& lm, const std::map<int, int>& expected) {
    if (UnitsByColour(lm) != expected) return "units of a colour changed";
    for (const Holder* h : lm.Holders()) {
        const std::string at = " in bottle " + std::to_string(h->ID);
        if (h->CurrentTotal() > h->MAXValue) return "over capacity" + at;
        if (h->TargetTotal() > h->MAXValue) return "committed over capacity" + at;
        const auto& ls = h->Liquids();
        for (size_t i = 0; i < ls.size(); ++i) {
            if (ls[i]->ValueReal() < 0 || ls[i]->ValueTarget < 0) return "negative layer" + at;
            if (ls[i]->ValueReal() == 0 && !h->IsReceiving()) return "empty layer outside a pour" + at;
            if (i > 0 && ls[i]->GroupId() == ls[i - 1]->GroupId()) return "adjacent layers share a colour" + at;
            if (ls[i]->IsBottomLiquid() != (i == 0)) return "bottom flag" + at;
        }
    }
    return {};
}

class Monkey : public Scenario {};

TEST_F(Monkey, RandomPlayKeepsTheBoardConsistent) {
    const char* env = std::getenv("VIALORA_MONKEY_LEVELS");
    const int levels = env ? std::max(1, std::atoi(env)) : 100;
    const int frames = 20000;
    Engine::Runtime::Get().SetRenderer(nullptr);  // nobody looks at the pictures here
    Rng rng{20261222};
    for (int n = 0; n < levels; ++n) {
        const Level level = RandomLevel(rng);
        Play(level);
        const int errorsBefore = sim->ErrorLogCount();
        const auto expected = UnitsByColour(lm());
        const int bottles = static_cast<int>(lm().Holders().size());
        for (int f = 0; f < frames; ++f) {
            const int action = rng.Range(0, 100);
            const bool idle = lm().HoldersTransferList().empty();
            if (action < 18) {
                Tap(rng.Range(0, bottles + 1));  // sometimes off the board
            } else if (action == 18 || (idle && action >= 22 && action < 28)) {
                lm().Help_Undo();
                const std::string problem = CheckBoard(lm(), expected);
                ASSERT_EQ(problem, "") << "level " << n << " frame " << f << " undo: " << sim->StateJson();
                sim->Frame();
            } else if (action == 19 && rng.Range(0, 4) == 0) {
                lm().Help_Hint();
                sim->Frame();
            } else if (action == 20 && rng.Range(0, 8) == 0) {
                lm().Help_Bottom();
                sim->Frame();
            } else if (action == 21 && rng.Range(0, 40) == 0 && lm().canExpand) {
                lm().Help_Expand();
                sim->Frame();
            } else {
                sim->Frame();
            }
            const std::string problem = CheckBoard(lm(), expected);
            ASSERT_EQ(problem, "") << "level " << n << " frame " << f << ": " << sim->StateJson();
        }
        ASSERT_TRUE(sim->Settle());
        for (const Holder* h : lm().Holders()) {
            const glm::vec3 home = h->IsPending ? glm::vec3(h->PendingPoint, 0.0f) : h->OriginalPoint;
            ASSERT_LT(glm::distance(h->transform().Position(), home), 1e-4f)
                << "level " << n << ": " << sim->StateJson();
        }
        ASSERT_EQ(sim->ErrorLogCount(), errorsBefore) << sim->TakeLogJson();
    }
}

}  // namespace
}  // namespace Vialora::Testing
