#pragma once
// Makes the push-messaging SDK ready at start-up. When it starts it asks the SDK to check its
// dependencies; only an available SDK sets isReady and raises OnFirebaseReadyToUse, once. An
// unavailable one leaves push messaging off for the whole run, without a word in the log.
#include "platform/backend/backend.h"
#include "platform/event.h"
#include "platform/singleton.h"

namespace Vialora {

class FirebaseServices : public Engine::Singleton<FirebaseServices> {
public:
    // Raised at most once per run, on the main thread; a subscriber added later is not called.
    static inline Engine::Event<> OnFirebaseReadyToUse;
    bool isReady = false;

protected:
    void Start() override;

private:
    void OnDependenciesChecked(Engine::IPushMessaging::DependencyStatus status);
};

}  // namespace Vialora
