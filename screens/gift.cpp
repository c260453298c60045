#include "screens/gift.h"

#include <cmath>
#include <cstdio>

#include "economy/game_config.h"
#include "economy/game_statics.h"
#include "platform/alive.h"
#include "platform/process_state.h"
#include "platform/subscriptions.h"
#include "platform/time.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/toast.h"
#include "presentation/ui_kit.h"
#include "screens/screen_actions.h"
#include "screens/shared_ui_manager.h"

namespace Vialora {

struct GiftStateReset {
    static void Run() { UIButtonGift::_giftTime = -1.0f; }
};

namespace {
const Engine::ResetHook kForgetGiftTime{"gift time", [] { GiftStateReset::Run(); }};
float Now() { return static_cast<float>(Engine::Time::realtimeSinceStartup()); }
}  // namespace

void UIButtonGift::Start() {
    if (_giftTime < 0.0f) _giftTime = Now() + intervalGiftTime;
    _currentTime = Now();
    if (_currentTime < _giftTime) {
        canGetGift = false;
        _currentRemainTime = static_cast<int>(std::lround(_giftTime - _currentTime));
        StartCountdown();
    } else {
        canGetGift = true;
    }
    UpdateUI();
}

void UIButtonGift::UpdateUI() {
    if (objFree) objFree->SetActive(canGetGift);
    if (txtCountTime) txtCountTime->gameObject().SetActive(!canGetGift);
}

void UIButtonGift::StartCountdown() {
    CancelInvoke("UpdateTime");
    // On real time, recomputed from the gift time on every tick, so a pause or a slow frame never
    // leaves the countdown behind the clock.
    InvokeRepeating(
        "UpdateTime", [this] { UpdateTime(); }, 0.0f, 1.0f);
}

void UIButtonGift::UpdateTime() {
    // The design's tick lowers the count by one each second; counting from the clock says the
    // same while the game runs and stays right across a pause or a time scale of 0.
    const int left = static_cast<int>(std::ceil(_giftTime - Now() - 1.0f));
    _currentRemainTime = left < _currentRemainTime - 1 ? left : _currentRemainTime - 1;
    if (_currentRemainTime <= 0) {
        canGetGift = true;
        UpdateUI();
        CancelInvoke("UpdateTime");
        return;
    }
    if (txtCountTime) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%02d:%02d", _currentRemainTime / 60, _currentRemainTime % 60);
        txtCountTime->SetText(buf);
    }
}

void UIButtonGift::GetGift() {
    canGetGift = false;
    _giftTime = Now() + intervalGiftTime;
    _currentRemainTime = static_cast<int>(intervalGiftTime);
    UpdateUI();
    StartCountdown();
}

void UIButtonGift::OnClick() {
    if (!canGetGift) {
        Engine::Toast::ShowShortText("Rewarded is not ready!");
        return;
    }
    if (PopupGift* popup = SharedUIManager::PopupGift()) popup->SetUIButtonGift(this);
    Screens::Click();
}

void PopupGift::SetUIButtonGift(UIButtonGift* button) {
    btnGift = button;
    gift_ = Engine::Alive<UIButtonGift>(button);
    if (!Showing()) Show(true, nullptr);
}

UIButtonGift* PopupGift::LiveGiftButton() const { return gift_.Get(); }

bool PopupGift::PayNormalGift() {
    UIButtonGift* gift = LiveGiftButton();
    if (!gift || !gift->canGetGift) return false;
    GameStatics::SetITEM_HINT(GameStatics::ITEM_HINT() + 1);
    Engine::Toast::ShowShortText("Get 01 Hints!");
    gift->GetGift();
    return true;
}

void PopupGift::OnClickNormalGift() {
    if (PayNormalGift() && Showing()) Hide(true, nullptr);
    Screens::Click();
}

void PopupGift::PayDoubleGift() {
    GameStatics::SetITEM_HINT(GameStatics::ITEM_HINT() + 2);
    Engine::Toast::ShowShortText("Get 02 Hints!");
    if (UIButtonGift* gift = LiveGiftButton()) gift->GetGift();
    if (Showing() && CurrentShowState() != Engine::ShowState::HideAnimation) Hide(true, nullptr);
}

void PopupGift::OnClickDoubleGift() {
    UIButtonGift* gift = LiveGiftButton();
    if (!gift || !gift->canGetGift) {
        Screens::Click();
        return;
    }
    // The reward may arrive after the pop-up was closed or the scene changed: it pays once, to a
    // pop-up that still exists and a gift that is still open.
    gate_.Request(Engine::WhileAlive(this, [this] {
        if (UIButtonGift* g = LiveGiftButton(); g && g->canGetGift) PayDoubleGift();
    }));
    Screens::Click();
}

void PopupGift::OnClickClose() {
    // Closing takes the normal gift: the hint is paid and the countdown restarts, so closing
    // cannot be repeated for free hints.
    PayNormalGift();
    Screens::Click();
    if (Showing() && CurrentShowState() != Engine::ShowState::HideAnimation) Hide(true, nullptr);
}

PopupGift& BuildPopupGift(Engine::Transform& parent) {
    using namespace Ui;
    auto [root, popup, frame] =
        ModalPanel<PopupGift>("PopupGift", parent, {0.0f, 60.0f}, {820.0f, 820.0f}, "Free gift");
    Transform& f = frame.transform();
    MakeImage("imgGift", f, {0.0f, 115.0f}, {300.0f, 300.0f}, Colors::kText, Sprites::kGift);
    Label("txtGift", f, "A free hint is waiting for you!", 46, {0.0f, -100.0f}, {740.0f, 100.0f});
    // Two wide buttons under it with the frame's margin outside them, so the longer caption has room.
    popup.btnNormalGift = &MakeButton("btnNormalGift", f, "Get 1 hint", {-185.0f, -265.0f}, {350.0f, 130.0f});
    popup.btnDoubleGift =
        &MakeButton("btnDoubleGift", f, "Video: 2 hints", {185.0f, -265.0f}, {350.0f, 130.0f}, Colors::kButtonGreen);
    // Both captions in one size, small enough that the longer one keeps to one line.
    for (Engine::Button* b : {popup.btnNormalGift, popup.btnDoubleGift})
        b->gameObject().GetComponentInChildren<Engine::Text>()->SetFontSize(44);
    popup.btnClose = &MakeButton("btnClose", f, "X", {350.0f, 350.0f}, {100.0f, 100.0f}, Colors::kBadge);
    auto& subs = root.AddComponent<Engine::Subscriptions>();
    PopupGift* p = &popup;
    subs.Add(popup.btnNormalGift->onClick.Subscribe([p] { p->OnClickNormalGift(); }));
    subs.Add(popup.btnDoubleGift->onClick.Subscribe([p] { p->OnClickDoubleGift(); }));
    subs.Add(popup.btnClose->onClick.Subscribe([p] { p->OnClickClose(); }));
    return popup;
}

}  // namespace Vialora
