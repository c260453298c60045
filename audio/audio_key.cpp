/*
 * Translates between sound keys and their spelling with one table, scanned in either direction, so
 * both lookups agree.
 */
#include "audio/audio_key.h"

#include <array>
#include <utility>

namespace Vialora {

namespace {
// A new key needs a row here and a larger size. Raising the size without a row leaves an entry of
// NONE with an empty name, which would make empty text parse as NONE.
constexpr std::array<std::pair<AUDIO_KEY, std::string_view>, 11> kNames{{
    {AUDIO_KEY::NONE, "NONE"},
    {AUDIO_KEY::MUSIC_BACKGROUND, "MUSIC_BACKGROUND"},
    {AUDIO_KEY::SOUND_UI_CLICK, "SOUND_UI_CLICK"},
    {AUDIO_KEY::SOUND_BOTTLE_SELECT, "SOUND_BOTTLE_SELECT"},
    {AUDIO_KEY::SOUND_BOTTLE_COMPLETE, "SOUND_BOTTLE_COMPLETE"},
    {AUDIO_KEY::SOUND_WATER, "SOUND_WATER"},
    {AUDIO_KEY::SOUND_GAME_FINISH, "SOUND_GAME_FINISH"},
    {AUDIO_KEY::SOUND_GAME_REFRESH, "SOUND_GAME_REFRESH"},
    {AUDIO_KEY::SOUND_GAME_START, "SOUND_GAME_START"},
    {AUDIO_KEY::SOUND_GAME_VICTORY, "SOUND_GAME_VICTORY"},
    {AUDIO_KEY::SOUND_BOTTLE_UNSELECT, "SOUND_BOTTLE_UNSELECT"},
}};
}  // namespace

std::string_view AudioKeyName(AUDIO_KEY key) {
    // The views point at string literals, so a returned name stays valid for the whole run.
    for (const auto& [k, name] : kNames)
        if (k == key) return name;
    return {};
}

std::optional<AUDIO_KEY> ParseAudioKey(std::string_view name) {
    for (const auto& [k, n] : kNames)
        if (n == name) return k;
    return std::nullopt;
}

}  // namespace Vialora
