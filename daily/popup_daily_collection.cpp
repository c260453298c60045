#include "daily/popup_daily_collection.h"

#include <string>

#include "daily/daily_challenge.h"
#include "daily/popup_daily_challenge.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Vialora {
namespace {

// Gives null when the child or its text component is absent; callers then skip that text.
Engine::Text* ChildText(Engine::GameObject& trophy, const char* name) {
    Engine::Transform* child = trophy.transform().Find(name);
    return child ? child->gameObject().GetComponent<Engine::Text>() : nullptr;
}

DataMonthComplete MonthData(int year, int month) {
    if (const DailyChallenge* daily = DailyChallenge::Instance()) return daily->DataCompleteMonthlyTarget(year, month);
    DataMonthComplete c;
    c.dayTotal = Engine::DaysInMonth(year, month);
    return c;
}

}  // namespace

void PopupDailyCollection::Awake() {
    // A month can begin while the list is on screen (the app comes back on a later day).
    if (DailyChallenge* daily = DailyChallenge::Instance())
        todayChanged_ = daily->OnTodayChanged.Subscribe([this] {
            if (isInitData && gameObject().activeInHierarchy()) Refresh();
        });
}

void PopupDailyCollection::OnEnable() { Refresh(); }

// One entry per month from the first to today's: entries are made for months the list has not
// had yet and put away for months after today (a clock moved back); the others are brought up to date.
void PopupDailyCollection::Refresh() {
    if (!trophyTemplate || !trophyContent) {
        Engine::Debug::LogError("The trophy list has no trophy template or no content to hold it");
        return;
    }
    const DailyChallenge* daily = DailyChallenge::Instance();
    const int total = daily ? daily->TotalMonths() : 1;
    if (!isInitData || total != totalMonth) Engine::Debug::Log("Total months: " + std::to_string(total));
    for (int index = static_cast<int>(trophyObjs.size()); index < total; ++index) {
        const int months = DailyChallenge::StartDate().Month - 1 + index;
        const int y = DailyChallenge::StartDate().Year + months / 12, m = months % 12 + 1;
        trophyDatas.emplace_back(y, m, MonthData(y, m));
        Engine::GameObject& entry = trophyTemplate(trophyContent->gameObject().transform(), index);
        SetData(index, entry, trophyDatas.back());
        trophyObjs.push_back(&entry);
    }
    for (size_t i = 0; i < trophyObjs.size() && i < trophyDatas.size(); ++i) {
        const bool shown = static_cast<int>(i) < total;
        trophyObjs[i]->SetActive(shown);
        if (!shown) continue;
        TrophyData& data = trophyDatas[i];
        data.UpdateData(MonthData(data.Year, data.Month));
        SetData(*trophyObjs[i], data);
    }
    if (rowHeight > 0.0f && columns > 0) {
        const int rows = (total + columns - 1) / columns;
        trophyContent->SetSizeDelta({trophyContent->sizeDelta().x, rows * rowHeight});
    }
    totalMonth = total;
    isInitData = true;
}

// Without poupDaily or an image component, the entry keeps the picture its template gave it.
void PopupDailyCollection::SetData(int index, Engine::GameObject& trophy, const TrophyData& data) {
    if (Engine::Transform* icon = trophy.transform().Find("iconCup"))
        if (auto* image = icon->gameObject().GetComponent<Engine::Image>(); image && poupDaily)
            image->SetSprite(poupDaily->CupOf(index));
    SetData(trophy, data);
}

void PopupDailyCollection::SetData(Engine::GameObject& trophy, const TrophyData& data) {
    // The first seven characters of the ISO date are year and month, giving names such as "Trophy
    // 2024-05".
    trophy.SetName("Trophy " + DailyChallengeItemDay{data.Year, data.Month, 1}.ToIso().substr(0, 7));
    if (Engine::Text* progress = ChildText(trophy, "txtProgress"))
        progress->SetText(std::to_string(data.dayCompleted) + "/" + std::to_string(data.dayTotal));
    if (Engine::Text* month = ChildText(trophy, "txtMonth")) month->SetText(PopupDailyChallenge::MonthName(data.Month));
    if (Engine::Text* year = ChildText(trophy, "txtYear")) year->SetText(std::to_string(data.Year));
    // A cup not yet won stays dim, so the months completed stand out in the list.
    if (Engine::Transform* icon = trophy.transform().Find("iconCup"))
        if (auto* image = icon->gameObject().GetComponent<Engine::Image>())
            image->SetColor(data.IsCompleted ? glm::vec4(1.0f) : glm::vec4(0.45f, 0.47f, 0.55f, 0.85f));
}

}  // namespace Vialora
