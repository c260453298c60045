#pragma once
// The coin balance on screen, with the button beside it that opens the shop. It follows the
// balance only while enabled; when it comes back it shows the balance of that moment.
//
// Build it inactive, set the two fields, then activate it (fields set later are still picked up
// before its first frame).
#include "platform/component.h"
#include "platform/event.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Vialora {

class CoinUpdator : public Engine::Component {
public:
    Engine::Text* txtCoin = nullptr;        // scene-set
    Engine::Button* btnMoreCoin = nullptr;  // scene-set

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void HookButton();
    void Refresh();
    void OnClickMoreCoin();

    Engine::Subscription coinSubscription_;
    Engine::Subscription clickSubscription_;
    Engine::Button* hookedButton_ = nullptr;
};

}  // namespace Vialora
