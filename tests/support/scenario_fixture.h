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

// A script run as vialora-sim runs it; what it printed on stdout. Its exit status and what it said
// on stderr go to `status` and `errors` when asked for.
inline std::string Script(Sim::SimDriver& sim, const std::string& script, int* status = nullptr,
                          std::string* errors = nullptr) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const int s = sim.Run(in, out, err);
    if (status) *status = s;
    if (errors) *errors = err.str();
    return out.str();
}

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
    // One line that must be well formed; what it printed.
    std::string Execute(const std::string& line) {
        std::ostringstream out;
        std::string error;
        EXPECT_EQ(sim->Execute(line, out, &error), Sim::SimDriver::Status::Ok) << line << ": " << error;
        return out.str();
    }
    // Each line ends its script as malformed (status 2).
    void ExpectMalformed(std::initializer_list<std::string> lines) {
        for (const std::string& line : lines) {
            int status = 0;
            Script(*sim, line + "\n", &status);
            EXPECT_EQ(status, 2) << line;
        }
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
