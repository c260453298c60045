#pragma once
// The month grid: seven columns, Sunday first, blank cells before day 1 and one day cell per day.
// Cells come from two templates, are made only when a month needs more than exist, and are reused
// (hidden when surplus) from month to month; nothing is destroyed.
//
// The slots' positions are the descendants of tempModelPosDays, in hierarchy order: slot s sits
// where modelPos[s + 1] is (modelPos[0] is the container itself). Without markers the cells stay
// where the templates put them.
#include <functional>
#include <vector>

#include "platform/component.h"
#include "platform/wall_clock.h"

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace Vialora {

class CallenderDay;

class CallenderMonth : public Engine::Component {
public:
    // Scene settings: the two templates build one cell under the grid.
    std::function<CallenderDay&(Engine::Transform& grid)> dayTemplate;
    std::function<Engine::GameObject&(Engine::Transform& grid)> emptyTemplate;
    Engine::Transform* tempModelPosDays = nullptr;

    // The container, then 6 blanks and 31 days at most.
    static constexpr int kSlotMarkersNeeded = 38;

    std::vector<Engine::Transform*> modelPos;
    Engine::LocalDateTime thisMonth{};
    Engine::LocalDateTime curDay{};
    int curSelectedDayId = 0;
    int numEmptyDay = 0;
    int numDay = 0;
    std::vector<Engine::GameObject*> emptyItems;
    std::vector<CallenderDay*> dayItems;

    void Init(int year, int month, int day, const std::vector<bool>& dataDays, const Engine::LocalDateTime& curDay);
    void CreateMap(const std::vector<bool>& dataDays);

    // The day cells of the month shown, day 1 first.
    std::vector<CallenderDay*> ShownDays() const;

protected:
    void Awake() override;
    void Start() override;

private:
    void CollectModelPos();
    void PlaceInSlot(Engine::GameObject& cell, int slot);
    bool warnedSlots_ = false;
};

}  // namespace Vialora
