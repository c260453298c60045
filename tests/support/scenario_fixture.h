#pragma once
// Scenario tests drive the real game (start-up scene, game scene, headless backend) through the
// same driver as vialora-sim, one frame at a time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_driver.h"
#include "core/holder.h"
#include "core/level_manager.h"
#include "core/liquid.h"
#include "platform/game_object.h"
#include "platform/sprite_renderer.h"

namespace Vialora::Testing {

inline Level MakeLevel(int no, int capacity, const std::vector<std::vector<int>>& columns) {
    Level l;
    l.no = no;
    l.maxWaterInTube = capacity;
    l.map.emplace();
    for (const auto& c : columns) l.map->push_back({c});
    return l;
}

// (colour, units) of each layer, bottom first.
inline std::vector<std::pair<int, int>> Layers(const Holder* h) {
    std::vector<std::pair<int, int>> out;
    for (const Liquid* l : h->Liquids()) out.emplace_back(l->GroupId(), l->ValueReal());
    return out;
}
using L = std::vector<std::pair<int, int>>;

class Scenario : public ::testing::Test {
protected:
    void SetUp() override { Start({}); }
    void Start(Sim::Options options) {
        sim.reset();
        if (!options.seed) options.seed = 7;
        sim = std::make_unique<Sim::SimDriver>(std::move(options));
    }
    void Play(const Level& level, GameMode mode = GameMode::Undefined) { ASSERT_TRUE(sim->PlayLevel(mode, level)); }
    LevelManager& lm() { return *sim->Level(); }
    // A first run opens on the consent question over the menu; tests of the menu's own controls
    // answer it first, as a player must.
    void AnswerConsent() {
        std::ostringstream out;
        std::string error;
        sim->Execute("button btnYes", out, &error);
        sim->Wait(0.5f);
    }
    Holder& bottle(int i) { return *sim->Bottle(i); }
    void Tap(int i) { sim->Tap(i); }
    void Settle() { ASSERT_TRUE(sim->Settle()); }
    // Frames until cond holds, at most maxFrames; returns the frames it took, or -1.
    template <typename Cond>
    int FramesUntil(Cond cond, int maxFrames = 3600) {
        for (int i = 1; i <= maxFrames; ++i) {
            sim->Frame();
            if (cond()) return i;
        }
        return -1;
    }
    bool LogContains(const std::string& text) const { return sim->LogContains(text); }
    std::unique_ptr<Sim::SimDriver> sim;
};

}  // namespace Vialora::Testing
