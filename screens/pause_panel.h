#pragma once
// The settings and pause panel, shared by every scene and opened from the gameplay screen's Menu.
#include <vector>

#include "platform/event.h"
#include "platform/sprite.h"
#include "platform/ui/show_hidable.h"

namespace Engine {
class Button;
class Image;
}  // namespace Engine

namespace Vialora {

class PausePanel : public Engine::ShowHidable {
public:
    Engine::Button* _rateBtn = nullptr;
    Engine::Button* _shareBtn = nullptr;
    Engine::GameObject* objOnSound = nullptr;
    Engine::GameObject* objOffSound = nullptr;
    Engine::Image* baseSound = nullptr;
    Engine::GameObject* objOnMusic = nullptr;
    Engine::GameObject* objOffMusic = nullptr;
    Engine::Image* baseMusic = nullptr;
    Engine::GameObject* objOffVibration = nullptr;  // may be absent
    Engine::GameObject* btnBlindMode = nullptr;
    Engine::GameObject* objTickBlindMode = nullptr;
    // The colour-blind toggle reads ON (its tick) or OFF on its base like the other rows.
    Engine::GameObject* objOffBlindMode = nullptr;
    Engine::Image* baseBlindMode = nullptr;
    std::vector<Engine::SpritePtr> arraySpriteBase;  // [0] off, [1] on

    void OnClickCloseButton();
    void OnClickMenuButton();
    void OnClickColorBlindButton();
    void OnClickRate();
    void OnClickShare();
    void OnClickSound();
    void OnClickMusic();
    void OnClickVibration();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ShowSound(bool on);
    void ShowMusic(bool on);
    void ShowVibration(bool on);
    void ShowBlindMode(bool on);
    Engine::Subscription sound_, music_, vibration_;
};

// Lays the panel out under `parent` (the shared canvas) and wires its buttons.
PausePanel& BuildPausePanel(Engine::Transform& parent);

}  // namespace Vialora
