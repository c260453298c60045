/*
 * Fills one calendar cell from the values Init is given and turns a tap on it into a shared event
 * carrying the day number. Selection comes from outside: while enabled, the cell listens to the
 * popup's selected-day event, compares that day with its own and switches its highlight. Until
 * Init has run, canSelect is false and a tap does nothing.
 */
#include "daily/callender_day.h"

#include <string>

#include "daily/popup_daily_challenge.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_sounds.h"

namespace Vialora {

void CallenderDay::Awake() {
    if (auto* button = gameObject().GetComponent<Engine::Button>())
        click_ = button->onClick.Subscribe([this] { OnClick(); });
}

void CallenderDay::OnEnable() {
    // Held only until OnDisable, so a hidden pooled cell ignores selections; Init hands it a new
    // isSelected when it is used again.
    selected_ = PopupDailyChallenge::OnSelectedDay.Subscribe([this](int day) { PopupChallenge_OnSelectedDay(day); });
}

void CallenderDay::OnDisable() { selected_.Reset(); }

void CallenderDay::Init(int day, bool isSunday, bool completed, bool selected, bool pickable) {
    idDay = day;
    isCompleted = completed;
    isSelected = selected;
    canSelect = pickable;
    gameObject().SetName("Day " + std::to_string(day));
    if (txtDay) {
        txtDay->SetText(std::to_string(day));
        if (isSunday)
            txtDay->SetColor(pickable ? sundayColor : sundayColorOff);
        else
            txtDay->SetColor(pickable ? kDayColor : kDayColorOff);
    }
    if (imgCell) {
        const Engine::SpritePtr& sprite = pickable ? cellSprite : cellSpriteOff;
        if (sprite) imgCell->SetSprite(sprite);
        imgCell->SetColor(pickable ? cellColor : cellColorOff);
    }
    if (objCompleted) objCompleted->SetActive(completed);
    UpdateUI();
}

void CallenderDay::UpdateUI() {
    // The two conditions exclude each other, so at most one highlight shows.
    if (objSelected2) objSelected2->SetActive(isCompleted && isSelected);
    if (objSelected) objSelected->SetActive(isSelected && !isCompleted);
}

void CallenderDay::PopupChallenge_OnSelectedDay(int selectedId) {
    isSelected = selectedId == idDay;
    UpdateUI();
}

void CallenderDay::OnClick() {
    if (!canSelect) return;
    Engine::UiSounds::Click();
    OnClickItemDay.Invoke(idDay);
}

}  // namespace Vialora
