#include "economy/game_config.h"

#include <string>

#include "economy/ads_seam.h"
#include "economy/pref_manager.h"
#include "platform/application.h"
#include "platform/process_state.h"

namespace Vialora {

namespace {
constexpr const char* kCoin = "COIN";
constexpr const char* kIdBottle = "ID_BOTTLE";
constexpr const char* kIdBackground = "ID_BACKGROUND";
constexpr const char* kBlindMode = "BLIND_MODE";
constexpr const char* kConsentActive = "ConsentActive";
constexpr const char* kRated = "Rated";

// The skin in use is chosen again by the start of the next game scene.
const Engine::ResetHook kForgetSelection{"selected bottle skin", [] { GameConfig::ID_BOTTLE_SELECT = 0; }};

std::string UnlockKey(bool isShowTabBottle, int id) {
    return (isShowTabBottle ? "Unlock_Bottle_" : "Unlock_Background_") + std::to_string(id);
}

// A chosen id the build has no skin for (an edited file, an older build) reads as skin 0.
int SkinId(const char* key, int count) {
    const int id = PrefManager::GetInt(key, 0);
    return id >= 0 && id < count ? id : 0;
}
}  // namespace

int GameConfig::COIN() { return PrefManager::GetStoredCount(kCoin, 0); }
void GameConfig::SetCOIN(int value) {
    PrefManager::SetInt(kCoin, value);
    OnChangeCoin.Invoke();
}

int GameConfig::ID_BOTTLE() { return SkinId(kIdBottle, TOTAL_BOTTLE); }
void GameConfig::SetID_BOTTLE(int value) { PrefManager::SetInt(kIdBottle, value); }
int GameConfig::ID_BACKGROUND() { return SkinId(kIdBackground, TOTAL_BACKGROUND); }
void GameConfig::SetID_BACKGROUND(int value) { PrefManager::SetInt(kIdBackground, value); }

bool GameConfig::BLIND_MODE() { return PrefManager::GetBool(kBlindMode, false); }
void GameConfig::SetBLIND_MODE(bool value) { PrefManager::SetBool(kBlindMode, value); }

bool GameConfig::ConsentActive() { return PrefManager::GetBool(kConsentActive, false); }
void GameConfig::SetConsentActive(bool value) { PrefManager::SetBool(kConsentActive, value); }
bool GameConfig::HaveSetupConsent() { return PrefManager::HasKey(kConsentActive); }

bool GameConfig::Rated() { return PrefManager::GetBool(kRated, false); }
void GameConfig::SetRated(bool value) { PrefManager::SetBool(kRated, value); }

bool GameConfig::IsUnlock(bool isShowTabBottle, int id) {
    if (id == 0) return true;
    return PrefManager::GetInt(UnlockKey(isShowTabBottle, id), 0) == 1;
}
void GameConfig::Unlock(bool isShowTabBottle, int id) { PrefManager::SetInt(UnlockKey(isShowTabBottle, id), 1); }

bool GameConfig::IsRequestBottle(int id) { return PrefManager::GetInt("Request_Bottle_" + std::to_string(id), 0) == 1; }
void GameConfig::RequestBottle(int id) { PrefManager::SetInt("Request_Bottle_" + std::to_string(id), 1); }
bool GameConfig::IsRequestLevel(int level) {
    return PrefManager::GetInt("Request_Level_" + std::to_string(level), 0) == 1;
}
void GameConfig::RequestLevel(int level) { PrefManager::SetInt("Request_Level_" + std::to_string(level), 1); }

void GameConfig::Rate() {
    AdsSeam::LeftApplicationByAds(true);
    // Only a store page the platform really took counts as rated: otherwise the prompt and the
    // rate buttons would be gone for a player who never saw the page.
    if (Engine::Application::OpenURL("market://details?id=" + Engine::Application::identifier())) SetRated(true);
}

}  // namespace Vialora
