#include "screens/after_level_offers.h"

#include "core/level_manager.h"
#include "platform/ui/show_hidable.h"
#include "screens/shared_ui_manager.h"
#include "services/rating_pop_up.h"

namespace Vialora {
namespace {

struct Offer {
    const char* name;
    OfferMoment moment;
    const char* panel;  // the shared panel it opens, by its registered name; null: shown in place
    bool (*due)(const OfferContext&);
};

// In the order they open when two fall on one moment. The get-skin pop-up of a try-out level opens
// at the level's start, from the level controller's try-out rule (LevelManager::GetBottleTry), which
// also dresses the board in the skin on trial.
const Offer kOffers[] = {
    // After every win from the sixth, until the player rated or declined for good.
    {"rating", OfferMoment::Win, "RatingPopUp", [](const OfferContext&) { return RatingPopUp::Available(); }},
    // Every tenth level of the numbered sequence: the level-complete panel's gift view.
    {"gift", OfferMoment::LevelComplete, nullptr, [](const OfferContext& c) { return !c.daily && c.level % 10 == 0; }},
};

}  // namespace

OfferContext AfterLevelOffers::Now() {
    OfferContext c;
    if (LevelManager* lm = LevelManager::Instance()) {
        c.level = lm->Level.no;
        c.daily = lm->GameMode == GameMode::DailyChallenge;
        c.fromFile = lm->FromFile();
    }
    return c;
}

bool AfterLevelOffers::Due(std::string_view name, const OfferContext& context) {
    if (context.fromFile) return false;
    for (const Offer& o : kOffers)
        if (name == o.name) return o.due(context);
    return false;
}

void AfterLevelOffers::Run(OfferMoment moment, const OfferContext& context) {
    if (context.fromFile) return;
    for (const Offer& o : kOffers) {
        if (o.moment != moment || !o.panel || !o.due(context)) continue;
        Engine::ShowHidable* panel = SharedUIManager::Panel(o.panel);
        if (panel && !panel->Showing()) panel->Show(true, nullptr);
    }
}

}  // namespace Vialora
