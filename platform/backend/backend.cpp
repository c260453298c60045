/*
 * Keeps a list of installed backends and points the runtime's renderer and audio device and the
 * application's URL opener at the newest one. The other services (share sheet, haptics, save
 * files, data sync) look that backend up on each call, so they need no wiring. The list holds
 * plain pointers and owns nothing, so a backend has to be uninstalled before it is destroyed.
 */
#include "platform/backend/backend.h"

#include "platform/application.h"
#include "platform/debug.h"
#include "platform/preferences_persistence.h"
#include "platform/process_state.h"
#include "platform/runtime.h"

namespace Engine {

namespace {
// Installed backends, newest last: when the newest goes (a test's own backend inside a fixture's),
// the one before it is the backend again.
std::vector<IBackend*> installed;
std::vector<Share::Record> shared;
const ResetHook kForgetShares{"share records", [] { shared.clear(); }};
}  // namespace

namespace {
// A null backend clears all three hooks, so none keeps pointing into a backend that has gone.
void Wire(IBackend* backend) {
    Runtime& rt = Runtime::Get();
    rt.SetRenderer(backend ? &backend->Renderer() : nullptr);
    rt.SetAudioDevice(backend ? &backend->AudioDevice() : nullptr);
    Application::SetUrlOpener(backend ? &backend->UrlOpener() : nullptr);
}
}  // namespace

void InstallBackend(IBackend& backend) {
    // Installing a backend again moves it to the end instead of listing it twice.
    std::erase(installed, &backend);
    installed.push_back(&backend);
    Wire(&backend);
}

void UninstallBackend(IBackend& backend) {
    // Read before the erase changes the end of the list. With A then B installed, removing A
    // leaves B wired, while removing B wires A again.
    const bool wasCurrent = !installed.empty() && installed.back() == &backend;
    std::erase(installed, &backend);
    if (wasCurrent) Wire(installed.empty() ? nullptr : installed.back());
}

IBackend* InstalledBackend() { return installed.empty() ? nullptr : installed.back(); }

void SyncPersistentData() {
    if (IBackend* b = InstalledBackend()) b->SyncPersistentData();
}

std::unique_ptr<PreferencesPersistence> IBackend::SaveFileFor(const std::filesystem::path& file) {
    return std::make_unique<FilePreferencesPersistence>(file);
}

std::unique_ptr<PreferencesPersistence> SaveFilePersistence(const std::filesystem::path& file) {
    if (IBackend* b = InstalledBackend()) return b->SaveFileFor(file);
    return std::make_unique<FilePreferencesPersistence>(file);
}

void Share::Open(const std::string& text, const std::string& title) {
    // Recorded before the hand-off, so the record exists even with no backend installed.
    shared.push_back({text, title});
    if (IBackend* b = InstalledBackend())
        b->ShareSheet().Share(text, title);
    else
        Debug::Log("Share: no share sheet to hand \"" + title + "\" to");
}

const std::vector<Share::Record>& Share::Shared() { return shared; }

namespace {
class NoHaptics : public IHaptics {
public:
    void Vibrate(int) override {}
};
std::vector<int> pulses;
bool recordingPulses = false;
const ResetHook kForgetPulses{"vibration pulses", [] { pulses.clear(); }};
}  // namespace

IHaptics& IBackend::Haptics() {
    static NoHaptics none;
    return none;
}

void Vibration::Pulse(int milliseconds) {
    if (recordingPulses) pulses.push_back(milliseconds);
    if (IBackend* b = InstalledBackend()) b->Haptics().Vibrate(milliseconds);
}

const std::vector<int>& Vibration::Pulses() { return pulses; }

// Switching recording off keeps the pulses already recorded.
void Vibration::SetRecording(bool on) { recordingPulses = on; }

}  // namespace Engine
