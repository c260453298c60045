/*
 * Reads and writes level records as JSON and maps game modes to and from their names. Parse builds
 * a record member by member through small readers that throw with the member's path in the
 * message. ParseChecked wraps it, turning exceptions and broken level limits into a one-line
 * reason. Serialize is the way back, and LiquidDataMap regroups the stored units into layers.
 */
#include "puzzle/level.h"

#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Vialora {

namespace {

// Indexed by the numeric value of GameMode, so the order here has to match the enum; both
// conversions below depend on it.
constexpr const char* kModeNames[] = {"Easy", "Normal", "Hard", "Expert", "Undefined", "DailyChallenge"};

using Json = nlohmann::json;

// Reasons end up in a single log or console line, so anything that could break the line goes.
std::string OneLine(std::string text) {
    for (char& c : text) {
        // Without the cast, bytes of 0x80 and up would be negative where char is signed and would
        // be blanked too, spoiling UTF-8 text.
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    }
    return text;
}

[[noreturn]] void WrongType(const std::string& where, const char* wanted, const Json& got) {
    throw std::runtime_error(where + " must be " + wanted + ", not " + got.type_name());
}

int ElementToInt(const Json& value, const std::string& where) {
    // Numbers written with a fraction are refused even when whole, so 4.0 fails where 4 passes.
    if (!value.is_number_integer()) WrongType(where, "an integer", value);
    // Unsigned values are compared in their own type: one above the signed 64-bit range would wrap
    // to a negative number if fetched as int64.
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT_MAX))
            throw std::runtime_error(where + " " + std::to_string(v) + " is out of range");
        return static_cast<int>(v);
    }
    auto v = value.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) throw std::runtime_error(where + " " + std::to_string(v) + " is out of range");
    return static_cast<int>(v);
}

// Absent and null members read as 0, like the format asks of readers.
int ReadInt(const Json& object, const char* key, const std::string& where) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return 0;
    return ElementToInt(*it, where);
}

LevelColumn ReadColumn(const Json& column, std::size_t index) {
    const std::string where = "map[" + std::to_string(index) + "]";
    if (!column.is_object()) WrongType(where, "an object", column);
    LevelColumn result;
    auto it = column.find("values");
    // A column without values is an empty bottle, not an error; a column that is itself null has
    // already been refused above.
    if (it == column.end() || it->is_null()) return result;
    if (!it->is_array()) WrongType(where + ".values", "an array", *it);
    result.values.reserve(it->size());
    for (std::size_t k = 0; k < it->size(); ++k) {
        result.values.push_back(ElementToInt((*it)[k], where + ".values[" + std::to_string(k) + "]"));
    }
    return result;
}

}  // namespace

const char* GameModeName(GameMode mode) {
    auto index = static_cast<int>(mode);
    if (index < 0 || index >= static_cast<int>(std::size(kModeNames))) return "";
    return kModeNames[index];
}

std::optional<GameMode> ParseGameMode(std::string_view text) {
    for (int i = 0; i < static_cast<int>(std::size(kModeNames)); ++i) {
        if (text == kModeNames[i]) return static_cast<GameMode>(i);
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "4x" parses as 4 but leaves end
    // short of the text and is refused.
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    if (value < 0 || value >= static_cast<int>(std::size(kModeNames))) return std::nullopt;
    return static_cast<GameMode>(value);
}

// Merges only neighbouring equal ids: {1, 1, 2} gives layers of 2 and 1 units, while {1, 2, 1}
// stays three layers. Each pass starts at a new layer and jumps over the whole run.
std::vector<LiquidData> Level::GetLiquidDatas(const LevelColumn& column) {
    std::vector<LiquidData> layers;
    const auto& ids = column.values;
    std::size_t j = 0;
    while (j < ids.size()) {
        std::size_t run = 1;
        while (j + run < ids.size() && ids[j + run] == ids[j]) ++run;
        layers.push_back({ids[j], static_cast<float>(run)});
        j += run;
    }
    return layers;
}

int Level::Capacity() const { return maxWaterInTube == 0 ? kDefaultCapacity : maxWaterInTube; }

std::vector<std::vector<LiquidData>> Level::LiquidDataMap() const {
    std::vector<std::vector<LiquidData>> result;
    if (!map) return result;
    result.reserve(map->size());
    for (const auto& column : *map) result.push_back(GetLiquidDatas(column));
    return result;
}

Level LevelFormat::Parse(std::string_view text) {
    // The JSON reader takes a NUL for the end of the text, which would let anything after it pass.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        throw std::runtime_error("invalid JSON: a NUL byte at offset " + std::to_string(nul));
    Json root;
    try {
        root = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101]" tag; the position is what helps.
        std::string message = e.what();
        // Cuts only when the message starts with the tag, so a "] " further inside an untagged
        // message is left alone.
        if (auto close = message.find("] "); message.rfind("[json.exception", 0) == 0 && close != std::string::npos) {
            message = message.substr(close + 2);
        }
        throw std::runtime_error("invalid JSON: " + OneLine(message));
    }
    if (!root.is_object()) WrongType("a level file", "a JSON object", root);

    Level level;
    level.no = ReadInt(root, "no", "\"no\"");
    level.maxWaterInTube = ReadInt(root, "maxWaterInTube", "\"maxWaterInTube\"");
    // Figures about the level, not the level itself: one that cannot be read is left unknown.
    auto figure = [&](const char* key) -> std::optional<int> {
        auto f = root.find(key);
        if (f == root.end() || !f->is_number_integer()) return std::nullopt;
        const auto v = f->get<long long>();
        // An unsigned value too large for long long comes out negative here, so the lower bound
        // turns it away as well.
        if (v < 0 || v > kMaxRecordedPours) return std::nullopt;
        return static_cast<int>(v);
    };
    level.best = figure("best");
    level.moves = figure("moves").value_or(0);
    // Set even when the file has no map, since an absent map marks a level that could not be
    // loaded.
    level.map.emplace();
    auto it = root.find("map");
    if (it != root.end() && !it->is_null()) {
        if (!it->is_array()) WrongType("\"map\"", "an array", *it);
        level.map->reserve(it->size());
        for (std::size_t i = 0; i < it->size(); ++i) level.map->push_back(ReadColumn((*it)[i], i));
    }
    return level;
}

std::optional<Level> LevelFormat::ParseChecked(std::string_view text, std::string* error, int maxBottles) {
    auto fail = [&](std::string reason) -> std::optional<Level> {
        // The caller may pass a null error when only the outcome matters.
        if (error) *error = OneLine(std::move(reason));
        return std::nullopt;
    };
    Level level;
    try {
        level = Parse(text);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
    // Limits are judged only on a record that parsed, and maxBottles lets the caller widen the
    // bottle count.
    if (auto problem = LevelLimitProblem(level, maxBottles); !problem.empty()) return fail(std::move(problem));
    if (error) error->clear();
    return level;
}

std::string LevelFormat::Serialize(const Level& level) {
    // The ordered type keeps members as inserted; the plain json type would sort them by name.
    nlohmann::ordered_json root;
    root["no"] = level.no;
    // Written as stored, not through Capacity(), so a 0 survives a round trip.
    root["maxWaterInTube"] = level.maxWaterInTube;
    if (level.best) root["best"] = *level.best;
    if (level.moves > 0) root["moves"] = level.moves;
    // Created up front so that a level without bottles, or without a map, still writes an empty
    // array; read back, its map is present but empty.
    root["map"] = nlohmann::ordered_json::array();
    if (level.map) {
        for (const auto& column : *level.map) {
            nlohmann::ordered_json entry;
            entry["values"] = column.values;
            root["map"].push_back(std::move(entry));
        }
    }
    return root.dump(4) + "\n";
}

}  // namespace Vialora
