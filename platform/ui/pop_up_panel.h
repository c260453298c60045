#pragma once
// The game's one dialog: a title, a message and up to as many buttons as its layout holds.
//
//   popUp.ShowAsConfirmation("Skip level", "Watch a video to skip?", [](bool yes) { ... });
//   popUp.ShowAsInfo("Sorry", "No video is ready.", nullptr);
//
// A button hides the dialog (animated) and then calls its callback at once, without waiting for
// the hide. Asked to show while it is still visible, or still animating out, the dialog takes the
// new texts and buttons and shows them: nothing asked of it is lost.
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/show_hidable.h"

namespace Engine {

class Text;
class Button;

class PopUpPanel : public ShowHidable {
public:
    struct ViewModel {
        struct Button {
            std::string Title;
            std::function<void()> Callback;
        };
        std::string Title;
        std::string Message;
        std::vector<Button> Buttons;
    };

    Text* _titleTxt = nullptr;
    Text* _messageTxt = nullptr;
    std::vector<Engine::Button*> _buttons;

    const ViewModel& MViewModel() const { return _mViewModel; }
    // Throws InvalidOperationError("Too Many Buttons") when the model has more buttons than the
    // layout; nothing changes then.
    void SetMViewModel(ViewModel model);

    void ShowAsConfirmation(const std::string& title, const std::string& message, std::function<void(bool)> callback);
    void ShowAsInfo(const std::string& title, const std::string& message, std::function<void()> onClose);

    void Show(bool animate, std::function<void()> completed) override {
        ShowHidable::Show(animate, std::move(completed));
    }
    void Hide(bool animate, std::function<void()> completed) override {
        ShowHidable::Hide(animate, std::move(completed));
    }

private:
    void Present();
    void Tap(size_t index);

    ViewModel _mViewModel;
    std::vector<Subscription> clicks_;
};

}  // namespace Engine
