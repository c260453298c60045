/*
 * Empties these five seams, so calling one is logged and answers its fallback.
 */
#include "core/game_seams.h"

namespace Vialora {

void GameSeams::Reset() {
    CreateFullBottleEffect = nullptr;
    ShowGetSkinPopup = nullptr;
    DailyLevelInOrder = nullptr;
    DailyCompleteChallenge = nullptr;
    LoadSceneWithLoadingPanel = nullptr;
}

}  // namespace Vialora
