#include "platform/ui/pop_up_panel.h"

#include "platform/errors.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sounds.h"

namespace Engine {

void PopUpPanel::SetMViewModel(ViewModel model) {
    if (model.Buttons.size() > _buttons.size()) throw InvalidOperationError("Too Many Buttons");
    if (_titleTxt) _titleTxt->SetText(model.Title);
    if (_messageTxt) _messageTxt->SetText(model.Message);
    clicks_.clear();
    for (size_t i = 0; i < _buttons.size(); ++i) {
        Engine::Button* b = _buttons[i];
        if (!b) continue;
        const bool used = i < model.Buttons.size();
        b->gameObject().SetActive(used);
        if (!used) continue;
        clicks_.push_back(b->onClick.Subscribe([this, i] { Tap(i); }));
        // A dialog's buttons are known by their captions ("Yes", "No", "Ok"), to players and scripts.
        b->gameObject().SetName(model.Buttons[i].Title);
        if (Text* label = b->gameObject().GetComponentInChildren<Text>(true)) label->SetText(model.Buttons[i].Title);
    }
    _mViewModel = std::move(model);
}

void PopUpPanel::Tap(size_t index) {
    if (index >= _mViewModel.Buttons.size()) return;
    // The callback may show the dialog again with a new model: keep this one's callback alive.
    std::function<void()> callback = _mViewModel.Buttons[index].Callback;
    if (CurrentShowState() == ShowState::Show || CurrentShowState() == ShowState::ShowAnimation) Hide(true, nullptr);
    if (callback) callback();
}

void PopUpPanel::Present() {
    const ShowState state = CurrentShowState();
    if (state == ShowState::Show || state == ShowState::ShowAnimation) return;  // the new content is up already
    // Animating out: the hide is overtaken and the dialog opens again with what was just asked.
    if (state == ShowState::HideAnimation) SetCurrentShowState(ShowState::Hide);
    Show(true, nullptr);
}

void PopUpPanel::ShowAsConfirmation(const std::string& title, const std::string& message,
                                    std::function<void(bool)> callback) {
    auto answer = [callback](bool yes) {
        return [callback, yes] {
            if (callback) callback(yes);
            UiSounds::Click();
        };
    };
    SetMViewModel({title, message, {{"Yes", answer(true)}, {"No", answer(false)}}});
    Present();
}

void PopUpPanel::ShowAsInfo(const std::string& title, const std::string& message, std::function<void()> onClose) {
    SetMViewModel({title, message, {{"Ok", [onClose] {
                                         if (onClose) onClose();
                                         UiSounds::Click();
                                     }}}});
    Present();
}

}  // namespace Engine
