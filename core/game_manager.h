#pragma once
// The scene loader and the hand-over of the level to play from one scene to the next.
#include <string>
#include <utility>

#include "core/pour_data.h"
#include "platform/singleton.h"
#include "puzzle/level.h"

namespace Vialora {

// What the game scene is to play.
struct LoadGameData {
    LoadGameData() = default;
    LoadGameData(Vialora::GameMode mode, Vialora::Level level, std::string file = {})
        : GameMode(mode), Level(std::move(level)), levelFile(std::move(file)) {}

    Vialora::GameMode GameMode = Vialora::GameMode::Easy;
    Vialora::Level Level;
    // The file the level was read from when a designer plays one (`vialora --level FILE`, the
    // driver's `play MODE FILE`); empty for the game's own levels. A level from a file is played
    // apart from the player: no progress, saved game, coin, item count or offer changes, no tutorial
    // gates, and Restart plays the same level again.
    std::string levelFile;

    bool FromFile() const { return !levelFile.empty(); }
};

class GameManager : public Engine::Singleton<GameManager> {
public:
    static inline Vialora::LoadGameData LoadGameData{};
    static inline int CountRestart = 0;
    static inline bool ENABLE_POLICY = false;
    static inline std::string POLICY_LINK;
    // Counts scene requests, so a change waiting behind the loading panel knows when a newer one came.
    static inline long SceneRequest = 0;

    static void LoadScene(const std::string& sceneName, bool showLoading, float loadingScreenSpeed);
    static void LoadGame(const Vialora::LoadGameData& data, bool showLoading, float loadingScreenSpeed);
    static void RestartGame(const Vialora::LoadGameData& data, bool showLoading, float loadingScreenSpeed);

    static bool IsTestMode();
    static int TOTAL_GAME_COUNT();
    static void SetTOTAL_GAME_COUNT(int v);

    // The pour data and idle-surface offsets of the skin in use (GameConfig.ID_BOTTLE_SELECT).
    static const Vialora::HolderDataPour* HolderDataPour();
    static const Vialora::SurfaceIdleData* SurfaceIdleData();

protected:
    void OnInit() override;
};

}  // namespace Vialora
