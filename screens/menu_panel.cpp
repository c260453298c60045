/*
 * Runs the menu's button bar and its date label. Awake ties the buttons to their handlers, then
 * Start decides which optional buttons show, writes the date and starts the music. The handlers
 * load a game through GameManager or open panels found through the scene's UIManager and
 * SharedUIManager, and they tolerate a panel that is absent. The buttons must be assigned before
 * Awake, which is why the scene builder keeps the bar inactive until it has filled them in.
 */
#include "screens/menu_panel.h"

#include "audio/sound_controller.h"
#include "core/game_manager.h"
#include "core/resource_manager.h"
#include "daily/daily_challenge.h"
#include "daily/daily_popups_layout.h"
#include "platform/debug.h"
#include "platform/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "presentation/ui_kit.h"
#include "screens/game_mode_panel.h"
#include "screens/level_list.h"
#include "screens/main_menu.h"
#include "screens/scene_pieces.h"
#include "screens/screen_actions.h"
#include "screens/shared_ui_manager.h"

namespace Vialora {

std::string MenuPanel::DayLabel(const Engine::LocalDateTime& date) {
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // A month outside 1 to 12 falls back to index 0 and cannot index past the table: month 13, day
    // 5 reads "Jan.5".
    const int m = date.month >= 1 && date.month <= 12 ? date.month - 1 : 0;
    return std::string(kMonths[m]) + "." + std::to_string(date.day);
}

void MenuPanel::Awake() {
    Ui::BindClicks(*this, clicks_,
                   {{btnPlay, &MenuPanel::OnClickPlay},
                    {btnLevels, &MenuPanel::OnClickLevels},
                    {btnDailyChallenge, &MenuPanel::OnClickDailyChallenge},
                    {btnSkin, &MenuPanel::OnClickSkin},
                    {btnRate, &MenuPanel::OnClickRate},
                    {btnShare, &MenuPanel::OnClickShare},
                    {btnTestLevels, &MenuPanel::OnClickTestLevels}});
}

void MenuPanel::Start() {
    // Both conditions are needed, so the flag can hide the button even in test mode.
    if (btnTestLevels) btnTestLevels->gameObject().SetActive(GameManager::IsTestMode() && isActiveTestButton);
    ShowToday();
    // The app may come back to the foreground on another day, or after the clock was changed.
    if (DailyChallenge* daily = DailyChallenge::Instance())
        todayChanged_ = daily->OnTodayChanged.Subscribe([this] { ShowToday(); });
    if (SoundController* sc = SoundController::Instance()) sc->PlayMusic(AUDIO_KEY::MUSIC_BACKGROUND);
    if (btnShare) btnShare->gameObject().SetActive(!ResourceManager::EnableAds());
}

// Start and the day-changed event share this, so the stored date and the label change together.
void MenuPanel::ShowToday() {
    currentDate = Screens::Today();
    if (txtCurrentDay) txtCurrentDay->SetText(DayLabel(currentDate));
}

void MenuPanel::OnClickPlay() {
    // Just the number is taken from this result; the level to load is looked up again by it.
    const Level next = ResourceManager::GetMaxCompletedLevel(GameMode::Undefined);
    GameManager::LoadGame({GameMode::Undefined, ResourceManager::GetLevel(GameMode::Undefined, next.no)}, true, 1.0f);
    Screens::Click();
}

void MenuPanel::OnClickLevels() {
    // The tap is passed to the mode picker rather than opening the level list from here.
    if (auto* ui = MainMenu::UIManager::Instance(); ui && ui->_gameModePanel) ui->_gameModePanel->OnClickButton(4);
    Screens::Click();
}

void MenuPanel::OnClickDailyChallenge() {
    if (auto* ui = MainMenu::UIManager::Instance()) ui->ShowChallengePopup();
    Screens::Click();
}

void MenuPanel::OnClickSkin() {
    // A panel that is already showing is left alone, so a second tap does not restart its opening.
    if (Engine::ShowHidable* skins = SharedUIManager::Panel("SkinsPanel"); skins && !skins->Showing())
        skins->Show(true, nullptr);
    else if (!skins)
        Engine::Debug::Log("No skins panel to show");
    Screens::Click();
}

void MenuPanel::OnClickRate() { Screens::Rate(); }
void MenuPanel::OnClickShare() { Screens::Share(); }
void MenuPanel::OnClickTestLevels() {
    if (auto* ui = MainMenu::UIManager::Instance(); ui && ui->LevelsPanel()) {
        // The tiles are refilled before the list opens, and also when it is already open, so they
        // match the current progress.
        ui->LevelsPanel()->SetGameMode(GameMode::Undefined);
        if (!ui->LevelsPanel()->Showing()) ui->LevelsPanel()->Show(true, nullptr);
    }
    Screens::Click();
}

}  // namespace Vialora
