/*
 * Lays a month out as a grid of pooled cells. Init takes the number of days from the length of
 * dataDays and the leading blanks from the weekday of the 1st, then CreateMap shows, places and
 * fills the cells and hides the surplus. Slots run through blanks and days together, so day d sits
 * in slot d - 1 + numEmptyDay. The marker positions are gathered in Awake, and Start places the
 * existing cells once more.
 */
#include "daily/callender_month.h"

#include <string>

#include "daily/callender_day.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/rect_transform.h"

namespace Vialora {
namespace {

// Strictly later: the date of t itself is not after it, so today stays pickable.
bool DayIsAfter(int year, int month, int day, const Engine::LocalDateTime& t) {
    if (year != t.year) return year > t.year;
    if (month != t.month) return month > t.month;
    return day > t.day;
}

// A parent goes in before its children, which puts the container at index 0 and the slot markers
// behind it.
void CollectInOrder(Engine::Transform& t, std::vector<Engine::Transform*>& out) {
    out.push_back(&t);
    for (Engine::Transform* child : t.children()) CollectInOrder(*child, out);
}

}  // namespace

void CallenderMonth::Awake() { CollectModelPos(); }

void CallenderMonth::CollectModelPos() {
    modelPos.clear();
    if (tempModelPosDays) CollectInOrder(*tempModelPosDays, modelPos);
    if (!modelPos.empty() && static_cast<int>(modelPos.size()) < kSlotMarkersNeeded)
        Engine::Debug::LogError("The calendar grid has " + std::to_string(modelPos.size()) +
                                " slot markers and needs " + std::to_string(kSlotMarkersNeeded) +
                                "; the days past them stay where they are");
}

// The slots may have been laid out after the cells were first placed.
void CallenderMonth::Start() {
    // A pool can be shorter than its count when a template is absent, hence the second limit in
    // both loops.
    for (int s = 0; s < numEmptyDay && s < static_cast<int>(emptyItems.size()); ++s) PlaceInSlot(*emptyItems[s], s);
    for (int k = 0; k < numDay && k < static_cast<int>(dayItems.size()); ++k)
        PlaceInSlot(dayItems[static_cast<size_t>(k)]->gameObject(), k + numEmptyDay);
}

void CallenderMonth::PlaceInSlot(Engine::GameObject& cell, int slot) {
    const size_t marker = static_cast<size_t>(slot) + 1;
    // A slot past the last marker leaves its cell where it is: with 38 entries, slot 36 reads
    // index 37, the last one.
    if (modelPos.empty() || marker >= modelPos.size()) return;
    Engine::Transform& from = *modelPos[marker];
    auto* target = cell.GetComponent<Engine::RectTransform>();
    auto* source = from.gameObject().GetComponent<Engine::RectTransform>();
    // A laid-out cell takes its place from the layout, which would overwrite a copied position.
    if (target && source) {
        // Anchors and pivot go along because the anchored position is measured against them.
        target->SetAnchors(source->anchorMin(), source->anchorMax());
        target->SetPivot(source->pivot());
        target->SetAnchoredPosition(source->anchoredPosition());
    } else {
        cell.transform().SetLocalPosition(from.LocalPosition());
    }
}

void CallenderMonth::Init(int year, int month, int day, const std::vector<bool>& dataDays,
                          const Engine::LocalDateTime& today) {
    thisMonth = {year, month, 1};
    curSelectedDayId = day;
    curDay = today;
    numDay = static_cast<int>(dataDays.size());
    // Sunday counts as 0, so a month that starts on a Wednesday gets 3 blanks and day 1 lands in
    // slot 3.
    numEmptyDay = thisMonth.DayOfWeek();
    CreateMap(dataDays);
}

void CallenderMonth::CreateMap(const std::vector<bool>& dataDays) {
    Engine::Transform& grid = gameObject().transform();
    int blanks = 0;
    for (int s = 0; s < numEmptyDay; ++s) {
        if (s >= static_cast<int>(emptyItems.size())) {
            if (!emptyTemplate) break;
            emptyItems.push_back(&emptyTemplate(grid));
        }
        Engine::GameObject& blank = *emptyItems[static_cast<size_t>(s)];
        blank.SetActive(true);
        // A blank made for this month can come after day cells made earlier, so the child order is
        // set anew each time.
        blank.transform().SetSiblingIndex(s);
        PlaceInSlot(blank, s);
        ++blanks;
    }
    for (size_t s = static_cast<size_t>(blanks); s < emptyItems.size(); ++s) emptyItems[s]->SetActive(false);

    int shown = 0;
    for (int k = 0; k < numDay; ++k) {
        const int d = k + 1, s = k + numEmptyDay;
        if (k >= static_cast<int>(dayItems.size())) {
            if (!dayTemplate) break;
            dayItems.push_back(&dayTemplate(grid));
        }
        CallenderDay& cell = *dayItems[static_cast<size_t>(k)];
        cell.gameObject().SetActive(true);
        cell.transform().SetSiblingIndex(s);
        PlaceInSlot(cell.gameObject(), s);
        // Column 0 is Sunday: with 3 blanks, day 5 has k = 4 and s = 7, and 7 % 7 is 0.
        cell.Init(d, s % 7 == 0, dataDays[static_cast<size_t>(k)], d == curSelectedDayId,
                  !DayIsAfter(thisMonth.year, thisMonth.month, d, curDay));
        ++shown;
    }
    for (size_t k = static_cast<size_t>(shown); k < dayItems.size(); ++k) dayItems[k]->gameObject().SetActive(false);
}

std::vector<CallenderDay*> CallenderMonth::ShownDays() const {
    std::vector<CallenderDay*> out;
    for (int k = 0; k < numDay && k < static_cast<int>(dayItems.size()); ++k)
        out.push_back(dayItems[static_cast<size_t>(k)]);
    return out;
}

}  // namespace Vialora
