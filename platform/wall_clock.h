#pragma once
// The wall clock: the one source of dates and times of day for the whole game (screenshot names,
// the daily challenge and its calendar, the timed gift, the pacing of ads against the player's
// day). Gameplay never reads it; animations use scaled time and pacing uses real time (time.h).
//
// By default it is the device's clock and time zone. Tests and the scripted driver set it to a
// chosen local time; from then on it advances with the runtime's real time (simulated seconds on
// the headless backend), as a device clock would, until it is set again:
//
//   Engine::WallClock::SetLocal({2026, 12, 31, 23, 59, 30});   // 30 s before the new year
//   ... run 60 frames ...
//   Engine::WallClock::Now().day == 1
//
// A set clock runs on a fixed offset from UTC (0 unless given), so runs are the same everywhere.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    int DayOfWeek() const;  // 0 Sunday .. 6 Saturday
    // "YYYY-MM-DDTHH:MM:SS"
    std::string ToIso() const;
    // Reads "YYYY-MM-DDTHH:MM:SS" (a real date, years 1..9999); nothing for anything else.
    static std::optional<LocalDateTime> ParseIso(std::string_view text);
    bool operator==(const LocalDateTime&) const = default;
};

// Calendar arithmetic the game needs (proleptic Gregorian).
int DaysInMonth(int year, int month);
bool IsLeapYear(int year);
// Days since 1970-01-01 of a civil date, and back.
int64_t DaysFromCivil(int year, int month, int day);
LocalDateTime CivilFromSeconds(int64_t secondsSinceEpoch);  // as if UTC

class WallClock {
public:
    static LocalDateTime Now();
    static int64_t UtcSeconds();

    // Sets the clock to a local time (with that zone's offset from UTC in seconds); it advances with
    // real time from here on.
    static void SetLocal(const LocalDateTime& local, int utcOffsetSeconds = 0);
    // Back to the device's clock and zone.
    static void UseSystemClock();
    static bool IsSet();
    // The zone's offset from UTC of a set clock (0 for the device's clock: ask Now for its local time).
    static int UtcOffset();
};

}  // namespace Engine
