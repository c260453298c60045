#include "app/sim/sim_daily.h"

#include <nlohmann/json.hpp>

#include "daily/daily_challenge.h"
#include "economy/pref_manager.h"

namespace Vialora::Sim {

std::string DailyJson() {
    nlohmann::ordered_json j;
    const DailyChallenge* daily = DailyChallenge::Instance();
    // Without the object (a start-up scene built without it) the answers are what the puzzle sees:
    // no position, nothing completed.
    const Engine::LocalDateTime now = daily ? daily->Now() : Engine::WallClock::Now();
    j["today"] = DailyChallengeItemDay{now.year, now.month, now.day}.ToIso();
    j["levelInOrder"] = daily ? daily->LevelInOrder() : 0;
    if (PrefManager::HasKey(DailyChallenge::KEY_CURRENT_PROGRESS))
        j["progress"] = PrefManager::GetString(DailyChallenge::KEY_CURRENT_PROGRESS);
    else
        j["progress"] = nullptr;
    j["completed"] = nlohmann::ordered_json::array();
    if (daily)
        for (const DailyChallengeItemDay& d : daily->CompletedDays()) j["completed"].push_back(d.ToIso());
    j["totalMonths"] = daily ? daily->TotalMonths() : 0;
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Vialora::Sim
