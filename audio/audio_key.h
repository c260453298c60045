#pragma once
// The names of every sound the game plays. The numbers are part of the sound configuration
// asset's contract, so they never change; add new names at the end.
#include <optional>
#include <string_view>

namespace Vialora {

enum class AUDIO_KEY : int {
    NONE = 0,  // what a player that never played anything plays
    MUSIC_BACKGROUND = 1,
    SOUND_UI_CLICK = 2,
    SOUND_BOTTLE_SELECT = 3,
    SOUND_BOTTLE_COMPLETE = 4,
    SOUND_WATER = 5,
    SOUND_GAME_FINISH = 6,
    SOUND_GAME_REFRESH = 7,
    SOUND_GAME_START = 8,
    SOUND_GAME_VICTORY = 9,
    SOUND_BOTTLE_UNSELECT = 10,
};

// "SOUND_WATER" for SOUND_WATER; "" for a number that names no key.
std::string_view AudioKeyName(AUDIO_KEY key);
// The key spelled exactly as in the enumeration; nothing for any other text.
std::optional<AUDIO_KEY> ParseAudioKey(std::string_view name);

}  // namespace Vialora
