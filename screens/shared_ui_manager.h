#pragma once
// The panels every scene shares, on one canvas that lives as long as the app: the loading panel,
// the dialog, pause, shop, gift, and (from their own floors) skins, get-skin and rating. Built in
// the start-up scene; the static accessors answer null before that.
//
// It also runs scene changes behind the loading panel for GameManager::LoadScene: the panel animates
// in, the scene changes under it, and it animates out over the new scene. A change asked while the
// panel is already up waits for it; a newer request replaces an older pending one, and a direct
// change (no loading panel: `--level`, a restart) drops whatever was pending.
#include <map>
#include <string>
#include <string_view>

#include "platform/event.h"
#include "platform/singleton.h"
#include "platform/ui/loading_panel.h"
#include "platform/ui/pop_up_panel.h"

namespace Vialora {

class PausePanel;
class ShopPanel;
class PopupGift;

class SharedUIManager : public Engine::Singleton<SharedUIManager> {
public:
    Engine::LoadingPanel* _loadingPanel = nullptr;
    Engine::PopUpPanel* _popUpPanel = nullptr;
    Vialora::PausePanel* _pausePanel = nullptr;
    Vialora::ShopPanel* _shopPanel = nullptr;
    Vialora::PopupGift* _giftPanel = nullptr;

    static Engine::PopUpPanel* PopUpPanel();
    static Engine::LoadingPanel* LoadingPanel();
    static Vialora::PausePanel* PausePanel();
    static Vialora::ShopPanel* ShopPanel();
    static Vialora::PopupGift* PopupGift();
    // The subsystems' panels (skins, get-skin, rating, ...), registered by the name of their
    // scene object when the shared canvas is built; null for a name nobody registered.
    void Register(Engine::ShowHidable& panel);
    static Engine::ShowHidable* Panel(std::string_view name);

protected:
    void OnInit() override;
    void Update() override;

private:
    bool LoadWithPanel(const std::string& scene, float speed);
    void OnPanelShown();
    bool Overtaken() const;

    Engine::Subscription loadSeam_, shopActive_, showShop_, started_, won_;
    std::map<std::string, Engine::ShowHidable*, std::less<>> panels_;
    std::string pendingScene_;
    long pendingRequest_ = -1;  // GameManager's request number the pending change answers
    long scenesAtRequest_ = 0;  // and the runtime's scene count then: any change since overtakes it
    bool reopenAfterHide_ = false;
    float pendingSpeed_ = 1.0f;
};

}  // namespace Vialora
