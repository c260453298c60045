/*
 * Hands the picked mode to the level list before opening it; a list already showing just gets the
 * new mode.
 */
#include "screens/game_mode_panel.h"

#include "puzzle/level.h"
#include "screens/level_list.h"
#include "screens/main_menu.h"

namespace Vialora {

void GameModePanel::OnClickButton(int mode) {
    if (auto* ui = MainMenu::UIManager::Instance(); ui && ui->LevelsPanel()) {
        ui->LevelsPanel()->SetGameMode(static_cast<Vialora::GameMode>(mode));
        if (!ui->LevelsPanel()->Showing()) ui->LevelsPanel()->Show(true, nullptr);
    }
}

}  // namespace Vialora
