#pragma once
// One day cell of the calendar grid: the number, coloured by whether the day can still be picked
// (Sundays in red), the completed mark and one of two selection highlights (the second one for a
// completed day, so the tick stays visible under it). Cells are pooled by the grid and set up
// again with Init whenever a month is drawn.
#include <glm/vec4.hpp>

#include "platform/component.h"
#include "platform/event.h"
#include "platform/sprite.h"
#include "presentation/ui_style.h"

namespace Engine {
class GameObject;
class Image;
class Text;
}  // namespace Engine

namespace Vialora {

class CallenderDay : public Engine::Component {
public:
    // Raised with the day when a pickable cell is tapped; every cell shares it.
    static inline Engine::Event<int> OnClickItemDay;

    Engine::Text* txtDay = nullptr;
    Engine::GameObject* objSelected = nullptr;    // selected, not completed
    Engine::GameObject* objCompleted = nullptr;   // completed
    Engine::GameObject* objSelected2 = nullptr;   // selected and completed
    Engine::Image* imgCell = nullptr;             // the cell itself; may be absent
    Engine::SpritePtr cellSprite, cellSpriteOff;  // the cell of a pickable day and of a day after today
    glm::vec4 sundayColor{226.0f / 255.0f, 47.0f / 255.0f, 0.0f, 1.0f};
    glm::vec4 sundayColorOff{150.0f / 255.0f, 104.0f / 255.0f, 93.0f / 255.0f, 1.0f};
    glm::vec4 cellColor{1.0f};
    glm::vec4 cellColorOff{0.82f, 0.85f, 0.9f, 1.0f};

    int idDay = 0;
    bool isCompleted = false;
    bool isSelected = false;
    bool canSelect = false;

    void Init(int idDay, bool isSunday, bool isCompleted, bool isSelected, bool canSelect);
    void UpdateUI();
    void PopupChallenge_OnSelectedDay(int selectedId);
    // What a tap on the cell does.
    void OnClick();

    static constexpr glm::vec4 kDayColor = Style::Daily::kDayColor;
    static constexpr glm::vec4 kDayColorOff = Style::Daily::kDayColorOff;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Subscription click_, selected_;
};

}  // namespace Vialora
