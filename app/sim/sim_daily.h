#pragma once
// vialora-sim's `daily`: the daily challenge as one line of JSON.
#include <string>

namespace Vialora::Sim {

// {"today": "YYYY-MM-DD", "levelInOrder": int, "progress": the stored progress string or null,
//  "completed": ["YYYY-MM-DD", ...], "totalMonths": int}
std::string DailyJson();

}  // namespace Vialora::Sim
