#pragma once
// The single resource and level access object: the level source (main sequence, daily folders,
// saved games), the per-mode completion record, the palettes, and the skin images and tuning data.
#include <cstdint>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <vector>

#include "core/pour_data.h"
#include "platform/singleton.h"
#include "platform/sprite.h"
#include "puzzle/level.h"

namespace Vialora {

class ResourceManager : public Engine::Singleton<ResourceManager> {
public:
    // Scene-set values.
    int TotalLevel = 300;
    std::vector<int> TotalChallenge{31, 31, 31, 31};
    std::vector<glm::vec4> _normalColors;
    std::vector<glm::vec4> _blindColors;

    // Levels.
    static int GetLevelCount(GameMode mode);
    static bool HasLevel(GameMode mode, int lvl);
    static int GetCompletedLevel(GameMode mode);
    static bool IsLevelLocked(GameMode mode, int no);
    static Level GetMaxCompletedLevel(GameMode mode);
    // The level to play; when its file is missing or refused, a record without a board (numbered as
    // asked for a main level) and LevelProblem() says why.
    static Level GetLevel(GameMode mode, int no);
    // Why the last GetLevel(mode, no) gave no board, for the player; empty after one that did.
    static const std::string& LevelProblem();
    // The level file at path; throws std::runtime_error when there is none or it is refused.
    static Level GetLevel(const std::string& path);
    // The parsed level file, or nothing when the store has no such text or refuses its content
    // (the refusal is logged with the file's path).
    static std::optional<Level> LoadLevelFromResources(const std::string& path);
    // A designer's level file on disk (`vialora --level FILE`, the driver's `play MODE FILE`), by the
    // game's own limits; nothing, after logging why, when it cannot be read or is refused.
    static std::optional<Level> ReadLevelFile(const std::string& path);
    static bool IsHaveData(const std::string& data) { return !data.empty() && data.size() > 5; }
    // Records a won level; the record only ever grows (the daily challenge keeps none).
    static void CompleteLevel(GameMode mode, int lvl);
    static std::string CompletionKey(GameMode mode);

    // Settings kept here.
    static bool EnableAds();
    static void SetEnableAds(bool on);

    // Palette of the current display mode (colour-blind or normal); white for an unknown id.
    static glm::vec4 ColorOf(int groupId);

    // Images by skin id (file n = id + 1); absent images load as nothing. A bottle skin whose files
    // have not all arrived yet loads as skin 0; IsBottleHere says whether it is its own.
    static bool IsBottleHere(int id);
    static Engine::SpritePtr LoadBottle(int id);
    static Engine::SpritePtr LoadMask(int id);
    static Engine::SpritePtr LoadBack(int id);
    static Engine::SpritePtr LoadBottleFinish(int id);
    static std::vector<Engine::SpritePtr> LoadSurface(int id, int countWater);
    static Engine::SpritePtr LoadBottleItem(int id);
    // The chosen background, or the default one while the chosen one has not arrived.
    static Engine::SpritePtr LoadBackground(int id);
    static Engine::SpritePtr LoadBackgroundItem(int id);

    // Tuning data, parsed once per process and kept (the resources are read-only).
    static const SurfaceIdleDatas* SurfaceIdleDatasResource();
    static const DataPour* DataPourFromResources();
    static void ForgetCachedData();

    // Uniform random integer in [lo, hi): the daily draws and the hint use it; seeded for replays.
    static int RandomRange(int lo, int hi);
    static void SeedRandom(uint64_t seed);

protected:
    void OnInit() override;
};

}  // namespace Vialora
