/*
 * Keeps the vibration switch in the preferences and, while it is on, turns game moments into
 * pulses of fixed length.
 */
#include "audio/vibration_manager.h"

#include "economy/pref_manager.h"
#include "platform/backend/backend.h"

namespace Vialora {

namespace {
constexpr const char* kVibration = "IsVibrationEnable";
}  // namespace

bool VibrationManager::IsVibrationEnable() { return PrefManager::GetBool(kVibration, true); }
// Setting true when nothing is stored changes nothing, as a missing key reads as on. The value is
// stored before listeners are told.
void VibrationManager::SetIsVibrationEnable(bool value) {
    if (value == IsVibrationEnable()) return;
    PrefManager::SetBool(kVibration, value);
    VibrationStateChanged.Invoke(value);
}

void VibrationManager::Vibrate(Moment moment) {
    if (!IsVibrationEnable()) return;
    switch (moment) {
        case Moment::Landing: Engine::Vibration::Pulse(kLandingMs); break;
        case Moment::BottleComplete: Engine::Vibration::Pulse(kBottleCompleteMs); break;
        case Moment::Win: Engine::Vibration::Pulse(kWinMs); break;
    }
}

}  // namespace Vialora
