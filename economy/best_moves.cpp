/*
 * Keeps the fewest pours per level by reading the whole JSON object from the preferences store on
 * each call and, for a better result, writing the whole object back. Get and Record share Stored
 * for parsing and Readable for judging an entry, so both treat a damaged entry as no record.
 */
#include "economy/best_moves.h"

#include <nlohmann/json.hpp>
#include <string>

#include "economy/pref_manager.h"
#include "platform/debug.h"

namespace Vialora {

namespace {

// The stored object, or an empty one when the store holds something else.
nlohmann::json Stored(bool* unreadable = nullptr) {
    const std::string text = PrefManager::GetString(BestMoves::kKey);
    if (text.empty()) return nlohmann::json::object();
    // With exceptions off, malformed text parses to a discarded value, which is not an object and
    // so counts as unreadable.
    nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_object()) return value;
    if (unreadable) *unreadable = true;
    return nlohmann::json::object();
}

std::optional<int> Readable(const nlohmann::json& entry) {
    if (!entry.is_number_integer()) return std::nullopt;
    const auto v = entry.get<long long>();
    if (v < 1 || v > BestMoves::kMaxMoves) return std::nullopt;
    return static_cast<int>(v);
}

}  // namespace

std::optional<int> BestMoves::Get(int no) {
    const nlohmann::json all = Stored();
    auto it = all.find(std::to_string(no));
    return it == all.end() ? std::nullopt : Readable(*it);
}

bool BestMoves::Record(int no, int moves) {
    if (moves < 1 || moves > kMaxMoves) return false;
    bool unreadable = false;
    const nlohmann::json all = Stored(&unreadable);
    const std::string key = std::to_string(no);
    // With 9 stored for the level, 9 or 10 pours stop here and 8 goes on; an unreadable entry does
    // not block a new record.
    if (auto it = all.find(key); it != all.end())
        if (auto best = Readable(*it); best && *best <= moves) return false;
    if (unreadable)
        Engine::Debug::LogError("The best moves record could not be read; it starts again with level " + key);
    nlohmann::json kept = nlohmann::json::object();
    for (const auto& [k, v] : all.items())
        if (Readable(v)) kept[k] = v;
    kept[key] = moves;
    PrefManager::SetString(kKey, kept.dump());
    return true;
}

}  // namespace Vialora
