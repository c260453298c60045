#pragma once
// The game's two type faces, cut down to the characters the game shows so the first download
// stays small, and renamed as the fonts' licence asks of a modified copy.
//
//   std::vector<uint8_t> ttf = SubsetFont(ReadFile(source), GameCharacters(), {"Vialora Display", ...});
//
// A subset keeps every glyph id (so the metrics and the glyph table's order stay as they were) but
// only the outlines of the characters asked for and of the glyphs those are built from; the
// character map lists only those characters, so any other reads as missing. Hinting, layout
// tables and glyph names are dropped: the game draws from outlines alone.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vialora::Content {

struct FontNames {
    std::string family;     // "Vialora Display"
    std::string style;      // "Bold"
    std::string copyright;  // the original's notice and licence, with a word on the subset
};

// Fails with std::runtime_error on bytes that are not a TrueType font with outlines.
std::vector<std::uint8_t> SubsetFont(const std::vector<std::uint8_t>& ttf, const std::vector<std::uint32_t>& characters,
                                     const FontNames& names);

// The characters any screen of the game shows: printable ASCII, Latin-1's letters and signs, and
// the typographic dashes, quotes, bullet, ellipsis and euro sign.
std::vector<std::uint32_t> GameCharacters();

// Each character's glyph id in a font (0 where it has none).
std::uint16_t GlyphOf(const std::vector<std::uint8_t>& ttf, std::uint32_t character);

// Writes Fonts/display.ttf, Fonts/text.ttf and their licences under `assetsDir`, from Debian's
// fonts-comfortaa and fonts-quicksand.
void WriteFonts(const std::filesystem::path& assetsDir);

}  // namespace Vialora::Content
