#pragma once
// What the game scene's screens ask of the level being played.
#include "audio/audio_key.h"
#include "audio/sound_controller.h"
#include "core/level_manager.h"

namespace Vialora::Screens {

inline void Sound(AUDIO_KEY key) {
    if (SoundController* sc = SoundController::Instance()) sc->PlaySound(key, 1.0f);
}
inline bool IsDaily() {
    LevelManager* lm = LevelManager::Instance();
    return lm && lm->GameMode == GameMode::DailyChallenge;
}
inline int LevelNo() {
    LevelManager* lm = LevelManager::Instance();
    return lm ? lm->Level.no : 0;
}

}  // namespace Vialora::Screens
