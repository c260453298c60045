/*
 * Checks calendar dates and turns the completed days and the level in progress into text and back.
 * Both readers answer with an empty optional when the text does not fit, so a damaged file or
 * string ends in a plain "nothing". In the save file each entry passes a type check, a date check
 * and a duplicate check before it joins the result. The progress string is read for one given day,
 * whose code and, where present, date must match.
 */
#include "daily/daily_challenge_data.h"

#include <cstdint>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/wall_clock.h"

namespace Vialora {
namespace {

using json = nlohmann::json;

// A smaller unit decides only when the larger ones are equal: 5 January 2022 passes on its year,
// although month 1 is below 11.
bool SameOrAfterStart(const DailyChallengeItemDay& d) {
    const DailyChallengeItemDay& s = kDailyStartDate;
    if (d.Year != s.Year) return d.Year > s.Year;
    if (d.Month != s.Month) return d.Month > s.Month;
    return d.Day >= s.Day;
}

std::optional<int> IntMember(const json& entry, const char* name) {
    auto it = entry.find(name);
    if (it == entry.end() || !it->is_number_integer()) return std::nullopt;
    // The JSON library stores non-negative integers as unsigned. Reading a huge one as int64_t
    // could wrap into the int range, so it is compared as uint64_t before narrowing.
    if (it->is_number_unsigned()) {
        const auto v = it->get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    const auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
}

// Plain decimal digits only: no sign, no spaces, nothing after.
std::optional<int> SmallNumber(std::string_view text) {
    // Nine digits give at most 999999999, which fits an int, so the loop below cannot overflow.
    if (text.empty() || text.size() > 9) return std::nullopt;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// 26–31 December and 1–6 January of the next year are the only days whose codes meet.
bool CodeIsShared(const DailyChallengeItemDay& d) {
    return (d.Month == 12 && d.Day >= 26) || (d.Month == 1 && d.Day <= 6);
}

}  // namespace

bool DailyChallengeItemDay::IsValid() const {
    // The month is checked before DaysInMonth is asked about it. Today plays no part here, so a
    // future date passes.
    if (Year > 9999 || Month < 1 || Month > 12 || Day < 1 || Day > Engine::DaysInMonth(Year, Month)) return false;
    return SameOrAfterStart(*this);
}

std::string DailyChallengeItemDay::ToIso() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", Year, Month, Day);
    return buf;
}

std::optional<SaveDataReading> DailySaveFormat::Parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<SaveDataReading> {
        if (error) *error = why;
        return std::nullopt;
    };
    // With the last argument false, a syntax error yields a discarded value instead of an
    // exception.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("it is not JSON (a torn or foreign file)");
    if (!root.is_object()) return fail("it is not a JSON object");
    auto items = root.find("items");
    if (items == root.end() || !items->is_array()) return fail("it has no \"items\" array");

    SaveDataReading out;
    for (const json& entry : *items) {
        std::optional<int> y, m, d;
        if (entry.is_object()) y = IntMember(entry, "Year"), m = IntMember(entry, "Month"), d = IntMember(entry, "Day");
        if (!y || !m || !d) {
            ++out.impossible;
            continue;
        }
        const DailyChallengeItemDay day{*y, *m, *d};
        if (!day.IsValid()) {
            ++out.impossible;
            continue;
        }
        bool seen = false;
        for (const DailyChallengeItemDay& kept : out.data.items) seen = seen || kept == day;
        if (seen) {
            ++out.duplicates;
            continue;
        }
        out.data.items.push_back(day);
    }
    if (error) error->clear();
    return out;
}

std::string DailySaveFormat::ToText(const SaveData& data) {
    json items = json::array();
    for (const DailyChallengeItemDay& d : data.items)
        items.push_back({{"Year", d.Year}, {"Month", d.Month}, {"Day", d.Day}});
    json root = json::object();
    root["items"] = std::move(items);
    return root.dump(1) + "\n";
}

std::string DailyProgress::ToText() const {
    return std::to_string(day.Code()) + "_" + std::to_string(level) + "_" + day.ToIso();
}

std::optional<int> DailyProgress::LevelFor(std::string_view text, const DailyChallengeItemDay& day) {
    const size_t first = text.find('_');
    if (first == std::string_view::npos) return std::nullopt;
    const std::string_view code = text.substr(0, first);
    std::string_view rest = text.substr(first + 1);
    const size_t second = rest.find('_');
    // Without a second underscore the count is npos, so the whole remainder is the level.
    const std::string_view levelText = rest.substr(0, second);
    const bool hasDate = second != std::string_view::npos;

    if (code != std::to_string(day.Code())) return std::nullopt;
    if (hasDate) {
        if (rest.substr(second + 1) != day.ToIso()) return std::nullopt;
    } else if (CodeIsShared(day)) {
        // A bare code is ambiguous here: 31 December 2023 and 6 January 2024 both give 740821, so
        // "740821_2" counts for neither.
        return std::nullopt;
    }
    const std::optional<int> level = SmallNumber(levelText);
    if (!level || *level < 1 || *level > kDailyChallengeLevels) return std::nullopt;
    return level;
}

}  // namespace Vialora
