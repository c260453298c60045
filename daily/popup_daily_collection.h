#pragma once
// The trophy list: one cup per month from November 2021 to the month of today, each with its
// month and its completed days ("12/30"). Built the first time it is shown and brought up to date
// each time it is shown again and whenever today moves; the cups are the calendar's, month for month.
#include <functional>
#include <vector>

#include "daily/daily_challenge_data.h"
#include "platform/component.h"
#include "platform/event.h"

namespace Engine {
class GameObject;
class RectTransform;
class Transform;
}  // namespace Engine

namespace Vialora {

class PopupDailyChallenge;

struct TrophyData {
    int Year = 0;
    int Month = 0;
    int dayCompleted = 0;
    int dayTotal = 0;
    bool IsCompleted = false;

    TrophyData(int year, int month, const DataMonthComplete& c) : Year(year), Month(month) { UpdateData(c); }
    void UpdateData(const DataMonthComplete& c) {
        dayCompleted = c.dayCompleted;
        dayTotal = c.dayTotal;
        IsCompleted = c.isComplete;
    }
};

class PopupDailyCollection : public Engine::Component {
public:
    // Scene settings. The template builds entry `index` under the content, with the children
    // "iconCup" (image), "txtProgress" and "txtMonth" (texts), and "txtYear" (text) if it likes.
    std::function<Engine::GameObject&(Engine::Transform& content, int index)> trophyTemplate;
    PopupDailyChallenge* poupDaily = nullptr;
    Engine::RectTransform* trophyContent = nullptr;
    int columns = 3;         // entries per row, for the height of the content
    float rowHeight = 0.0f;  // 0: the content keeps its size

    std::vector<Engine::GameObject*> trophyObjs;
    std::vector<TrophyData> trophyDatas;
    bool isInitData = false;
    int totalMonth = 0;

    void SetData(int index, Engine::GameObject& trophy, const TrophyData& data);
    void SetData(Engine::GameObject& trophy, const TrophyData& data);

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void Refresh();

    Engine::Subscription todayChanged_;
};

}  // namespace Vialora
