/*
 * Tells the time either from the device or from a set clock held in one process-wide record. A set
 * clock is stored as a UTC second plus the real time at which it was set; reading it adds the real
 * time passed since, and Now adds the zone offset before splitting the sum into calendar fields.
 * SetLocal goes the opposite way through DaysFromCivil, so the two conversions must stay exact
 * inverses.
 */
#include "platform/wall_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/process_state.h"
#include "platform/time.h"

namespace Engine {

namespace {
struct SetClock {
    bool active = false;
    int64_t utcAtSet = 0;  // UTC seconds when it was set
    double realtimeAtSet = 0;
    int offset = 0;
};
// Built on first use, so static initialisers elsewhere can reach it in whatever order they run.
SetClock& Clock() {
    static SetClock c;
    return c;
}
const ResetHook kUseSystemClock{"wall clock", [] { WallClock::UseSystemClock(); }};

// Rounds down where C++ division rounds toward zero: FloorDiv(-1, 86400) is -1, so the second
// before 1970 falls on the previous day.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
}  // namespace

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The check also keeps the table index in range.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Howard Hinnant's days-from-civil: exact for every proleptic Gregorian date.
int64_t DaysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day at the end; January and February
    // belong to the year before.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2);
    const int64_t era = FloorDiv(y, 400);
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    // Days before the month, counted from 1 March: April has mp 1, and 155 / 5 gives 31.
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days. For 1970-01-01, era 4 and doe 135080 add up to 719468, so the
    // result is 0.
    return era * 146097 + doe - 719468;
}

LocalDateTime CivilFromSeconds(int64_t s) {
    const int64_t days = FloorDiv(s, 86400);
    const int64_t rem = s - days * 86400;
    const int64_t z = days + 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days. On the era's last day, doe 146096, the final term is
    // what gives 399 instead of 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    LocalDateTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem / 60 % 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

int LocalDateTime::DayOfWeek() const {
    const int64_t d = DaysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
    // The remainder is negative before 1970, hence the + 7: day -1 gives 10 % 7 = 3, a Wednesday.
    return static_cast<int>(((d % 7) + 7 + 4) % 7);
}

std::string LocalDateTime::ToIso() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

std::optional<LocalDateTime> LocalDateTime::ParseIso(std::string_view text) {
    // The length is tested first, so the fixed positions below are in range.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    auto num = [&](size_t at, size_t len, int& out) {
        out = 0;
        for (size_t i = at; i < at + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    LocalDateTime t;
    if (!num(0, 4, t.year) || !num(5, 2, t.month) || !num(8, 2, t.day) || !num(11, 2, t.hour) ||
        !num(14, 2, t.minute) || !num(17, 2, t.second))
        return std::nullopt;
    // The month is checked before the day that depends on it; 2023-02-29 fails here.
    if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > DaysInMonth(t.year, t.month) || t.hour > 23 ||
        t.minute > 59 || t.second > 59)
        return std::nullopt;
    return t;
}

int64_t WallClock::UtcSeconds() {
    const SetClock& c = Clock();
    if (c.active) return c.utcAtSet + static_cast<int64_t>(Time::realtimeSinceStartup() - c.realtimeAtSet);
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

LocalDateTime WallClock::Now() {
    const SetClock& c = Clock();
    if (c.active) return CivilFromSeconds(UtcSeconds() + c.offset);
    const std::time_t now = static_cast<std::time_t>(UtcSeconds());
    std::tm tm{};
    if (!localtime_r(&now, &tm)) return CivilFromSeconds(now);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void WallClock::SetLocal(const LocalDateTime& local, int utcOffsetSeconds) {
    SetClock& c = Clock();
    const int64_t localSeconds = DaysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 +
                                 local.minute * 60 + local.second;
    c.active = true;
    c.offset = utcOffsetSeconds;
    // 09:00 at an offset of 7200 is kept as 07:00 UTC.
    c.utcAtSet = localSeconds - utcOffsetSeconds;
    c.realtimeAtSet = Time::realtimeSinceStartup();
}

void WallClock::UseSystemClock() { Clock() = SetClock{}; }
bool WallClock::IsSet() { return Clock().active; }
int WallClock::UtcOffset() { return Clock().offset; }

}  // namespace Engine
