#pragma once
// The screens as a player drives them, through vialora-sim's own commands: a fresh game at the menu
// with the first run's consent answered, scripts run line by line, and what `screen` and `buttons`
// say.
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "core/resource_manager.h"
#include "economy/pref_manager.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {

class ScreensScenario : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        AnswerConsent();
    }
    // Runs script lines; what they print on stderr is kept in `errors`.
    std::string Run(const std::string& script) {
        std::string err;
        const std::string out = Script(*sim, script, nullptr, &err);
        errors += err;
        return out;
    }
    nlohmann::json Screen() { return nlohmann::json::parse(Run("screen\n")); }
    std::set<std::string> Buttons() { return nlohmann::json::parse(Run("buttons\n")).get<std::set<std::string>>(); }
    void Completed(int level) { PrefManager::SetInt(ResourceManager::CompletionKey(GameMode::Undefined), level); }
    // Until the scene is up and no loading panel covers it.
    void Settled(const std::string& scene) {
        for (int i = 0; i < 600; ++i) {
            const auto s = Screen();
            if (s["scene"] == scene && s["panels"]["LoadingPanel"] == "Hide") return;
            sim->Frame();
        }
        ADD_FAILURE() << "never reached " << scene;
    }
    // The first bottle poured into the first empty one, the pour settled.
    void PourIntoEmpty() {
        int empty = -1;
        for (size_t i = 0; i < lm().Holders().size() && empty < 0; ++i)
            if (lm().Holders()[i]->Liquids().empty()) empty = static_cast<int>(i);
        ASSERT_GE(empty, 0);
        Tap(0);
        Tap(empty);
        Settle();
    }
    std::string errors;
};

}  // namespace Vialora::Testing
