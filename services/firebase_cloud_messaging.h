#pragma once
// Registers for push messages once the SDK is ready (FirebaseServices), then logs the arrival of
// the registration token and of each message. The token's value is neither logged nor kept: it
// is the address of this device for whoever holds it.
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/singleton.h"

namespace Vialora {

class FirebaseCloudMessaging : public Engine::Singleton<FirebaseCloudMessaging> {
public:
    // What has arrived this run, for the scripted driver and the tests.
    bool TokenReceived() const { return tokenReceived_; }
    const std::vector<std::string>& MessagesFrom() const { return messagesFrom_; }

protected:
    void OnInit() override;

private:
    void OnFirebaseReady();
    void OnTokenReceived();
    void OnMessageReceived(const std::string& from);

    Engine::Subscription ready_, token_, message_;
    bool tokenReceived_ = false;
    std::vector<std::string> messagesFrom_;
};

}  // namespace Vialora
