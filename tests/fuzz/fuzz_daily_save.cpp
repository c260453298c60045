// Feeds raw bytes to the daily challenge's save file reader and progress reader. What the save
// reader keeps must be real calendar days without repeats that survive a write and a second read
// unchanged; what it refuses must come with a reason for the log. A progress level is 1..5 or none.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "daily/daily_challenge_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace Vialora;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    for (const DailyChallengeItemDay& day :
         {DailyChallengeItemDay{2024, 5, 1}, DailyChallengeItemDay{2024, 12, 26}, DailyChallengeItemDay{2025, 1, 1}}) {
        const auto level = DailyProgress::LevelFor(text, day);
        if (level && (*level < 1 || *level > kDailyChallengeLevels)) __builtin_trap();
        if (level && !DailyProgress::LevelFor(DailyProgress{day, *level}.ToText(), day)) __builtin_trap();
    }

    std::string error;
    const auto reading = DailySaveFormat::Parse(text, &error);
    if (!reading) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const auto& items = reading->data.items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].IsValid()) __builtin_trap();
        for (size_t j = 0; j < i; ++j)
            if (items[j] == items[i]) __builtin_trap();
    }
    const auto again = DailySaveFormat::Parse(DailySaveFormat::ToText(reading->data));
    if (!again || again->data.items != items || again->duplicates != 0 || again->impossible != 0) __builtin_trap();
    return 0;
}
