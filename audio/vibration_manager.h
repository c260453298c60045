#pragma once
// The vibration setting. It is stored and shown on the pause screen; nothing in the game vibrates,
// so no code reads it for any other purpose.
#include "platform/event.h"
#include "platform/singleton.h"

namespace Vialora {

class VibrationManager : public Engine::Singleton<VibrationManager> {
public:
    // Raised with the new value, only when the setter really changes the setting.
    static inline Engine::Event<bool> VibrationStateChanged;

    static bool IsVibrationEnable();
    static void SetIsVibrationEnable(bool value);

    // The game's moments that vibrate, only while the setting is on: a short pulse where a pour
    // lands, a stronger one where it completes a bottle, the strongest for a won level.
    enum class Moment { Landing, BottleComplete, Win };
    static constexpr int kLandingMs = 12, kBottleCompleteMs = 35, kWinMs = 80;
    static void Vibrate(Moment moment);
};

}  // namespace Vialora
