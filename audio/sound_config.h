#pragma once
// Which clip each sound name plays. Shipped as the text asset "sound_config":
//
//   {"sounds": [{"key": "SOUND_UI_CLICK", "clip": "Sounds/SOUND_UI_CLICK"}, ...]}
//
// "key" is a name of AUDIO_KEY (its number is accepted too) and "clip" a resource path of an
// audio file. Entries that name an unknown key or a missing clip are logged and left out, so one
// bad line costs one sound, not all of them. A clip listed as a late asset (platform/late_assets.h)
// is taken from there once it has arrived, and waited for while it is coming.
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_key.h"
#include "platform/audio_clip.h"

namespace Engine {
class ResourceStore;
}

namespace Vialora {

struct SoundKeyItem {
    AUDIO_KEY key = AUDIO_KEY::NONE;
    Engine::AudioClipPtr clip;
};

struct SoundConfig {
    std::vector<SoundKeyItem> sounds;
    // Clips that are on their way (the browser fetches the music after the first board): not an
    // error, the controller takes them when they arrive.
    struct ComingClip {
        AUDIO_KEY key = AUDIO_KEY::NONE;
        std::string clip;
    };
    std::vector<ComingClip> coming;

    static constexpr std::string_view kAssetPath = "sound_config";

    // Reads the asset and loads its clips from the same store. A missing or malformed asset gives
    // an empty configuration, with the reason in the log.
    static SoundConfig Load(Engine::ResourceStore& store, std::string_view path = kAssetPath);
    static SoundConfig Load(std::string_view path = kAssetPath);
};

}  // namespace Vialora
