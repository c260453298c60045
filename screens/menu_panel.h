#pragma once
// The menu's button bar: play, levels, daily challenge, skins, rate, share, and today's date.
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/wall_clock.h"

namespace Engine {
class Button;
class Image;
class Text;
class RectTransform;
}  // namespace Engine

namespace Vialora {

class MenuPanel : public Engine::Component {
public:
    Engine::Button* btnPlay = nullptr;
    Engine::Button* btnLevels = nullptr;
    Engine::Button* btnDailyChallenge = nullptr;
    Engine::Button* btnSkin = nullptr;
    Engine::Button* btnRate = nullptr;
    Engine::Button* btnShare = nullptr;
    Engine::Button* btnTestLevels = nullptr;
    Engine::Text* txtCurrentDay = nullptr;
    bool isActiveTestButton = true;
    Engine::LocalDateTime currentDate;

    void OnClickPlay();
    void OnClickLevels();
    void OnClickDailyChallenge();
    void OnClickSkin();
    void OnClickRate();
    void OnClickShare();
    void OnClickTestLevels();

    // "{0}.{1}": the invariant abbreviated month and the day without a leading zero ("Mar.5").
    static std::string DayLabel(const Engine::LocalDateTime& date);

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowToday();

    std::vector<Engine::Subscription> clicks_;
    Engine::Subscription todayChanged_;
};

}  // namespace Vialora
