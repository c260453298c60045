#include "services/firebase_services.h"

#include "platform/alive.h"
#include "platform/main_thread.h"

namespace Vialora {

void FirebaseServices::Start() {
    Engine::IBackend* backend = Engine::InstalledBackend();
    if (!backend || Instance() != this) return;
    // The SDK answers on its own thread; the answer waits for the main thread's next drain.
    backend->PushMessaging().CheckAndFixDependencies(
        [self = Engine::Alive<FirebaseServices>(this)](Engine::IPushMessaging::DependencyStatus status) {
            Engine::MainThread::Post([self, status] {
                if (FirebaseServices* services = self.Get()) services->OnDependenciesChecked(status);
            });
        });
}

void FirebaseServices::OnDependenciesChecked(Engine::IPushMessaging::DependencyStatus status) {
    if (status != Engine::IPushMessaging::DependencyStatus::Available || isReady) return;
    isReady = true;
    OnFirebaseReadyToUse.Invoke();
}

}  // namespace Vialora
