#pragma once
// The small actions many screens share: the click, leaving for the store page or the share sheet,
// and the rewarded-video gate with its "Notice" dialog.
#include <functional>
#include <string>

#include "presentation/rewarded_gate.h"

namespace Vialora::Screens {

// AUDIO_KEY::SOUND_UI_CLICK at volume 1.
void Click();
// The Rate and Share buttons of the menu, the pause and the level-complete panels:
// `LeftApplicationWithoutShowAdsWhenComeBack`, then the store page (or the share sheet with the
// game's link), then the click.
void Rate();
void Share();
std::string ShareText();
inline constexpr const char* kShareTitle = "Select App To Share With";
inline constexpr const char* kNoVideo = "Sorry no video ads available.Check your internet connection!";
// The shared dialog as an information, if there is one (else logged).
void Notice(const std::string& message);
// The gameplay screen's rewarded gates (Skip, the boosters) say that no video is ready in the
// "Notice" dialog; every other gate in a toast.
RewardedGate::Options NoticeWhenNoVideo();

}  // namespace Vialora::Screens
