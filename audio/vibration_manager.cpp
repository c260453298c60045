/*
 * Keeps the vibration switch in PrefManager and raises its event after a change is stored; setting
 * the current value again does nothing.
 */
#include "audio/vibration_manager.h"

#include "economy/pref_manager.h"

namespace Vialora {

namespace {
constexpr const char* kVibration = "IsVibrationEnable";
}  // namespace

bool VibrationManager::IsVibrationEnable() { return PrefManager::GetBool(kVibration, true); }
void VibrationManager::SetIsVibrationEnable(bool value) {
    if (value == IsVibrationEnable()) return;
    PrefManager::SetBool(kVibration, value);
    VibrationStateChanged.Invoke(value);
}

}  // namespace Vialora
