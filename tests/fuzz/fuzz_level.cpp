// Level files come from disk, the editor and saved games, so the reader must refuse anything
// else cleanly. Whatever it accepts must survive a write and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "puzzle/level.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto level = Vialora::LevelFormat::ParseChecked(text, &error);
    if (!level) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    if (!Vialora::LevelLimitProblem(*level).empty()) std::abort();
    const std::string written = Vialora::LevelFormat::Serialize(*level);
    auto again = Vialora::LevelFormat::ParseChecked(written, &error);
    if (!again || !(*again == *level)) std::abort();
    if (Vialora::LevelFormat::Serialize(*again) != written) std::abort();
    (void)level->LiquidDataMap();
    return 0;
}
