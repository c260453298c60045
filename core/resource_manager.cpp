#include "core/resource_manager.h"

#include <algorithm>
#include <memory>
#include <random>
#include <stdexcept>

#include "core/game_seams.h"
#include "economy/game_config.h"
#include "economy/game_counters.h"
#include "economy/game_statics.h"
#include "economy/pref_manager.h"
#include "platform/atomic_file.h"
#include "platform/debug.h"
#include "platform/late_assets.h"
#include "platform/process_state.h"
#include "platform/resource_store.h"

namespace Vialora {
namespace {

const Level kEmptyLevel{};

std::string& LastLevelProblem() {
    static std::string problem;
    return problem;
}
const Engine::ResetHook kForgetLevelProblem{"level problem", [] { LastLevelProblem().clear(); }};

// A record without a board, after noting why for the game screen.
Level NoBoard(int no, std::string why) {
    LastLevelProblem() = std::move(why);
    Level level = kEmptyLevel;
    level.no = no;
    return level;
}

int TotalLevelSetting() {
    ResourceManager* rm = ResourceManager::Instance();
    return rm ? rm->TotalLevel : 300;
}

int TotalChallengeSetting(size_t folder) {
    ResourceManager* rm = ResourceManager::Instance();
    if (rm && folder < rm->TotalChallenge.size()) return rm->TotalChallenge[folder];
    return 31;
}

// A saved game that cannot be read is not a reason to stop the player: it is logged and the level
// file is used instead. The saved string stays until the next save replaces it. A board with no
// bottles (an empty or missing "map") is refused too: it could never be won, so it is no saved game.
std::optional<Level> ParseSavedGame(const std::string& data, const char* key) {
    std::string error;
    auto level = LevelFormat::ParseChecked(data, &error, kMaxSavedBottles);
    if (!level) Engine::Debug::LogError(std::string("The saved game at \"") + key + "\" cannot be read: " + error);
    return level;
}

struct RandomSource {
    std::mt19937_64 engine{std::random_device{}()};
};
RandomSource& Random() {
    static RandomSource r;
    return r;
}

struct TuningCache {
    bool poursLoaded = false, idleLoaded = false;
    std::optional<DataPour> pours;
    std::optional<SurfaceIdleDatas> idle;
};
TuningCache& Tuning() {
    static TuningCache c;
    return c;
}

}  // namespace

void ResourceManager::OnInit() {}

int ResourceManager::GetLevelCount(GameMode mode) { return mode == GameMode::Undefined ? TotalLevelSetting() : 0; }
bool ResourceManager::HasLevel(GameMode mode, int lvl) { return GetLevelCount(mode) >= lvl; }

std::string ResourceManager::CompletionKey(GameMode mode) {
    return std::string(GameModeName(mode)) + "_Level_Complete";
}

// The store may hold anything (an edited file, an older build with more levels); a record past the
// last level means every level is done, and nothing later adds 1 to a number that cannot take it.
int ResourceManager::GetCompletedLevel(GameMode mode) {
    return std::clamp(PrefManager::GetInt(CompletionKey(mode), 0), 0, std::max(GetLevelCount(mode), 0));
}
bool ResourceManager::IsLevelLocked(GameMode mode, int no) { return GetCompletedLevel(mode) + 1LL < no; }
Level ResourceManager::GetMaxCompletedLevel(GameMode mode) { return GetLevel(mode, GetCompletedLevel(mode) + 1); }

std::optional<Level> ResourceManager::LoadLevelFromResources(const std::string& path) {
    auto text = Engine::ResourceStore::Instance().LoadText(path);
    if (!text) {
        LastLevelProblem() = "the level file \"" + path + "\" is missing";
        return std::nullopt;
    }
    std::string error;
    auto level = LevelFormat::ParseChecked(*text, &error);
    if (!level) {
        Engine::Debug::LogError("Level file \"" + path + "\" is refused: " + error);
        LastLevelProblem() = "the level file \"" + path + "\" is refused: " + error;
    }
    return level;
}

const std::string& ResourceManager::LevelProblem() { return LastLevelProblem(); }

std::optional<Level> ResourceManager::ReadLevelFile(const std::string& path) {
    const auto text = Engine::ReadWholeFile(path);
    if (!text) {
        Engine::Debug::LogError("Level file \"" + path + "\" cannot be opened");
        return std::nullopt;
    }
    std::string error;
    auto level = LevelFormat::ParseChecked(*text, &error);
    if (!level) Engine::Debug::LogError("Level file \"" + path + "\" is refused: " + error);
    return level;
}

Level ResourceManager::GetLevel(const std::string& path) {
    auto text = Engine::ResourceStore::Instance().LoadText(path);
    if (!text) throw std::runtime_error("No level file at \"" + path + "\"");
    std::string error;
    auto level = LevelFormat::ParseChecked(*text, &error);
    if (!level) throw std::runtime_error("Level file \"" + path + "\" is refused: " + error);
    return *level;
}

Level ResourceManager::GetLevel(GameMode mode, int no) {
    LastLevelProblem().clear();
    if (mode == GameMode::Undefined) {
        const int number = std::min(no, TotalLevelSetting());
        const std::string& saved = GameStatics::DATA_NOMAL_LEVEL();
        if (IsHaveData(saved))
            if (auto level = ParseSavedGame(saved, "user_data_nomal_level")) {
                // Winning it records its number, which must stay a level of the sequence.
                level->no = std::clamp(level->no, 0, std::max(TotalLevelSetting(), 0));
                // The one saved board resumes only its own level; any other level opens as shipped
                // (and a board saved from it later takes the slot).
                if (level->no == number) return *level;
            }
        const std::string path = "Levels/lv" + std::to_string(number);
        if (auto level = LoadLevelFromResources(path)) return *level;
        Engine::Debug::LogError("Không có map mới path: " + path + ". =>> Lấy map cũ");
        return NoBoard(number, LastLevelProblem());
    }
    if (mode == GameMode::DailyChallenge) {
        const std::string& saved = GameStatics::DATA_DAILY_LEVEL();
        if (IsHaveData(saved))
            if (auto level = ParseSavedGame(saved, "user_data_daily_level")) return *level;
        std::string path;
        auto draw = [](int lo, int hi) { return hi > lo ? RandomRange(lo, hi) : lo; };
        switch (no) {
            case 1: path = "level1/lv" + std::to_string(draw(1, TotalChallengeSetting(0))); break;
            case 2: path = "level2/lv" + std::to_string(draw(1, TotalChallengeSetting(1))); break;
            case 3: path = "level3/lv" + std::to_string(draw(1, TotalChallengeSetting(2) / 2)); break;
            case 4:
                path = "level3/lv" + std::to_string(draw(TotalChallengeSetting(2) / 2, TotalChallengeSetting(2)));
                break;
            case 5: path = "level4/lv" + std::to_string(draw(1, TotalChallengeSetting(3))); break;
            default: break;
        }
        if (!path.empty())
            if (auto level = LoadLevelFromResources(path)) return *level;
        Engine::Debug::LogError("Không load được map challenge");
        return NoBoard(0, path.empty() ? "there is no daily level " + std::to_string(no) : LastLevelProblem());
    }
    return NoBoard(0, std::string("the game mode ") + GameModeName(mode) + " has no levels");
}

void ResourceManager::CompleteLevel(GameMode mode, int lvl) {
    if (mode == GameMode::DailyChallenge) {
        if (GameSeams::DailyLevelInOrder() == 5) GameSeams::DailyCompleteChallenge();
        return;
    }
    // Compared with the record itself, not with the next level's file: a missing or refused file
    // reads as level 0, and any win would then lower the record.
    if (lvl > GetCompletedLevel(mode)) PrefManager::SetInt(CompletionKey(mode), lvl);
}

bool ResourceManager::EnableAds() { return EnableAdsPref(); }
void ResourceManager::SetEnableAds(bool on) { SetEnableAdsPref(on); }

glm::vec4 ResourceManager::ColorOf(int groupId) {
    ResourceManager* rm = Instance();
    if (!rm) return glm::vec4(1.0f);
    const auto& palette = GameConfig::BLIND_MODE() ? rm->_blindColors : rm->_normalColors;
    if (groupId < 0 || groupId >= static_cast<int>(palette.size())) return glm::vec4(1.0f);
    return palette[static_cast<size_t>(groupId)];
}

namespace {
// File n is id + 1. An id with no skin (a stored 99 or -1) would load nothing and draw the bottles
// invisible, so it falls back to skin 0, which every build ships.
std::string SkinNumber(int id, int count) { return std::to_string((id >= 0 && id < count ? id : 0) + 1); }
std::string BackgroundNumber(int id) { return SkinNumber(id, GameConfig::TOTAL_BACKGROUND); }
// The store's copy, or the late one once it has arrived (the browser fetches what the first board
// does not draw after it).
Engine::SpritePtr Sprite(const std::string& path) {
    if (Engine::SpritePtr sprite = Engine::ResourceStore::Instance().LoadSprite(path)) return sprite;
    return Engine::LateAssets::Instance().LoadSprite(path);
}
bool BottleFilesHere(const std::string& number) {
    const Engine::LateAssets& late = Engine::LateAssets::Instance();
    return late.AllArrivedUnder("Images/Bottle/bottle-" + number + "_") &&
           late.AllArrivedUnder("Images/Surface/bottle-" + number + "/");
}
// A skin is drawn whole or not at all: its glass, mask and surfaces fit one shape. One whose files
// have not all arrived (or could not be fetched) draws as skin 0, which the first download carries.
std::string BottleNumber(int id) {
    const std::string number = SkinNumber(id, GameConfig::TOTAL_BOTTLE);
    return BottleFilesHere(number) ? number : SkinNumber(0, GameConfig::TOTAL_BOTTLE);
}
}  // namespace

bool ResourceManager::IsBottleHere(int id) { return BottleFilesHere(SkinNumber(id, GameConfig::TOTAL_BOTTLE)); }

Engine::SpritePtr ResourceManager::LoadBottle(int id) {
    return Sprite("Images/Bottle/bottle-" + BottleNumber(id) + "_front");
}
Engine::SpritePtr ResourceManager::LoadMask(int id) {
    return Sprite("Images/Bottle/bottle-" + BottleNumber(id) + "_mask");
}
Engine::SpritePtr ResourceManager::LoadBack(int id) {
    return Sprite("Images/Bottle/bottle-" + BottleNumber(id) + "_back");
}
Engine::SpritePtr ResourceManager::LoadBottleFinish(int id) {
    return Sprite("Images/Bottle/bottle-" + BottleNumber(id) + "_close");
}
std::vector<Engine::SpritePtr> ResourceManager::LoadSurface(int id, int countWater) {
    const std::string folder = "Images/Surface/bottle-" + BottleNumber(id) + "/" + std::to_string(countWater);
    std::vector<Engine::SpritePtr> sprites = Engine::ResourceStore::Instance().LoadAllSprites(folder);
    return sprites.empty() ? Engine::LateAssets::Instance().LoadAllSprites(folder) : sprites;
}
Engine::SpritePtr ResourceManager::LoadBottleItem(int id) {
    return Sprite("Images/BottleItem/bottle-" + SkinNumber(id, GameConfig::TOTAL_BOTTLE));
}
Engine::SpritePtr ResourceManager::LoadBackground(int id) {
    const std::string path = "Images/Background/bg " + BackgroundNumber(id);
    if (Engine::SpritePtr sprite = Sprite(path)) return sprite;
    // Not here yet (the browser fetches all but the first after the first board) or not shipped:
    // the default background stands in, the same size, so the screen never shows a hole.
    return Sprite("Images/Background/bg 1");
}
// The tiles show the shipped thumbnails: ten full-screen images would cost a skins tab far more
// memory than it draws.
Engine::SpritePtr ResourceManager::LoadBackgroundItem(int id) {
    return Sprite("Images/BackgroundItem/bg " + BackgroundNumber(id));
}

const SurfaceIdleDatas* ResourceManager::SurfaceIdleDatasResource() {
    TuningCache& c = Tuning();
    if (!c.idleLoaded) {
        c.idleLoaded = true;
        if (auto text = Engine::ResourceStore::Instance().LoadText("surfaceIdleDatas")) {
            std::string error;
            c.idle = ParseSurfaceIdleDatas(*text, &error);
            if (!c.idle) Engine::Debug::LogError("surfaceIdleDatas cannot be read: " + error);
        }
    }
    return c.idle ? &*c.idle : nullptr;
}

const DataPour* ResourceManager::DataPourFromResources() {
    TuningCache& c = Tuning();
    if (!c.poursLoaded) {
        c.poursLoaded = true;
        if (auto text = Engine::ResourceStore::Instance().LoadText("dataPour")) {
            std::string error;
            c.pours = ParseDataPour(*text, &error);
            if (!c.pours) Engine::Debug::LogError("dataPour cannot be read: " + error);
        }
    }
    return c.pours ? &*c.pours : nullptr;
}

void ResourceManager::ForgetCachedData() { Tuning() = TuningCache{}; }

namespace {
// A relaunch may read another assets folder, and draws afresh from an unseeded source.
const Engine::ResetHook kForgetResources{"resource manager caches", [] {
                                             ResourceManager::ForgetCachedData();
                                             Random().engine.seed(std::random_device{}());
                                         }};
}  // namespace

int ResourceManager::RandomRange(int lo, int hi) {
    if (hi <= lo) return lo;
    // Plain modulo over 64 random bits: the bias is far below anything a player could notice, and
    // unlike std::uniform_int_distribution it gives the same draws on every standard library.
    const uint64_t span = static_cast<uint64_t>(hi - lo);
    return lo + static_cast<int>(Random().engine() % span);
}

void ResourceManager::SeedRandom(uint64_t seed) { Random().engine.seed(seed); }

}  // namespace Vialora
