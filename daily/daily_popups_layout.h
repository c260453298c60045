#pragma once
// The layout of the daily challenge's pop-up, in the game's style: the calendar and the trophy
// list share one framed pop-up, switched by two tabs ("tabCalendar", "tabTrophies").
//
//   ui._challengePanel = &BuildPopupDailyChallenge(canvas.transform());   // starts hidden
#include "platform/game_object.h"

namespace Vialora {

class PopupDailyChallenge;

// The pop-up (a modal panel, inactive) with its calendar and, on its second tab, the trophy list.
Engine::GameObject& BuildPopupDailyChallenge(Engine::Transform& canvas);
// The trophy list under `parent`, taking its cups from `popup`.
Engine::GameObject& BuildPopupDailyCollection(Engine::Transform& parent, PopupDailyChallenge& popup);

}  // namespace Vialora
