/*
 * Converts between the JSON text of a level set's counts and a LevelIndex. Reading checks the
 * root, then TotalLevel, then TotalChallenge, and stops at the first failure, so a caller gets one
 * reason and no half-filled index. Other keys are ignored, and *error is left untouched on
 * success. Writing makes no checks of its own.
 */
#include "puzzle/level_index.h"

#include <nlohmann/json.hpp>

namespace Vialora {

std::optional<LevelIndex> ParseLevelIndex(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& reason) -> std::optional<LevelIndex> {
        if (error) *error = reason;
        return std::nullopt;
    };
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    const nlohmann::json root = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return fail("invalid JSON");
    if (!root.is_object()) return fail("not a JSON object");
    auto inRange = [](const nlohmann::json& v, long long lo) {
        if (!v.is_number_integer()) return false;
        if (v.is_number_unsigned())
            return v.get<unsigned long long>() <= static_cast<unsigned long long>(kMaxIndexCount);
        return v.get<long long>() >= lo && v.get<long long>() <= kMaxIndexCount;
    };
    LevelIndex index;
    auto total = root.find("TotalLevel");
    if (total == root.end()) return fail("\"TotalLevel\" is missing");
    if (!inRange(*total, 0)) {
        return fail("\"TotalLevel\" must be an integer from 0 to " + std::to_string(kMaxIndexCount) + ", not " +
                    total->dump());
    }
    index.totalLevel = total->get<int>();
    auto challenge = root.find("TotalChallenge");
    if (challenge == root.end() || !challenge->is_array() || challenge->size() < 4) {
        return fail("\"TotalChallenge\" must be an array of at least four integers");
    }
    // A new LevelIndex already holds four default entries; without the clear, the parsed ones
    // would be appended after them.
    index.totalChallenge.clear();
    for (const auto& v : *challenge) {
        if (!inRange(v, 2)) {
            return fail("\"TotalChallenge\" entries must be integers from 2 to " + std::to_string(kMaxIndexCount) +
                        ", not " + v.dump());
        }
        index.totalChallenge.push_back(v.get<int>());
    }
    return index;
}

std::string SerializeLevelIndex(const LevelIndex& index) {
    // ordered_json keeps insertion order; the plain json type sorts its keys and would write
    // "TotalChallenge" first.
    nlohmann::ordered_json root;
    root["TotalLevel"] = index.totalLevel;
    root["TotalChallenge"] = index.totalChallenge;
    return root.dump(4) + "\n";
}

}  // namespace Vialora
