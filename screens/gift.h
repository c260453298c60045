#pragma once
// The gift button (on the menu) that opens every 10 minutes of play and pays hints through its pop-up.
#include "platform/alive.h"
#include "platform/component.h"
#include "platform/ui/show_hidable.h"
#include "presentation/rewarded_gate.h"

namespace Engine {
class Button;
class Text;
}  // namespace Engine

namespace Vialora {

class UIButtonGift : public Engine::Component {
public:
    static constexpr float intervalGiftTime = 600.0f;

    Engine::Text* txtCountTime = nullptr;
    Engine::GameObject* objFree = nullptr;
    bool canGetGift = false;

    // Marks the gift as taken and restarts the 600 s countdown.
    void GetGift();
    void OnClick();
    int RemainSeconds() const { return _currentRemainTime; }

protected:
    void Start() override;

private:
    void UpdateUI();
    void StartCountdown();
    void UpdateTime();

    static inline float _giftTime = -1.0f;
    float _currentTime = 0.0f;
    int _currentRemainTime = 0;
    friend struct GiftStateReset;
};

class PopupGift : public Engine::ShowHidable {
public:
    Engine::Button* btnClose = nullptr;
    Engine::Button* btnNormalGift = nullptr;
    Engine::Button* btnDoubleGift = nullptr;
    UIButtonGift* btnGift = nullptr;

    void SetUIButtonGift(UIButtonGift* button);
    void OnClickNormalGift();
    void OnClickDoubleGift();
    void OnClickClose();

private:
    // The gift, when it is still open: one hint, and the countdown restarts. False when nothing was paid.
    bool PayNormalGift();
    void PayDoubleGift();
    UIButtonGift* LiveGiftButton() const;
    Engine::Alive<UIButtonGift> gift_;
    RewardedGate gate_{{RewardedGate::ToastNotReady, RewardedGate::ToastNotFinished, false}};
};

PopupGift& BuildPopupGift(Engine::Transform& parent);

}  // namespace Vialora
