#pragma once
// The sound and music settings. The values live in the preferences store (a missing key means
// on; only a stored 1 means on); the object itself carries no state and exists only so the
// start-up scene can hold one like the other managers.
#include "platform/event.h"
#include "platform/singleton.h"

namespace Vialora {

class AudioManager : public Engine::Singleton<AudioManager> {
public:
    // Raised with the new value, only when a setter really changes the setting.
    static inline Engine::Event<bool> SoundStateChanged;
    static inline Engine::Event<bool> MusicStateChanged;

    static bool IsSoundEnable();
    static void SetIsSoundEnable(bool value);
    static bool IsMusicEnable();
    static void SetIsMusicEnable(bool value);
};

}  // namespace Vialora
