// A rewarded video that was not there comes back by itself: after a network outage, after the
// loaded ad went stale, after a show that failed. The player meets it on the hint button with no
// hints left (a release build, the AdMob adapter, which leaves failed loads to the callers).
#include <nlohmann/json.hpp>
#include <string>

#include "economy/game_statics.h"
#include "platform/backend/headless/headless_backend.h"
#include "tests/support/screens_fixture.h"

namespace Vialora::Testing {
namespace {

using Mode = Engine::DemoAdNetwork::Mode;

class RewardedRecovery : public ScreensScenario {
protected:
    Engine::DemoAdNetwork& Net() { return sim->Backend().AdNetwork(); }
    nlohmann::json Ads() { return nlohmann::json::parse(Run("ads\n")); }
    bool VideoOnScreen() {
        const auto overlay = Ads()["overlay"];
        return !overlay.is_null() && overlay["kind"] == "rewarded";
    }
    // A hint tap with no hints in hand; true when it put a video on screen. Nothing to show is said
    // in the notice, which is closed again (a show that fails says nothing).
    bool TapHint(bool noticeWhenNone = true) {
        GameStatics::SetITEM_HINT(0);
        Run("button UIButtonHint\n");
        sim->Wait(0.3f);
        if (VideoOnScreen()) return true;
        const auto dialog = Screen()["dialog"];
        EXPECT_EQ(dialog.is_null(), !noticeWhenNone);
        if (!dialog.is_null()) {
            EXPECT_EQ(dialog["message"], "Sorry no video ads available.Check your internet connection!");
            Run("button Ok\n");
            sim->Wait(0.5f);
        }
        return false;
    }
};

TEST_F(RewardedRecovery, TheTapAfterTheVideoCameBackFindsIt) {
    enum class Loss { Outage, Expired, ShowFailed };
    struct Case {
        const char* name;
        Loss loss;
    };
    for (const Case& c : {Case{"network outage", Loss::Outage}, Case{"ad expired", Loss::Expired},
                          Case{"failed show", Loss::ShowFailed}}) {
        SCOPED_TRACE(c.name);
        Sim::Options o;
        if (c.loss == Loss::Outage) o.ads = Mode::NoFill;
        Start(o);
        AnswerConsent();
        Net().SetExpiry(60.0f);
        sim->Wait(1.5f);
        Completed(4);
        Run("button btnPlay\n");
        Settled("Main");
        sim->Wait(0.5f);

        switch (c.loss) {
            case Loss::Outage:
                // Three taps during the outage, each with its notice; then the network is back.
                for (int i = 0; i < 3; ++i) EXPECT_FALSE(TapHint()) << "tap " << i;
                Run("adnet fill\n");
                sim->Wait(12.0f);  // past the retry the last tap's failed load waits for
                break;
            case Loss::Expired:
                sim->Wait(61.0f);
                EXPECT_FALSE(TapHint()) << "the stale ad does not play";
                EXPECT_FALSE(Ads()["rewarded"]["loaded"].get<bool>()) << "and is no longer claimed";
                sim->Wait(1.5f);
                break;
            case Loss::ShowFailed:
                Net().FailNextShows(Engine::AdKind::Rewarded, 1);
                EXPECT_FALSE(TapHint(/*noticeWhenNone*/ false)) << "the show fails";
                EXPECT_FALSE(Ads()["rewarded"]["loaded"].get<bool>()) << "the failed show used the ad up";
                sim->Wait(1.5f);
                break;
        }
        EXPECT_TRUE(TapHint()) << "the next tap plays a video";
        sim->Wait(15.2f);
        Run("button btnAdClose\n");
        sim->Wait(0.5f);
        EXPECT_EQ(GameStatics::ITEM_HINT(), 4) << "five hints paid, one used";
    }
    EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace Vialora::Testing
