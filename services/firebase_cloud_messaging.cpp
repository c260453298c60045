/*
 * Waits for the ready event, then subscribes to tokens and messages. The SDK's callbacks only post
 * to the main thread, where the handlers set the flag, extend the sender list and write the log,
 * so that state needs no lock.
 */
#include "services/firebase_cloud_messaging.h"

#include "platform/alive.h"
#include "platform/backend/backend.h"
#include "platform/debug.h"
#include "platform/main_thread.h"
#include "services/firebase_services.h"

namespace Vialora {

void FirebaseCloudMessaging::OnInit() {
    ready_ = FirebaseServices::OnFirebaseReadyToUse.Subscribe([this] { OnFirebaseReady(); });
}

void FirebaseCloudMessaging::OnFirebaseReady() {
    Engine::IBackend* backend = Engine::InstalledBackend();
    if (!backend) return;
    Engine::Debug::Log("Registration firebase message");
    Engine::IPushMessaging& push = backend->PushMessaging();
    // The callbacks hold this handle instead of `this`, because a posted call can run after the
    // object is gone. Get is asked inside the posted call, on the main thread, and null drops the
    // event.
    const Engine::Alive<FirebaseCloudMessaging> self(this);
    // The token stays on the SDK's thread: only the fact that it came crosses to the game.
    token_ = push.SubscribeTokenReceived([self](const std::string&) {
        Engine::MainThread::Post([self] {
            if (FirebaseCloudMessaging* fcm = self.Get()) fcm->OnTokenReceived();
        });
    });
    message_ = push.SubscribeMessageReceived([self](Engine::IPushMessaging::Message message) {
        // Only the sender's name is moved into the posted call; the rest of the message ends with
        // the callback.
        Engine::MainThread::Post([self, from = std::move(message.from)] {
            if (FirebaseCloudMessaging* fcm = self.Get()) fcm->OnMessageReceived(from);
        });
    });
}

void FirebaseCloudMessaging::OnTokenReceived() {
    tokenReceived_ = true;
    Engine::Debug::Log("Received a registration token");
}

void FirebaseCloudMessaging::OnMessageReceived(const std::string& from) {
    messagesFrom_.push_back(from);
    Engine::Debug::Log("Received a new message from: " + from);
}

}  // namespace Vialora
