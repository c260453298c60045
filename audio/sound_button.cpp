/*
 * Ties a button and its image to the sound setting. A click only flips the stored setting; the
 * sprite changes when the resulting event comes back through the subscription made in OnEnable, so
 * clicks and changes from elsewhere take the same path.
 */
#include "audio/sound_button.h"

#include "audio/audio_manager.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace Vialora {

void SoundButton::Awake() { Hook(); }

void SoundButton::OnEnable() {
    stateSubscription_ = AudioManager::SoundStateChanged.Subscribe([this](bool on) { ShowState(on); });
    // The setting may have changed elsewhere (the pause screen) while this was hidden.
    ShowState(AudioManager::IsSoundEnable());
}

void SoundButton::Start() {
    Hook();
    ShowState(AudioManager::IsSoundEnable());
}

void SoundButton::OnDisable() { stateSubscription_.Reset(); }

void SoundButton::Hook() {
    if (!_button) _button = gameObject().GetComponent<Engine::Button>();
    if (!_image) _image = gameObject().GetComponent<Engine::Image>();
    // Awake and Start both come here. Remembering the hooked button keeps the second call from
    // subscribing the same click again, which could flip the setting twice per click.
    if (!_button || _button == hookedButton_) return;
    hookedButton_ = _button;
    clickSubscription_ = _button->onClick.Subscribe([this] { OnClick(); });
}

void SoundButton::ShowState(bool soundOn) {
    if (_image) _image->SetSprite(_soundEnableAndDisableSprites[soundOn ? 0 : 1]);
}

void SoundButton::OnClick() { AudioManager::SetIsSoundEnable(!AudioManager::IsSoundEnable()); }

}  // namespace Vialora
