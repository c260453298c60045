/*
 * Turns the JSON text asset into a SoundConfig in one pass. Each entry has its key resolved first
 * and its clip looked up second, and ends in sounds, in coming or in the log.
 */
#include "audio/sound_config.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/debug.h"
#include "platform/late_assets.h"
#include "platform/resource_store.h"

namespace Vialora {

namespace {

std::optional<AUDIO_KEY> KeyOf(const nlohmann::json& value) {
    if (value.is_string()) return ParseAudioKey(value.get<std::string>());
    if (value.is_number_integer()) {
        // The cast takes any integer, so the name lookup decides whether the number is a real key:
        // one with an empty name gives nullopt.
        const auto key = static_cast<AUDIO_KEY>(value.get<int>());
        if (!AudioKeyName(key).empty()) return key;
    }
    return std::nullopt;
}

}  // namespace

SoundConfig SoundConfig::Load(Engine::ResourceStore& store, std::string_view path) {
    SoundConfig config;
    const std::string where = "SoundConfig \"" + std::string(path) + "\": ";
    const auto text = store.LoadText(path);
    if (!text) {
        Engine::Debug::LogError(where + "asset not found");
        return config;
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object, so the check
    // below catches broken syntax and a wrong shape alike.
    const auto root = nlohmann::json::parse(*text, nullptr, /*allow_exceptions*/ false);
    if (!root.is_object() || !root.contains("sounds") || !root["sounds"].is_array()) {
        Engine::Debug::LogError(where + "expected an object with a \"sounds\" array");
        return config;
    }
    for (const auto& entry : root["sounds"]) {
        if (!entry.is_object() || !entry.contains("key") || !entry.contains("clip") || !entry["clip"].is_string()) {
            Engine::Debug::LogError(where + "entry without \"key\" and \"clip\": " + entry.dump());
            continue;
        }
        const auto key = KeyOf(entry["key"]);
        if (!key) {
            Engine::Debug::LogError(where + "unknown sound key " + entry["key"].dump());
            continue;
        }
        const auto clipPath = entry["clip"].get<std::string>();
        auto clip = store.LoadAudioClip(clipPath);
        if (!clip) clip = Engine::LateAssets::Instance().LoadAudioClip(clipPath);
        // Reached with no clip only when both the store and the late assets came up empty. The key
        // and path are kept so that SoundController can match the arrival by path and file the
        // clip under its key.
        if (!clip && Engine::LateAssets::Instance().IsComing(clipPath)) {
            config.coming.push_back({*key, clipPath});
            continue;
        }
        if (!clip) {
            Engine::Debug::LogError(where + "clip not found: " + clipPath);
            continue;
        }
        // Repeated keys are not filtered here; SoundController::Start settles them when it builds
        // its map.
        config.sounds.push_back({*key, std::move(clip)});
    }
    return config;
}

SoundConfig SoundConfig::Load(std::string_view path) { return Load(Engine::ResourceStore::Instance(), path); }

}  // namespace Vialora
