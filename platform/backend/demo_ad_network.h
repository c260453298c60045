#pragma once
// The demo ad network: the ad SDK of the headless, desktop and browser backends. It behaves like a
// real network seen from the game (requests answered about a second later, ads that do not always
// fill, shows that can fail, loaded ads that go stale after an hour) and what it shows is real: a
// banner strip along the bottom naming its ad unit, and full-screen overlays drawn with the engine's
// UI above everything else, which keep taps off the game behind them.
//
//   interstitial   a countdown of 5 s, then the close control "btnAdClose"
//   rewarded       close at any time; the reward is earned after 15 s, closing earlier earns nothing
//   app open       close at once
//
// Countdowns and latency run on real time, so a game paused by time scale still sees its ads
// through. Every event reaches the game through the main-thread queue, as a phone SDK's would.
//
// Behaviour is set per network (the scripted driver's --ads and adnet):
//
//   network.SetMode(DemoAdNetwork::Mode::NoFill);           // nothing fills from now on
//   network.SetFillRate(AdKind::Interstitial, 0.5f);        // half the interstitial requests fill
//   network.FailNextShows(AdKind::Rewarded, 1);             // the next rewarded show fails
//
// The network outlives app relaunches in one process, as the outside world would: its behaviour
// and its record of requests and impressions stay; what it has on screen goes with the scene objects.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/ad_sdk.h"

namespace Engine {

class DemoAdNetwork : public IAdSdk {
public:
    enum class Mode {
        Fill,      // requests fill at each kind's fill rate (all 1 unless set) and shows work
        NoFill,    // no request fills
        ShowFail,  // requests fill as with Fill, every show fails
    };
    static std::optional<Mode> ParseMode(std::string_view name);  // "fill", "nofill", "showfail"
    static const char* ModeName(Mode mode);

    static constexpr float kLatencySeconds = 1.0f;
    static constexpr float kExpirySeconds = 3600.0f;
    static constexpr float kInterstitialCloseAfter = 5.0f;
    static constexpr float kRewardedSeconds = 15.0f;
    static constexpr const char* kCloseControl = "btnAdClose";

    DemoAdNetwork();
    ~DemoAdNetwork() override;
    DemoAdNetwork(const DemoAdNetwork&) = delete;
    DemoAdNetwork& operator=(const DemoAdNetwork&) = delete;

    // Behaviour.
    void SetMode(Mode mode);
    Mode mode() const;
    // Clamped to 0..1; used while the mode is Fill or ShowFail.
    void SetFillRate(AdKind kind, float rate);
    float FillRate(AdKind kind) const;
    void SetLatency(float seconds);
    float Latency() const;
    // How long a loaded full-screen ad stays good to show.
    void SetExpiry(float seconds);
    // The next n loads (or shows) of a kind fail whatever the mode; injected failures add up.
    void FailNextLoads(AdKind kind, int n);
    void FailNextShows(AdKind kind, int n);

    // What the network saw.
    struct Request {
        AdKind kind;
        std::string unitId;
        bool nonPersonalized;
        double realtime;  // seconds since start-up when it was asked
    };
    const std::vector<Request>& Requests() const;
    int Initializations() const;
    // Impressions: full-screen ads put on screen, banners brought on screen.
    int Shown(AdKind kind) const;

    // What the player sees.
    struct Overlay {
        AdKind kind;
        float secondsLeft;  // until the close control (interstitial) or the reward (rewarded)
        bool canClose;
        std::string unitId;
    };
    std::optional<Overlay> CurrentOverlay() const;
    int BannersOnScreen() const;
    // The unit id shown on the banner strip on screen, or empty.
    std::string BannerOnScreen() const;
    // Banner views that exist (shown or not), for tests of the adapter's bookkeeping.
    int BannerViews() const;

    // The SDK.
    void Initialize(std::function<void()> ready) override;
    std::unique_ptr<IBannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::unique_ptr<IInterstitialAd> CreateInterstitial(const std::string& unitId) override;
    std::unique_ptr<IRewardedAd> CreateRewarded(const std::string& unitId) override;
    void LoadAppOpen(const std::string& unitId, AdOrientation orientation, const AdRequest& request,
                     AppOpenLoaded done) override;

    struct State;  // shared with the ad objects, which may outlive the network

private:
    std::shared_ptr<State> state_;
};

}  // namespace Engine
