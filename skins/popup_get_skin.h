#pragma once
// The get-skin pop-up: the level-start try-out has put a locked bottle skin on the bottles and
// offers it here. Get pays with a rewarded video (at once in a development build): the skin is
// unlocked, chosen and stays on the bottles. Close puts the chosen skin back.
//
// It opens as the "get-skin" offer of a level's start (screens/after_level_offers.cpp): the newest
// pop-up built is the one offered, also while its parent is not active yet.
#include "platform/ui/show_hidable.h"
#include "presentation/rewarded_gate.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Vialora {

class PopupGetSkin : public Engine::ShowHidable {
public:
    // Scene-set.
    Engine::Button* btnClose = nullptr;
    Engine::Button* btnGet = nullptr;
    Engine::Image* imgBottle = nullptr;

    int idBotlle = 0;

    // The newest pop-up built (null once it is destroyed); the builder makes each new one current.
    static PopupGetSkin* Instance();
    void MakeCurrent();

    using ShowHidable::Show;
    // Offers bottle skin idBottle. Asked again while it is up, it offers the new skin in place.
    void Show(int idBottle, bool animate, std::function<void()> completed);
    void OnClick_BtnGet();
    void OnClick_BtnClose();
    void GetReward();
    bool IsVideoPending() const { return gate_.Pending(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The skin is the player's once the video paid, whether or not the pop-up is still up.
    static void PayReward(Engine::Alive<PopupGetSkin> popup, int idBottle);

    RewardedGate gate_{{RewardedGate::ToastNotReady, RewardedGate::ToastNotFinished, false}};
    Engine::Subscription closeClick_;
    Engine::Subscription getClick_;
    Engine::Subscription arrived_;
};

}  // namespace Vialora
