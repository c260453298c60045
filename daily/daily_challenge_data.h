#pragma once
// The daily challenge's records and the two texts it keeps between runs: the save file of
// completed days and the progress string of the day in play. Pure values and text, no engine, so
// the readers can be fuzzed on their own.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vialora {

struct DailyChallengeItemDay {
    int Year = 0;
    int Month = 0;  // 1..12
    int Day = 0;    // 1..31

    bool ThisDay(int year, int month, int day) const { return Year == year && Month == month && Day == day; }
    bool ThisMonth(int year, int month) const { return Year == year && Month == month; }
    // A day the calendar can show: a real date from the first day of the challenge on.
    bool IsValid() const;
    // Year × 366 + Month × 31 + Day. Not unique: 26–31 December and 1–6 January of the next year
    // share their codes, which is why the progress string also carries the date.
    int Code() const { return Year * 366 + Month * 31 + Day; }
    // "YYYY-MM-DD"
    std::string ToIso() const;
    bool operator==(const DailyChallengeItemDay&) const = default;
};

// The first day (and month) of the calendar.
inline constexpr DailyChallengeItemDay kDailyStartDate{2021, 11, 1};
// The last day the calendar reaches: a device clock set later (a far-future clock, a dead battery's
// reset to some odd year) reads as this day, so the month list never grows past 338 months.
inline constexpr DailyChallengeItemDay kDailyLastDate{2049, 12, 31};
inline constexpr int kDailyChallengeLevels = 5;

// Completion summary of one month; computed, never stored.
struct DataMonthComplete {
    bool isComplete = false;
    int dayTotal = 0;
    int dayCompleted = 0;
    std::vector<bool> dataDays;  // element d − 1: day d is completed

    // 0 for a month that has no days (a month number outside 1..12).
    double FillRate() const { return dayTotal > 0 ? static_cast<double>(dayCompleted) / dayTotal : 0.0; }
};

// The save file "DailyChallenge.dat": {"items": [{"Year": 2024, "Month": 5, "Day": 1}, ...]}, the
// completed days in the order they were completed.
struct SaveData {
    std::vector<DailyChallengeItemDay> items;
};

struct SaveDataReading {
    SaveData data;
    // Entries left out because they repeat an earlier day or are not a day of the calendar.
    int duplicates = 0;
    int impossible = 0;
};

class DailySaveFormat {
public:
    // Nothing, with the reason in `error`, when the text is not a save file at all (torn, empty,
    // another file's content); the caller sets such a file aside. Entries that are duplicates or
    // impossible dates are dropped and counted, the rest kept in order.
    static std::optional<SaveDataReading> Parse(std::string_view text, std::string* error = nullptr);
    static std::string ToText(const SaveData& data);
};

// The string under "current_progress_dailychallenge": code "_" level "_" date, as in
// "740940_3_2024-05-01". Older runs wrote only code "_" level.
struct DailyProgress {
    DailyChallengeItemDay day;
    int level = 1;

    std::string ToText() const;
    // The level stored for `day`, or nothing when the text belongs to another day or cannot be
    // read. A level outside 1..5 counts as no progress. A text without the date is trusted only
    // when its code cannot belong to another day.
    static std::optional<int> LevelFor(std::string_view text, const DailyChallengeItemDay& day);
};

}  // namespace Vialora
