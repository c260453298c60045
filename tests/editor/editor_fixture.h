/*
 * Gives a test a running editor that it changes with script lines and inspects through JSON. SetUp
 * starts a driver on a portrait screen, and a test may call Start again for another size. Do and
 * Fill change the board, while the bottle and popup readers go through State, which runs "editor
 * state" afresh, so a result kept in a variable goes stale after the next command. Level files are
 * read and written under the driver's own data folder.
 */
#pragma once
// The level editor scene on the headless backend, driven through vialora-sim's own commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/sim/editor_commands.h"
#include "app/sim/sim_driver.h"
#include "editor/holder_editor.h"
#include "editor/level_editor_manager.h"
#include "platform/atomic_file.h"

namespace Vialora::Testing {

class EditorScenario : public ::testing::Test {
protected:
    void SetUp() override { Start(1080, 1920); }
    void Start(int width, int height) {
        // The old driver goes before the new one is built; assigning over it would keep both alive
        // during construction, and Sim::Editor() takes no argument to tell them apart.
        sim.reset();
        Sim::Options o;
        o.scene = "LevelEditor";
        o.screenWidth = width;
        o.screenHeight = height;
        sim = std::make_unique<Sim::SimDriver>(std::move(o));
        ASSERT_NE(Sim::Editor(), nullptr);
    }
    // Runs script lines; each must be well-formed.
    void Do(std::initializer_list<std::string> lines) {
        // Ok means the line was understood, not that the editor agreed: "editor save abc" passes
        // here and shows its refusal in a popup. A failed ASSERT leaves Do, not the calling test.
        for (const std::string& line : lines) {
            std::ostringstream out;
            std::string error;
            ASSERT_EQ(sim->Execute(line, out, &error), Sim::SimDriver::Status::Ok) << line << ": " << error;
        }
    }
    nlohmann::json State() {
        std::ostringstream out;
        std::string error;
        EXPECT_EQ(sim->Execute("editor state", out, &error), Sim::SimDriver::Status::Ok) << error;
        return nlohmann::json::parse(out.str());
    }
    // The colour ids of every bottle, bottom first.
    nlohmann::json Values() {
        nlohmann::json out = nlohmann::json::array();
        const nlohmann::json state = State();
        for (const auto& b : state["bottles"]) out.push_back(b["values"]);
        return out;
    }
    std::string PopupText() {
        const auto s = State();
        return s["popup"].is_null() ? std::string() : s["popup"]["text"].get<std::string>();
    }
    std::string PopupKind() {
        const auto s = State();
        return s["popup"].is_null() ? std::string() : s["popup"]["kind"].get<std::string>();
    }
    LevelEditor::LevelEditorManager& editor() { return *Sim::Editor(); }
    std::filesystem::path LevelFile(int n) const {
        return sim->DataFolder() / "LevelCreated" / ("lv" + std::to_string(n) + ".json");
    }
    std::string FileText(int n) const { return Engine::ReadWholeFile(LevelFile(n)).value_or("<missing>"); }
    void WriteLevelFile(int n, const std::string& text) const {
        ASSERT_TRUE(Engine::WriteFileAtomically(LevelFile(n), text));
    }
    // Fills bottle i with the given units through the controls.
    void Fill(int i, std::initializer_list<int> colours) {
        Do({"editor tool pick"});
        // A tap on the selected bottle would put it down, so it is skipped then. With nothing
        // selected the value is null, which also differs from i. Units go on top of those already
        // there.
        if (State()["selected"] != i) Do({"editor tap " + std::to_string(i)});
        for (int c : colours) Do({"editor color " + std::to_string(c)});
    }
    bool LogContains(const std::string& text) const { return sim->LogContains(text); }
    std::unique_ptr<Sim::SimDriver> sim;
};

}  // namespace Vialora::Testing
