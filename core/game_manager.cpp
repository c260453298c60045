/*
 * Keeps the level to play and the restart count in statics that outlive a scene change, and sends
 * scene changes through one function. LoadGame and RestartGame store the level first and then
 * request the game scene, so the data is in place whichever way the scene loads. The skin lookups
 * at the end read shared resources by the selected bottle's index.
 */
#include "core/game_manager.h"

#include "core/game_seams.h"
#include "core/resource_manager.h"
#include "core/scene_names.h"
#include "economy/game_config.h"
#include "economy/game_counters.h"
#include "platform/application.h"
#include "platform/process_state.h"
#include "platform/runtime.h"

namespace Vialora {

namespace {
// What one scene hands the next lives only as long as the process that ran them.
const Engine::ResetHook kForgetHandOver{"game manager hand-over", [] {
                                            GameManager::LoadGameData = {};
                                            GameManager::CountRestart = 0;
                                            GameManager::ENABLE_POLICY = false;
                                            GameManager::POLICY_LINK.clear();
                                            GameManager::SceneRequest = 0;
                                        }};
}  // namespace

void GameManager::OnInit() { Engine::Application::SetTargetFrameRate(60); }

void GameManager::LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed) {
    // Counted before either path runs, so a change still waiting can already see that a newer
    // request exists.
    ++SceneRequest;
    // Without showLoading the panel is not asked at all; if it answers false, control falls
    // through to the direct load.
    if (showLoading && GameSeams::LoadSceneWithLoadingPanel(sceneName, loadingScreenSpeed)) return;
    Engine::Runtime::Get().LoadScene(sceneName);
}

void GameManager::LoadGame(const Vialora::LoadGameData& data, bool showLoading, float loadingScreenSpeed) {
    CountRestart = 0;
    LoadGameData = data;
    LoadScene(kGameScene, showLoading, loadingScreenSpeed);
}

void GameManager::RestartGame(const Vialora::LoadGameData& data, bool showLoading, float loadingScreenSpeed) {
    // LoadGame sets the count to 0, so two restarts after it give 2.
    ++CountRestart;
    LoadGameData = data;
    LoadScene(kGameScene, showLoading, loadingScreenSpeed);
}

bool GameManager::IsTestMode() { return Engine::Application::isDevelopmentBuild(); }
int GameManager::TOTAL_GAME_COUNT() { return TotalGameCountPref(); }
void GameManager::SetTOTAL_GAME_COUNT(int v) { SetTotalGameCountPref(v); }

const Vialora::HolderDataPour* GameManager::HolderDataPour() {
    const DataPour* data = ResourceManager::DataPourFromResources();
    const int id = GameConfig::ID_BOTTLE_SELECT;
    // With three entries, ids 0 to 2 pass and 3 or -1 gives null, so callers must check the
    // result. The sign test comes before the cast to size_t, which would turn -1 into a huge
    // index.
    if (!data || id < 0 || id >= static_cast<int>(data->holderDataPours.size())) return nullptr;
    return &data->holderDataPours[static_cast<size_t>(id)];
}

const Vialora::SurfaceIdleData* GameManager::SurfaceIdleData() {
    const SurfaceIdleDatas* data = ResourceManager::SurfaceIdleDatasResource();
    const int id = GameConfig::ID_BOTTLE_SELECT;
    if (!data || id < 0 || id >= static_cast<int>(data->surfaceIdleDatas.size())) return nullptr;
    // Points into the resource's own list, so the caller does not own it.
    return &data->surfaceIdleDatas[static_cast<size_t>(id)];
}

}  // namespace Vialora
