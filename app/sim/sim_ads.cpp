/*
 * Answers a script's questions about advertising and changes how the demo ad network behaves.
 * AdsJson joins two sources, the flags kept by the game's ads controller and the counts and
 * overlay kept by the driver's network. ExecuteAdsCommand recognises its own lines and leaves the
 * rest to its caller.
 */
#include "app/sim/sim_ads.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "ads/ads_controller.h"
#include "platform/backend/headless/headless_backend.h"

namespace Vialora::Sim {

using json = nlohmann::ordered_json;
using Engine::AdKind;

std::string AdsJson(SimDriver& driver) {
    const Orvik::Ads::AdsController* c = Orvik::Ads::AdsController::Instance();
    const Engine::DemoAdNetwork& net = driver.AdNetwork();
    // Without a controller every flag reads as it would before InitAds.
    auto flag = [c](bool Orvik::Ads::AdsController::*field) { return c ? c->*field : false; };
    using A = Orvik::Ads::AdsController;
    // The ordered JSON type keeps keys as inserted, so the line has the same layout each time.
    json j;
    j["isInited"] = flag(&A::isInited);
    j["banner"] = {{"loading", flag(&A::isLoadingBanner)},
                   {"loaded", flag(&A::isLoadedBanner)},
                   {"showing", flag(&A::isShowingBanner)},
                   {"needShow", flag(&A::isNeedShowBanner)}};
    j["interstitial"] = {{"loading", flag(&A::isLoadingInter)}, {"loaded", flag(&A::isLoadedInter)}};
    // Seconds of real time since start-up, to the hundredth.
    const double next = c ? static_cast<double>(c->nextTimeInterval) : 0.0;
    // Scales, rounds and scales back: 12.3456 becomes 1235 and then 12.35.
    j["nextTimeInterval"] = std::round(next * 100.0) / 100.0;
    j["rewarded"] = {{"loading", flag(&A::isLoadingRewarded)}, {"loaded", flag(&A::isLoadedRewarded)}};
    // Counted by the network, so these figures are there even without a controller.
    j["shown"] = {{"banner", net.Shown(AdKind::Banner)},
                  {"interstitial", net.Shown(AdKind::Interstitial)},
                  {"rewarded", net.Shown(AdKind::Rewarded)},
                  {"appOpen", net.Shown(AdKind::AppOpen)}};
    j["rewardsPaid"] = c ? c->RewardsPaid() : 0;
    // The key is written either way, so a script can test it for null instead of for absence.
    if (auto o = net.CurrentOverlay())
        j["overlay"] = {{"kind", Engine::AdKindName(o->kind)},
                        {"secondsLeft", std::round(static_cast<double>(o->secondsLeft) * 100.0) / 100.0}};
    else
        j["overlay"] = nullptr;
    return j.dump();
}

std::optional<SimDriver::Status> ExecuteAdsCommand(SimDriver& driver, const std::vector<std::string>& words,
                                                   std::ostream& out, std::string* error) {
    // An empty result means the line is not one of these commands, which differs from Malformed:
    // that is a known command with bad arguments.
    if (words.empty()) return std::nullopt;
    auto malformed = [&](const std::string& m) {
        if (error) *error = m;
        return SimDriver::Status::Malformed;
    };
    if (words[0] == "ads") {
        if (words.size() != 1) return malformed("ads takes no arguments");
        out << AdsJson(driver) << "\n";
        return SimDriver::Status::Ok;
    }
    if (words[0] == "adnet") {
        // A missing word, an extra word and an unknown mode all end as no mode, and so share one
        // message and leave the network as it was.
        auto mode = words.size() == 2 ? Engine::DemoAdNetwork::ParseMode(words[1]) : std::nullopt;
        if (!mode) return malformed("adnet takes fill, nofill or showfail");
        driver.AdNetwork().SetMode(*mode);
        return SimDriver::Status::Ok;
    }
    return std::nullopt;
}

}  // namespace Vialora::Sim
