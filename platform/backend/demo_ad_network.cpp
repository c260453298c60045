/*
 * Acts as an ad network inside the game: it decides whether each request fills, answers after a
 * delay, and draws banners and full-screen ads as game objects. The network and its ad objects
 * share one State, which holds the settings, the injected failures and the counters. A load is
 * decided at the moment of the call, but its answer waits on a timer and then goes through the
 * main-thread queue. Events raised by showing, tapping or closing go through the same queue. Each
 * queued call checks a weak reference first, so nothing reaches an ad object that has been
 * deleted.
 */
#include "platform/backend/demo_ad_network.h"

#include <algorithm>
#include <random>

#include "platform/alive.h"
#include "platform/backend/demo_ad_views.h"
#include "platform/game_object.h"
#include "platform/main_thread.h"
#include "platform/time.h"
#include "platform/tween_manager.h"

namespace Engine {

class DemoBanner;

// Held by shared pointer from the network and from each ad object, so an ad that outlives the
// network still has valid settings and counters to work with.
struct DemoAdNetwork::State {
    Mode mode = Mode::Fill;
    std::array<float, kAdKindCount> fillRate{1.0f, 1.0f, 1.0f, 1.0f};
    // How many coming loads and shows of each kind are still to fail; each injected failure takes
    // one off.
    std::array<int, kAdKindCount> failLoads{};
    std::array<int, kAdKindCount> failShows{};
    float latency = kLatencySeconds;
    float expiry = kExpirySeconds;
    // A fixed seed: a script that sets a fill rate of one half sees the same ads on every run.
    std::mt19937 random{20261223u};
    std::vector<Request> requests;
    int initializations = 0;
    std::array<int, kAdKindCount> shown{};
    // The full-screen ad now on screen, whatever its kind. While it lives, all other full-screen
    // shows are refused.
    Alive<DemoAdOverlay> overlay;
    // Plain pointers that cannot dangle: a banner adds itself in its constructor and removes
    // itself in its destructor.
    std::vector<const DemoBanner*> banners;

    static size_t Index(AdKind kind) { return static_cast<size_t>(kind); }

    // Called before the outcome is decided, so the list also holds requests that fail.
    void Record(AdKind kind, const std::string& unitId, const AdRequest& request) {
        requests.push_back({kind, unitId, request.nonPersonalized, Time::realtimeSinceStartup()});
    }

    // Nothing when the request fills, else why not. Decided when the request is made, so injected
    // failures meet requests in the order they were made, answered or not.
    std::optional<AdError> DecideLoad(AdKind kind, const std::string& unitId) {
        // The order of the checks matters. An empty id is refused without using up an injected
        // failure, and an injected failure comes before the mode, so it shows up as a network
        // error even when nothing fills.
        if (unitId.empty()) return AdError{1, "Invalid request: the ad unit id is empty."};
        if (failLoads[Index(kind)] > 0) {
            --failLoads[Index(kind)];
            return AdError{2, "Network error (injected by the demo network)."};
        }
        if (mode == Mode::NoFill) return AdError{3, "No fill."};
        const float rate = fillRate[Index(kind)];
        if (rate >= 1.0f) return std::nullopt;
        // A random number is drawn only for rates strictly between 0 and 1, so requests at 0 or 1
        // do not shift the sequence for the others. At a rate of 0.25 a draw of 0.2 fills and a
        // draw of 0.25 does not.
        if (rate <= 0.0f || std::uniform_real_distribution<float>(0.0f, 1.0f)(random) >= rate)
            return AdError{3, "No fill."};
        return std::nullopt;
    }

    std::optional<AdError> DecideShow(AdKind kind) {
        // Refusing because of another ad leaves the injected failures untouched for the next show
        // that gets this far.
        if (overlay.Get()) return AdError{4, "Another full-screen ad is showing."};
        if (failShows[Index(kind)] > 0) {
            --failShows[Index(kind)];
            return AdError{5, "The ad failed to show (injected by the demo network)."};
        }
        if (mode == Mode::ShowFail) return AdError{5, "The ad failed to show."};
        return std::nullopt;
    }
};

namespace {

using NetState = DemoAdNetwork::State;

// Runs fn on the main thread once `seconds` of real time have passed, unless the owner of `alive`
// is gone by then. The delay runs on the tween clock with the time scale ignored; the call itself
// goes through the main-thread queue, where a phone SDK's answers arrive.
void Later(float seconds, std::weak_ptr<void> alive, std::function<void()> fn) {
    Tweens::DelayedCall(
        seconds,
        [alive = std::move(alive), fn = std::move(fn)] {
            // The check sits inside the posted call, not in the timer, because the owner can also
            // disappear between the timer firing and the queue running.
            MainThread::Post([alive, fn] {
                if (!alive.expired()) fn();
            });
        },
        /*ignoreTimeScale*/ true);
}

// For events that follow directly from a call or a tap: the caller finishes first, and the handler
// runs from the queue, where it is free to destroy the ad.
void Soon(std::weak_ptr<void> alive, std::function<void()> fn) {
    MainThread::Post([alive = std::move(alive), fn = std::move(fn)] {
        if (!alive.expired()) fn();
    });
}

// Every ad object carries a token; its posted events hold only a weak reference to it, so an event
// for an object that was destroyed meanwhile is dropped. An event handler may destroy the object
// that raised it: a posted call touches its object after raising an event only while the token
// shows the object still lives.
class Token {
public:
    std::weak_ptr<void> Weak() const { return token_; }

private:
    std::shared_ptr<char> token_ = std::make_shared<char>('t');
};

}  // namespace

// --- banner ---------------------------------------------------------------------------------------

class DemoBanner final : public IBannerView {
public:
    DemoBanner(std::shared_ptr<NetState> net, std::string unitId) : net_(std::move(net)), unitId_(std::move(unitId)) {
        net_->banners.push_back(this);
    }
    ~DemoBanner() override {
        // The flag has to be set first: it makes UpdateStrip remove the strip instead of only
        // hiding it.
        destroyed_ = true;
        UpdateStrip();
        std::erase(net_->banners, this);
    }

    void LoadAd(const AdRequest& request) override {
        if (destroyed_) return;
        net_->Record(AdKind::Banner, unitId_, request);
        const uint64_t generation = ++generation_;
        // The capture runs DecideLoad now, not when the delay is over, so later changes of mode or
        // fill rate do not affect a request already made.
        Later(net_->latency, token_.Weak(), [this, generation, error = net_->DecideLoad(AdKind::Banner, unitId_)] {
            // Two quick loads get generations 1 and 2; the first answer then finds 2 and drops
            // out, so only the latest request reports back.
            if (destroyed_ || generation != generation_) return;  // a newer request, or destroyed
            if (error) {
                // A failed reload also takes down a banner that an earlier load had put on screen.
                loaded_ = false;
                UpdateStrip();
                OnBannerAdLoadFailed.Invoke(*error);
                return;
            }
            // Like a phone SDK's, a loaded banner goes on screen unless it was hidden; the handler
            // decides first, so a banner nobody wants is never drawn.
            loaded_ = true;
            const auto alive = token_.Weak();
            OnBannerAdLoaded.Invoke();
            // The handler may have deleted this banner, and then no member may be touched. If it
            // only called Hide or Destroy, the flags already say so and UpdateStrip follows them.
            if (!alive.expired()) UpdateStrip();
        });
    }
    void Show() override {
        // Showing before the load is done draws nothing yet; it only clears the wish to hide,
        // which the answer then reads.
        hidden_ = false;
        UpdateStrip();
    }
    void Hide() override {
        hidden_ = true;
        UpdateStrip();
    }
    void Destroy() override {
        destroyed_ = true;
        ++generation_;
        UpdateStrip();
    }
    const std::string& UnitId() const override { return unitId_; }

    bool OnScreen() const {
        GameObject* go = strip_.Get();
        return go && go->activeSelf();
    }

private:
    // The single place that brings the strip in line with the loaded, hidden and destroyed flags.
    // Callers change a flag and then call this; repeating it without a change does nothing. The
    // strip is built when it is first wanted and afterwards switched on and off. Each change from
    // off to on counts as one banner shown.
    void UpdateStrip() {
        GameObject* go = strip_.Get();
        if (destroyed_) {
            if (go) GameObject::Destroy(go);
            strip_ = {};
            return;
        }
        const bool wanted = loaded_ && !hidden_;
        if (!wanted) {
            if (go) go->SetActive(false);
            return;
        }
        if (!go) {
            // The strip's callback holds only a weak reference to the banner, so a tap queued just
            // before the banner is deleted raises no event.
            go = &DemoBannerStrip::Build(unitId_, [this, alive = token_.Weak()] {
                      Soon(alive, [this] { OnAdOpening.Invoke(); });
                  }).gameObject();
            strip_ = Alive<GameObject>(go);
            ++net_->shown[NetState::Index(AdKind::Banner)];
            return;
        }
        if (!go->activeSelf()) {
            go->SetActive(true);
            ++net_->shown[NetState::Index(AdKind::Banner)];
        }
    }

    std::shared_ptr<NetState> net_;
    std::string unitId_;
    Token token_;
    uint64_t generation_ = 0;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    Alive<GameObject> strip_;
};

// --- full-screen ads --------------------------------------------------------------------------------

namespace {

// What interstitials, rewarded ads and app-open ads share: one load, one show, an hour of shelf life.
class FullScreen {
public:
    // A load goes from Idle through Loading to Loaded, or back to Idle when it fails. Showing
    // lasts until the close has come through the queue, and then the ad is Done.
    enum class Status { Idle, Loading, Loaded, Showing, Done };

    FullScreen(std::shared_ptr<NetState> net, AdKind kind, std::string unitId)
        : net_(std::move(net)), kind_(kind), unitId_(std::move(unitId)) {}
    ~FullScreen() { TakeOffScreen(); }

    // Can turn false without any call or event, just because the shelf life has run out.
    bool IsLoaded() const { return !destroyed_ && status_ == Status::Loaded && !Expired(); }
    void MarkLoaded() {
        status_ = Status::Loaded;
        loadedAt_ = Time::realtimeSinceStartup();
    }

    // Why the ad cannot go on screen now, or nothing.
    std::optional<AdError> RefuseShow() {
        // The ad's own reasons come first and DecideShow last, because DecideShow may use up an
        // injected failure, which should only happen to an ad that could otherwise be shown.
        if (destroyed_) return AdError{6, "The ad was destroyed."};
        if (status_ == Status::Showing || status_ == Status::Done) return AdError{7, "The ad has already been shown."};
        if (status_ != Status::Loaded) return AdError{8, "The ad is not ready."};
        if (Expired()) return AdError{9, "The ad has expired."};
        return net_->DecideShow(kind_);
    }

    // Puts the ad on screen; onReward (rewarded ads only) and onClose come from the overlay.
    void PutOnScreen(std::function<void()> onReward, std::function<void()> onClose) {
        status_ = Status::Showing;
        ++net_->shown[NetState::Index(kind_)];
        const float closeAfter = kind_ == AdKind::Interstitial ? DemoAdNetwork::kInterstitialCloseAfter : 0.0f;
        const float rewardAfter = kind_ == AdKind::Rewarded ? DemoAdNetwork::kRewardedSeconds : -1.0f;
        DemoAdOverlay& overlay = DemoAdOverlay::Build(kind_, unitId_, closeAfter, rewardAfter);
        overlay.onReward = std::move(onReward);
        // The close goes through the queue, so the status stays Showing until then and another
        // Show in between is refused as already shown. The status changes before the handler runs,
        // since the handler may delete this ad.
        overlay.onClose = [this, alive = token_.Weak(), onClose = std::move(onClose)] {
            Soon(alive, [this, onClose] {
                status_ = Status::Done;
                onClose();
            });
        };
        overlay_ = Alive<DemoAdOverlay>(&overlay);
        // Also noted in the shared state, so that other ads are refused while this one is up and
        // CurrentOverlay can report it.
        net_->overlay = overlay_;
    }

    void Destroy() {
        destroyed_ = true;
        ++generation_;
        TakeOffScreen();
    }

    std::shared_ptr<NetState> net_;
    AdKind kind_;
    std::string unitId_;
    Token token_;
    uint64_t generation_ = 0;
    Status status_ = Status::Idle;
    bool destroyed_ = false;

private:
    // With an expiry of 3600, an ad loaded at second 100 is refused from second 3700 on. An expiry
    // of 0 makes each ad stale at once.
    bool Expired() const { return Time::realtimeSinceStartup() - loadedAt_ >= net_->expiry; }
    void TakeOffScreen() {
        if (DemoAdOverlay* o = overlay_.Get()) {
            o->Remove();
            // Emptied here so the next show does not depend on when the removed overlay is really
            // gone, and only if the entry is this ad's own, so another ad's overlay stays
            // registered.
            if (net_->overlay.Get() == o) net_->overlay = {};
        }
        overlay_ = {};
    }

    double loadedAt_ = 0;
    Alive<DemoAdOverlay> overlay_;
};

// Interstitials and rewarded ads: the same object model, the rewarded one also pays.
template <typename Base, AdKind Kind>
class DemoFullScreenAd final : public Base {
public:
    DemoFullScreenAd(std::shared_ptr<NetState> net, std::string unitId)
        : ad_(std::move(net), Kind, std::move(unitId)) {}

    void LoadAd(const AdRequest& request) override {
        if (ad_.destroyed_) return;
        ad_.net_->Record(Kind, ad_.unitId_, request);
        // From here until the answer IsLoaded is false, even if an earlier load had succeeded.
        ad_.status_ = FullScreen::Status::Loading;
        const uint64_t generation = ++ad_.generation_;
        Later(ad_.net_->latency, ad_.token_.Weak(),
              [this, generation, error = ad_.net_->DecideLoad(Kind, ad_.unitId_)] {
                  if (ad_.destroyed_ || generation != ad_.generation_) return;  // a newer request, or destroyed
                  if (error) {
                      ad_.status_ = FullScreen::Status::Idle;
                      this->OnAdFailedToLoad.Invoke(*error);
                      return;
                  }
                  ad_.MarkLoaded();
                  // Raising the event is the last step, because its handler may delete this
                  // object.
                  this->OnAdLoaded.Invoke();
              });
    }
    bool IsLoaded() const override { return ad_.IsLoaded(); }
    void Show() override {
        if (auto error = ad_.RefuseShow()) {
            // A refusal leaves the status alone, so an ad turned away because another was showing
            // is still loaded and can be shown later. The error is copied, as the local one is
            // gone when the queue runs.
            Soon(ad_.token_.Weak(), [this, e = *error] { this->OnAdFailedToShow.Invoke(e); });
            return;
        }
        std::function<void()> onReward;
        // Only the rewarded base has the reward event, so this branch must not be compiled for
        // interstitials. For them the callback stays empty.
        if constexpr (Kind == AdKind::Rewarded)
            onReward = [this, alive = ad_.token_.Weak()] {
                Soon(alive, [this] { this->OnUserEarnedReward.Invoke(AdReward{"Reward", 1}); });
            };
        ad_.PutOnScreen(std::move(onReward), [this] { this->OnAdClosed.Invoke(); });
        Soon(ad_.token_.Weak(), [this] { this->OnAdOpening.Invoke(); });
    }
    void Destroy() override { ad_.Destroy(); }

private:
    // Holds the token the queued calls check. It goes away together with this object, so their
    // captured pointer is not used after that.
    FullScreen ad_;
};

class DemoAppOpenAd final : public IAppOpenAd {
public:
    DemoAppOpenAd(std::shared_ptr<NetState> net, std::string unitId)
        : ad_(std::move(net), AdKind::AppOpen, std::move(unitId)) {
        // Built only once a load has succeeded, so it starts out loaded and its shelf life counts
        // from here.
        ad_.MarkLoaded();
    }

    void Show() override {
        if (auto error = ad_.RefuseShow()) {
            Soon(ad_.token_.Weak(), [this, e = *error] { OnAdFailedToPresentFullScreenContent.Invoke(e); });
            return;
        }
        ad_.PutOnScreen(nullptr, [this] { OnAdDidDismissFullScreenContent.Invoke(); });
        Soon(ad_.token_.Weak(), [this] { OnAdDidPresentFullScreenContent.Invoke(); });
        Soon(ad_.token_.Weak(), [this] { OnAdDidRecordImpression.Invoke(); });
        // In micro-units, 2500 is 0.0025 dollars.
        Soon(ad_.token_.Weak(), [this] { OnPaidEvent.Invoke(AdValue{"USD", 2500}); });
    }
    void Destroy() override { ad_.Destroy(); }

private:
    FullScreen ad_;
};

using DemoInterstitialAd = DemoFullScreenAd<IInterstitialAd, AdKind::Interstitial>;
using DemoRewardedAd = DemoFullScreenAd<IRewardedAd, AdKind::Rewarded>;

}  // namespace

// --- the network ------------------------------------------------------------------------------------

std::optional<DemoAdNetwork::Mode> DemoAdNetwork::ParseMode(std::string_view name) {
    if (name == "fill") return Mode::Fill;
    if (name == "nofill") return Mode::NoFill;
    if (name == "showfail") return Mode::ShowFail;
    return std::nullopt;
}

const char* DemoAdNetwork::ModeName(Mode mode) {
    switch (mode) {
        case Mode::NoFill: return "nofill";
        case Mode::ShowFail: return "showfail";
        default: return "fill";
    }
}

DemoAdNetwork::DemoAdNetwork() : state_(std::make_shared<State>()) {}
DemoAdNetwork::~DemoAdNetwork() = default;

void DemoAdNetwork::SetMode(Mode mode) { state_->mode = mode; }
DemoAdNetwork::Mode DemoAdNetwork::mode() const { return state_->mode; }
void DemoAdNetwork::SetFillRate(AdKind kind, float rate) {
    // Values outside the range are pulled to its ends: 1.5 becomes 1 and fills each time.
    state_->fillRate[State::Index(kind)] = std::clamp(rate, 0.0f, 1.0f);
}
float DemoAdNetwork::FillRate(AdKind kind) const { return state_->fillRate[State::Index(kind)]; }
void DemoAdNetwork::SetLatency(float seconds) { state_->latency = std::max(0.0f, seconds); }
float DemoAdNetwork::Latency() const { return state_->latency; }
void DemoAdNetwork::SetExpiry(float seconds) { state_->expiry = std::max(0.0f, seconds); }
// Adds to the failures still waiting: asking for 2 and then for 1 fails the next three loads of
// that kind. Negative numbers count as 0.
void DemoAdNetwork::FailNextLoads(AdKind kind, int n) { state_->failLoads[State::Index(kind)] += std::max(0, n); }
void DemoAdNetwork::FailNextShows(AdKind kind, int n) { state_->failShows[State::Index(kind)] += std::max(0, n); }

const std::vector<DemoAdNetwork::Request>& DemoAdNetwork::Requests() const { return state_->requests; }
int DemoAdNetwork::Initializations() const { return state_->initializations; }
int DemoAdNetwork::Shown(AdKind kind) const { return state_->shown[State::Index(kind)]; }

std::optional<DemoAdNetwork::Overlay> DemoAdNetwork::CurrentOverlay() const {
    // The values are copied out, so the caller holds a snapshot that does not follow the
    // countdown.
    const DemoAdOverlay* o = state_->overlay.Get();
    if (!o) return std::nullopt;
    return Overlay{o->kind(), o->SecondsLeft(), o->CanClose(), o->unitId()};
}

int DemoAdNetwork::BannersOnScreen() const {
    return static_cast<int>(std::count_if(state_->banners.begin(), state_->banners.end(),
                                          [](const DemoBanner* b) { return b->OnScreen(); }));
}

std::string DemoAdNetwork::BannerOnScreen() const {
    // Goes through the banners in the order they were created and names the first one visible; an
    // empty string means none is.
    for (const DemoBanner* b : state_->banners)
        if (b->OnScreen()) return b->UnitId();
    return {};
}

// Counts banner objects that exist, including hidden ones and those on which Destroy was called
// but which have not been deleted yet.
int DemoAdNetwork::BannerViews() const { return static_cast<int>(state_->banners.size()); }

void DemoAdNetwork::Initialize(std::function<void()> ready) {
    ++state_->initializations;
    if (!ready) return;
    // The shared state itself serves as the sign of life, so an ad object that still holds it
    // keeps this answer coming. With a latency of 1 second, ready is called after half a second.
    Later(state_->latency / 2, state_, std::move(ready));
}

std::unique_ptr<IBannerView> DemoAdNetwork::CreateBanner(const std::string& unitId, AdSize, AdPosition) {
    return std::make_unique<DemoBanner>(state_, unitId);
}

std::unique_ptr<IInterstitialAd> DemoAdNetwork::CreateInterstitial(const std::string& unitId) {
    return std::make_unique<DemoInterstitialAd>(state_, unitId);
}

std::unique_ptr<IRewardedAd> DemoAdNetwork::CreateRewarded(const std::string& unitId) {
    return std::make_unique<DemoRewardedAd>(state_, unitId);
}

void DemoAdNetwork::LoadAppOpen(const std::string& unitId, AdOrientation, const AdRequest& request,
                                AppOpenLoaded done) {
    state_->Record(AdKind::AppOpen, unitId, request);
    // Without a callback the request is still recorded, but no outcome is decided, so it uses up
    // no injected failure.
    if (!done) return;
    Later(state_->latency, state_,
          [net = state_, unitId, done = std::move(done), error = state_->DecideLoad(AdKind::AppOpen, unitId)] {
              if (error) {
                  done(nullptr, *error);
                  return;
              }
              done(std::make_unique<DemoAppOpenAd>(net, unitId), std::nullopt);
          });
}

}  // namespace Engine
