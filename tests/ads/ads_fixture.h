#pragma once
// The game with its ads controller (the AdMob adapter) over the demo ad network, driven frame by
// frame. Seconds here are real seconds: 60 frames of the headless backend, whatever the time scale.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ads/ads_admob.h"
#include "app/sim/sim_button.h"
#include "audio/sound_controller.h"
#include "platform/audio_source.h"
#include "platform/backend/headless/headless_backend.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {

using Engine::AdKind;
using Mode = Engine::DemoAdNetwork::Mode;

class AdsScenario : public Scenario {
protected:
    void SetUp() override { StartAds(Mode::Fill); }
    void StartAds(Mode mode, bool dev = true) {
        Sim::Options o;
        o.dev = dev;
        o.ads = mode;
        Start(o);
    }
    Orvik::Ads::AdsAdmob& ads() { return *static_cast<Orvik::Ads::AdsAdmob*>(Orvik::Ads::AdsController::Instance()); }
    Engine::DemoAdNetwork& net() { return sim->Backend().AdNetwork(); }
    void Seconds(float s) { sim->Frames(static_cast<int>(std::lround(s * 60.0f))); }
    bool PressClose() { return Sim::PressButton(*sim, Engine::DemoAdNetwork::kCloseControl); }
    AdKind OverlayKind() { return net().CurrentOverlay().value().kind; }
    bool HasOverlay() { return net().CurrentOverlay().has_value(); }

    std::vector<Engine::DemoAdNetwork::Request> RequestsOf(AdKind kind) {
        std::vector<Engine::DemoAdNetwork::Request> out;
        for (const auto& r : net().Requests())
            if (r.kind == kind) out.push_back(r);
        return out;
    }
    int CountLog(const std::string& text) const {
        return static_cast<int>(std::count_if(sim->AllLogs().begin(), sim->AllLogs().end(),
                                              [&](const Engine::LogLine& l) { return l.text == text; }));
    }

    // The background music, playing, so muting it can be seen.
    void PlayMusic() { SoundController::Instance()->PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND); }
    bool MusicMuted() {
        SoundController* sc = SoundController::Instance();
        return sc && sc->objMusic && sc->objMusic->myAudioSource->mute();
    }
};

}  // namespace Vialora::Testing
