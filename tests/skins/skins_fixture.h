#pragma once
// The skins panel and the get-skin pop-up in the real game, driven through the scripted driver:
// taps go through the real input path by control name, the ads controller is a scripted stand-in.
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/sim/sim_controls.h"
#include "app/sim/sim_skins.h"
#include "audio/sound_controller.h"
#include "economy/ads_seam.h"
#include "platform/sprite_renderer.h"
#include "platform/ui/toast.h"
#include "skins/popup_get_skin.h"
#include "skins/skin_item.h"
#include "skins/skins_panel.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {

// An ads controller that has (or has not) a video and hands its answer back when the test says.
// With nothing loaded a show answers no at once and is not counted, as the controller's does.
struct ScriptedAds {
    bool loaded = true;
    bool starts = true;
    int shows = 0;
    std::vector<std::function<void(bool)>> callbacks;
    Engine::Subscription loadedSeam, showSeam;
    void Install() {
        loadedSeam = AdsSeam::AskVideoReward.Install([this] { return loaded; });
        showSeam = AdsSeam::ShowVideoReward.Install([this](std::function<void(bool)> cb) {
            if (!loaded) return false;
            ++shows;
            if (starts) callbacks.push_back(std::move(cb));
            return starts;
        });
    }
    void Answer(bool earned, size_t which = 0) { callbacks.at(which)(earned); }
};

class Skins : public Scenario {
protected:
    void SetUp() override {
        Scenario::SetUp();
        AnswerConsent();
        ads.Install();
        Engine::Toast::TakeShown();
    }
    SkinsPanel& Panel() { return *Sim::FindSkinsPanel(); }
    void Open() { ASSERT_TRUE(Sim::OpenSkinsPanel(*sim)); }
    // Presses a control through the driver's `button` command; false when it was not on screen.
    bool Press(const std::string& name) {
        const bool found = OnScreen(name);
        std::ostringstream out;
        std::string error;
        EXPECT_EQ(sim->Execute("button " + name, out, &error), Sim::SimDriver::Status::Ok) << error;
        return found;
    }
    bool OnScreen(const std::string& name) { return Sim::FindControl(name) != nullptr; }
    nlohmann::json State() { return nlohmann::json::parse(Sim::SkinsJson()); }
    // Lets the unlock buttons' pause after an unlock run out.
    void Rest() { sim->Wait(SkinsPanel::kUnlockPause + 0.05f); }
    std::vector<int> LockedTiles() {
        std::vector<int> out;
        const nlohmann::json s = State();
        for (const auto& t : s["tiles"])
            if (t["locked"].get<bool>()) out.push_back(t["id"].get<int>());
        return out;
    }
    size_t Clicks() const {
        size_t n = 0;
        if (SoundController* sc = SoundController::Instance())
            for (const auto& p : sc->PlayedSounds()) n += p.key == AUDIO_KEY::SOUND_UI_CLICK;
        return n;
    }
    // Every bottle of the running level wears skin `id` (file number id + 1).
    bool BottlesWear(int id) {
        const std::string front = "Images/Bottle/bottle-" + std::to_string(id + 1) + "_front";
        if (!sim->Level() || lm().Holders().empty()) return false;
        for (const Holder* h : lm().Holders())
            if (!h->skinRenderer || !h->skinRenderer->sprite() || h->skinRenderer->sprite()->name != front)
                return false;
        return true;
    }
    ScriptedAds ads;
};

}  // namespace Vialora::Testing
