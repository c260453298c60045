#pragma once
// The advertising-consent question, asked on the first run: yes or no, each written on every
// press, and a link to the privacy policy when the build has one.
#include "platform/event.h"
#include "platform/ui/show_hidable.h"

namespace Engine {
class Button;
class Transform;
}  // namespace Engine

namespace Vialora {

class ConsentPanel : public Engine::ShowHidable {
public:
    Engine::Button* _privatePolicyBtn = nullptr;  // shown exactly when GameManager::ENABLE_POLICY
    Engine::Button* btnYes = nullptr;
    Engine::Button* btnNo = nullptr;

    // The panel the last BuildConsentPanel made, while it lives.
    static ConsentPanel* Instance();

    void OnClickYes();
    void OnClickNo();
    // Opens GameManager::POLICY_LINK; an empty or unusable address is refused with an error line.
    void OnClickPrivacy();

protected:
    void Awake() override;

private:
    void Answer(bool consent);
    Engine::Subscription yes_, no_, privacy_;
};

// The consent panel laid out for the portrait canvas under `parent`, hidden.
Engine::GameObject& BuildConsentPanel(Engine::Transform* parent);

}  // namespace Vialora
