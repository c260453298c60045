#include "screens/after_level_offers.h"

#include "core/level_manager.h"
#include "platform/ui/show_hidable.h"
#include "screens/shared_ui_manager.h"
#include "services/rating_pop_up.h"
#include "skins/popup_get_skin.h"

namespace Vialora {
namespace {

struct Offer {
    const char* name;
    OfferMoment moment;
    bool (*due)(const OfferContext&);
    // Opens it; null: an offer its panel shows in place (asked through Due).
    void (*open)(const OfferContext&);
};

// The shared panel registered under `name`, shown unless it is up already.
void ShowShared(const char* name) {
    Engine::ShowHidable* panel = SharedUIManager::Panel(name);
    if (panel && !panel->Showing()) panel->Show(true, nullptr);
}

// In the order they open when two fall on one moment.
const Offer kOffers[] = {
    // On levels from 10 whose number ends in 2, the skin the try-out found neither unlocked nor
    // offered before (LevelManager::GetBottleTry has put it on the bottles and marked it offered).
    // The newest get-skin pop-up built offers it; asked while it is up, it offers the new skin in place.
    {"get-skin", OfferMoment::LevelStart, [](const OfferContext& c) { return c.skinOffered >= 0; },
     [](const OfferContext& c) {
         if (PopupGetSkin* popup = PopupGetSkin::Instance()) popup->Show(c.skinOffered, true, nullptr);
     }},
    // After every win from the sixth, until the player rated or declined for good.
    {"rating", OfferMoment::Win, [](const OfferContext&) { return RatingPopUp::Available(); },
     [](const OfferContext&) { ShowShared("RatingPopUp"); }},
    // Every tenth level of the numbered sequence: the level-complete panel's gift view.
    {"gift", OfferMoment::LevelComplete, [](const OfferContext& c) { return !c.daily && c.level % 10 == 0; }, nullptr},
};

}  // namespace

OfferContext AfterLevelOffers::Now() {
    OfferContext c;
    if (LevelManager* lm = LevelManager::Instance()) {
        c.level = lm->Level.no;
        c.daily = lm->GameMode == GameMode::DailyChallenge;
        c.fromFile = lm->FromFile();
        c.skinOffered = lm->SkinOffered();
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
    for (const Offer& o : kOffers)
        if (o.moment == moment && o.open && o.due(context)) o.open(context);
}

}  // namespace Vialora
