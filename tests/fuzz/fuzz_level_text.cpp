// Level sheets are typed by hand and exported from spreadsheets, so the converter's line reader
// must refuse anything malformed with a one-line reason, and what it accepts must be a level the
// game can hold: a level number above 0, a capacity and bottle count within the game's limits,
// colour ids inside the palette.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "puzzle/level_limits.h"
#include "puzzle/level_text_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (std::string_view line : Vialora::SplitLevelTextLines(text)) {
        if (line.find('\n') != std::string_view::npos) std::abort();
        if (Vialora::IsBlankLevelTextLine(line)) continue;
        (void)Vialora::LevelTextField1(line);
        const auto parsed = Vialora::ParseLevelTextLine(line);
        if (const std::string* reason = std::get_if<std::string>(&parsed)) {
            if (reason->empty() || reason->find('\n') != std::string::npos) std::abort();
            continue;
        }
        const auto& level = std::get<Vialora::LevelTextLine>(parsed);
        if (level.level <= 0 || level.capacity <= 0 || level.capacity > Vialora::kMaxLevelCapacity ||
            level.bottles.empty() || level.bottles.size() > static_cast<std::size_t>(Vialora::kMaxLevelBottles))
            std::abort();
        for (const auto& bottle : level.bottles)
            for (int id : bottle)
                if (id < 0 || id >= Vialora::kColourCount) std::abort();
    }
    return 0;
}
