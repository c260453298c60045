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
// A designer's level from a file: no progress, rewards, counts or offers, no tutorial.
inline bool FromFile() {
    LevelManager* lm = LevelManager::Instance();
    return lm && lm->FromFile();
}
// The number the tutorial and the first levels' gates go by: 0 for a daily level (its number is a
// file number) and for a level from a file, which plays free of them.
inline int TutorialLevelNo() { return IsDaily() || FromFile() ? 0 : LevelNo(); }

}  // namespace Vialora::Screens
