#include "content/font_subset.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "content/image_canvas.h"

namespace Vialora::Content {
namespace {

namespace fs = std::filesystem;

const fs::path kComfortaa = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
const fs::path kQuicksand = "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";

// The family name a font calls itself (name id 1, Windows Unicode), read without a font library.
std::string FamilyName(const std::vector<std::uint8_t>& f) {
    auto u16 = [&](std::size_t at) { return static_cast<std::uint32_t>(f.at(at) << 8 | f.at(at + 1)); };
    auto u32 = [&](std::size_t at) { return u16(at) << 16 | u16(at + 2); };
    for (std::size_t i = 0; i < u16(4); ++i) {
        const std::size_t rec = 12 + 16 * i;
        if (std::string(reinterpret_cast<const char*>(&f[rec]), 4) != "name") continue;
        const std::size_t name = u32(rec + 8), strings = name + u16(name + 4);
        for (std::size_t k = 0; k < u16(name + 2); ++k) {
            const std::size_t r = name + 6 + 12 * k;
            if (u16(r) != 3 || u16(r + 6) != 1) continue;
            std::string out;
            for (std::size_t c = 0; c < u16(r + 8); c += 2) out += static_cast<char>(u16(strings + u16(r + 10) + c));
            return out;
        }
    }
    return "";
}

// The subset keeps each character the game shows, with the glyph id it had, and nothing else;
// it is renamed (the licence reserves the original names for the originals) and much smaller.
TEST(FontSubset, KeepsTheGamesCharactersUnderTheirGlyphsAndDropsTheRest) {
    if (!fs::exists(kComfortaa)) GTEST_SKIP() << kComfortaa << " is missing (package fonts-comfortaa)";
    const auto source = ReadBytes(kComfortaa);
    const auto subset = SubsetFont(source, {'A', 'b', '7', 0xE9, 0x2026}, {"Vialora Display", "Bold", "(c)"});
    for (std::uint32_t c : {0x41u, 0x62u, 0x37u, 0xE9u, 0x2026u}) {
        EXPECT_NE(GlyphOf(subset, c), 0) << c;
        EXPECT_EQ(GlyphOf(subset, c), GlyphOf(source, c)) << c;
    }
    ASSERT_NE(GlyphOf(source, 'Z'), 0);
    EXPECT_EQ(GlyphOf(subset, 'Z'), 0);
    EXPECT_EQ(GlyphOf(subset, 0x1234), 0);
    EXPECT_LT(subset.size(), source.size() / 4);
    EXPECT_EQ(FamilyName(subset), "Vialora Display");
    EXPECT_EQ(FamilyName(source), "Comfortaa");
}

TEST(FontSubset, RefusesWhatIsNotAFont) {
    EXPECT_THROW(SubsetFont({}, {'A'}, {}), std::runtime_error);
    EXPECT_THROW(SubsetFont(std::vector<std::uint8_t>(64, 0), {'A'}, {}), std::runtime_error);
    std::vector<std::uint8_t> cut = {0, 1, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0};  // nine tables announced, none there
    EXPECT_THROW(SubsetFont(cut, {'A'}, {}), std::runtime_error);
}

// What ships in the assets is what the tool makes from Debian's fonts, licences beside them.
TEST(FontSubset, TheShippedFacesAreTheToolsOwn) {
    if (!fs::exists(kComfortaa) || !fs::exists(kQuicksand))
        GTEST_SKIP() << "fonts-comfortaa or fonts-quicksand missing";
    const fs::path dir = fs::temp_directory_path() / ("vialora-fonts-" + std::to_string(::getpid()));
    WriteFonts(dir);
    for (const char* file : {"display.ttf", "text.ttf", "display-LICENSE.txt", "text-LICENSE.txt"}) {
        const auto made = ReadBytes(dir / "Fonts" / file);
        EXPECT_FALSE(made.empty()) << file;
        EXPECT_EQ(made, ReadBytes(fs::path(VIALORA_ASSETS_DIR) / "Fonts" / file))
            << file << " differs from what vialora-tools fonts writes";
    }
    const auto text = ReadBytes(dir / "Fonts" / "text.ttf");
    for (std::uint32_t c : GameCharacters()) EXPECT_NE(GlyphOf(text, c), 0) << "the text face lacks " << c;
    fs::remove_all(dir);
}

}  // namespace
}  // namespace Vialora::Content
