#pragma once
// A tap target that sends the player to the store page. Put it on an object with a Button.
#include "platform/component.h"
#include "platform/event.h"

namespace Vialora {

class RatingButton : public Engine::Component {
public:
    // True once the player was really sent to the store page (the int at "Rated" is 1).
    static bool Rated();
    // GameConfig::Rate(): the ads controller hears that the app is left, the store page opens, and
    // Rated becomes true when the platform took the page.
    static void OpenUrl();

protected:
    void Awake() override;

private:
    Engine::Subscription click_;
};

}  // namespace Vialora
