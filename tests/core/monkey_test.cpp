// Random taps and boosters over many random levels, checking the invariants of the board after
// every frame and after every undo: units of each colour are conserved, no bottle holds more than
// its capacity (landed or committed), layers are never negative, adjacent layers differ, a layer of
// 0 units only exists while a pour into it is in flight, and nothing is logged at error level; at
// the end of each level every bottle stands at its home. Play comes in bursts, with quick pours
// that race into one bottle and taps on bottles still on their way, and in pauses where everything
// lands and moves are taken back: undo is where bookkeeping left over from overlapping or bounced
// pours shows, as liquid lost or made.
#include <cstdlib>
#include <glm/geometric.hpp>
#include <map>
#include <random>

#include "platform/runtime.h"
#include "tests/support/scenario_fixture.h"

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
    // Half the boards are tight, a few colours and one empty bottle, where pours race for room.
    const bool tight = rng.Range(0, 2) == 0;
    const int colours = tight ? rng.Range(2, 6) : rng.Range(2, 10);
    const int empties = tight ? 1 : rng.Range(1, 3);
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
    const int frames = 4000;
    Engine::Runtime::Get().SetRenderer(nullptr);  // nobody looks at the pictures here
    Rng rng{20261222};
    for (int n = 0; n < levels; ++n) {
        const Level level = RandomLevel(rng);
        Play(level);
        // Random presses land anywhere a bottle has been, a pouring one's too; only the board is
        // under test here, so the screen's own controls (Restart, Skip) are put out of reach.
        if (Engine::GameObject* screen = Engine::Runtime::Get().ActiveScene().FindRoot("Canvas"))
            screen->SetActive(false);
        const int errorsBefore = sim->ErrorLogCount();
        const auto expected = UnitsByColour(lm());
        const int bottles = static_cast<int>(lm().Holders().size());
        auto check = [&](int f, const char* after) {
            const std::string problem = CheckBoard(lm(), expected);
            EXPECT_EQ(problem, "") << "level " << n << " frame " << f << after << ": " << sim->StateJson();
            return problem.empty();
        };
        for (int f = 0; f < frames && lm().CurrentState == LevelManager::State::Playing;) {
            // A burst of play...
            for (int k = rng.Range(1, 120); k > 0 && f < frames; --k, ++f) {
                const int action = rng.Range(0, 100);
                if (action < 30) {
                    // Most taps aim where pours meet: at bottles that are receiving or empty (pours
                    // race into one receiver) and at bottles away from home (tapped mid-trip).
                    std::vector<int> meeting, away;
                    for (const Holder* h : lm().Holders()) {
                        if (h->IsReceiving() || h->Liquids().empty()) meeting.push_back(h->ID);
                        if (glm::distance(h->transform().Position(), h->OriginalPoint) > 0.6f) away.push_back(h->ID);
                    }
                    const int kind = rng.Range(0, 3);
                    const std::vector<int>& pool = kind == 1 ? meeting : away;
                    Tap(kind == 0 || pool.empty()
                            ? rng.Range(0, bottles + 1)  // sometimes off the board
                            : pool[static_cast<size_t>(rng.Range(0, static_cast<int>(pool.size())))]);
                } else if (action == 30) {
                    lm().Help_Undo();
                    sim->Frame();
                } else if (action < 38) {
                    // Two quick pours into one bottle: they race for its room.
                    const int target = rng.Range(0, bottles);
                    for (int i = 0; i < 2; ++i) {
                        Tap(rng.Range(0, bottles));
                        Tap(target);
                    }
                } else if (action == 38 && rng.Range(0, 4) == 0) {
                    lm().Help_Hint();
                    sim->Frame();
                } else if (action == 39 && rng.Range(0, 8) == 0) {
                    lm().Help_Bottom();
                    sim->Frame();
                } else if (action == 40 && rng.Range(0, 40) == 0 && lm().canExpand) {
                    lm().Help_Expand();
                    sim->Frame();
                } else {
                    sim->Frame();
                }
                if (!check(f, "")) return;
            }
            // ...and now and then a pause in which every pour lands and a few moves are taken back.
            if (rng.Range(0, 2) == 0) continue;
            for (; !lm().HoldersTransferList().empty() && f < frames; ++f) {
                sim->Frame();
                if (!check(f, "")) return;
            }
            for (int u = rng.Range(1, 8); u > 0; --u) {
                lm().Help_Undo();
                if (!check(f, " after an undo")) return;
            }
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
