#pragma once
// The one place that decides what the game offers around a level, and in which order: each offer is
// a row of kOffers in after_level_offers.cpp (its moment, its rule, how it opens). The shared panels run the moments
// the level controller raises (its start, the win); the level-complete panel asks here; no panel decides for itself.
//
//   AfterLevelOffers::Run(OfferMoment::Win, AfterLevelOffers::Now());     // opens what is due
//   if (AfterLevelOffers::Due("gift", ctx)) ShowTheGift();               // an offer shown in place
#include <string_view>

namespace Vialora {

enum class OfferMoment {
    LevelStart,    // the level's first frame, the skin try-out done
    Win,           // the winning pour landed (the board is still up)
    LevelComplete  // the level-complete panel opened
};

struct OfferContext {
    int level = 0;
    bool daily = false;
    bool fromFile = false;  // a designer's level: no offer at all
    int skinOffered = -1;   // the bottle skin the level's try-out offers for good, or -1
};

class AfterLevelOffers {
public:
    // The level being played, as the offers' rules read it.
    static OfferContext Now();
    // Opens, in the table's order, every offer of this moment that is due and has a panel.
    static void Run(OfferMoment moment, const OfferContext& context);
    // Whether the offer of that name is due (for an offer its panel shows in place).
    static bool Due(std::string_view name, const OfferContext& context);
};

}  // namespace Vialora
