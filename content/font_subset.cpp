/*
 * Cuts a TrueType font down to chosen characters and assembles a new font file from the result.
 * SubsetFont reads the source through Reader and Tables, finds glyphs with Lookup, and lets
 * Glyphs::Keep gather the parts that composite glyphs draw on. It then rebuilds the outlines,
 * their locations, the character map and the names, copies the other tables it keeps, and fills in
 * the checksums last, because they depend on the finished bytes. WriteFonts runs this for the two
 * faces and puts their licences beside them.
 */
#include "content/font_subset.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "content/image_canvas.h"

namespace Vialora::Content {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Bounds-checked big-endian reads; a read past the end throws. It holds a reference, so the bytes
// must outlive the reader.
struct Reader {
    const Bytes& b;
    std::uint32_t U16(std::size_t at) const {
        Check(at, 2);
        return static_cast<std::uint32_t>(b[at] << 8 | b[at + 1]);
    }
    // The cast through 16 bits restores the sign: 0xFFFF reads as -1, which is how a composite
    // glyph's contour count is recognised.
    std::int32_t S16(std::size_t at) const { return static_cast<std::int16_t>(U16(at)); }
    std::uint32_t U32(std::size_t at) const { return U16(at) << 16 | U16(at + 2); }
    void Check(std::size_t at, std::size_t n) const {
        // The second test catches a sum that wraps round, which would otherwise look like a small,
        // valid end.
        if (at + n > b.size() || at + n < at) throw std::runtime_error("the font file is cut short");
    }
};

void Put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v >> 8));
    out.push_back(static_cast<std::uint8_t>(v));
}
void Put32(Bytes& out, std::uint32_t v) {
    Put16(out, v >> 16);
    Put16(out, v & 0xFFFF);
}
// Overwrites four bytes already in `out`, high byte first; `at + 4` must not pass its end.
void Set32(Bytes& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

struct Table {
    std::size_t offset = 0, length = 0;
};

// Reads the table directory: 16-byte records from byte 12, holding tag, checksum, offset and
// length. The range of each table is checked here, so later code can copy whole tables without
// checking again.
std::map<std::string, Table> Tables(const Reader& r) {
    std::map<std::string, Table> out;
    const std::uint32_t count = r.U16(4);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 12 + 16 * static_cast<std::size_t>(i);
        r.Check(at, 16);
        const std::string tag(reinterpret_cast<const char*>(&r.b[at]), 4);
        const Table t{r.U32(at + 8), r.U32(at + 12)};
        r.Check(t.offset, t.length);
        out[tag] = t;
    }
    // Without these tables the subset cannot be built, so the later at() calls on them rely on
    // this test.
    for (const char* need : {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cmap"})
        if (!out.count(need)) throw std::runtime_error(std::string("the font has no '") + need + "' table");
    return out;
}

// The character map's glyph for a character, from the Windows Unicode subtables (full repertoire
// first, then the basic plane).
std::uint16_t Lookup(const Reader& r, std::size_t cmap, std::uint32_t c) {
    const std::uint32_t n = r.U16(cmap + 2);
    // Zero means that no subtable of that format was found. If several fit, the last one listed is
    // used.
    std::size_t format12 = 0, format4 = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::size_t rec = cmap + 4 + 8 * static_cast<std::size_t>(i);
        const std::uint32_t platform = r.U16(rec), encoding = r.U16(rec + 2);
        const std::size_t sub = cmap + r.U32(rec + 4);
        const std::uint32_t format = r.U16(sub);
        if (format == 12 && (platform == 0 || (platform == 3 && encoding == 10))) format12 = sub;
        if (format == 4 && (platform == 0 || (platform == 3 && encoding == 1))) format4 = sub;
    }
    // When the full-repertoire subtable exists its answer is final: a character absent from it
    // gives 0 without trying the other.
    if (format12) {
        const std::uint32_t groups = r.U32(format12 + 12);
        for (std::uint32_t g = 0; g < groups; ++g) {
            const std::size_t at = format12 + 16 + 12 * static_cast<std::size_t>(g);
            const std::uint32_t start = r.U32(at), end = r.U32(at + 4);
            // Glyph ids run on with the characters: for a group starting at 0x41 with glyph 10,
            // 0x43 gives 12.
            if (c >= start && c <= end) return static_cast<std::uint16_t>(r.U32(at + 8) + (c - start));
        }
        return 0;
    }
    if (!format4 || c > 0xFFFF) return 0;
    const std::size_t segments = r.U16(format4 + 6) / 2;
    // Four parallel arrays of 16-bit values follow the 14-byte header, with a two-byte pad after
    // the ends. For 3 segments they start at 14, 22, 28 and 34.
    const std::size_t ends = format4 + 14, starts = ends + 2 * segments + 2, deltas = starts + 2 * segments,
                      ranges = deltas + 2 * segments;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::uint32_t end = r.U16(ends + 2 * s), start = r.U16(starts + 2 * s);
        // Segments are sorted by their end, so the first one ending at or after c is the only
        // candidate; if it starts after c, the character falls in a gap.
        if (c > end) continue;
        if (c < start) return 0;
        const std::uint32_t delta = r.U16(deltas + 2 * s), range = r.U16(ranges + 2 * s);
        // The delta is added modulo 65536, which lets it act as a negative step: 0x41 + 0xFFD0 =
        // 0x10011, giving glyph 0x11.
        if (range == 0) return static_cast<std::uint16_t>((c + delta) & 0xFFFF);
        // The range offset counts from its own place in the file, not from the start of the
        // subtable. A stored 0 means missing and must not have the delta added.
        const std::uint32_t glyph = r.U16(ranges + 2 * s + range + 2 * (c - start));
        return glyph == 0 ? 0 : static_cast<std::uint16_t>((glyph + delta) & 0xFFFF);
    }
    return 0;
}

// Finds outlines by glyph id. The location table holds count + 1 entries, because a glyph's length
// is the distance to the next entry.
struct Glyphs {
    const Reader& r;
    std::size_t glyf, loca;
    bool longLoca;
    std::uint32_t count;
    std::pair<std::size_t, std::size_t> Span(std::uint32_t g) const {
        // The short form stores half the byte offset, so an entry of 50 means byte 100.
        const std::size_t a = longLoca ? r.U32(loca + 4 * g) : 2 * static_cast<std::size_t>(r.U16(loca + 2 * g));
        const std::size_t b =
            longLoca ? r.U32(loca + 4 * (g + 1)) : 2 * static_cast<std::size_t>(r.U16(loca + 2 * (g + 1)));
        if (b < a) throw std::runtime_error("the font's glyph locations run backwards");
        r.Check(glyf + a, b - a);
        return {glyf + a, b - a};
    }
    // A composite glyph is drawn from other glyphs: those are kept with it.
    void Keep(std::uint32_t g, std::set<std::uint32_t>& kept) const {
        // Inserting the id before following its components ends the recursion on glyphs that refer
        // to one another, and visits a shared part once.
        if (g >= count || !kept.insert(g).second) return;
        const auto [at, length] = Span(g);
        // An empty glyph, such as a space, has no header to read. A contour count of zero or more
        // marks a simple outline without components.
        if (length < 10 || r.S16(at) >= 0) return;
        std::size_t p = at + 10;
        for (;;) {
            const std::uint32_t flags = r.U16(p), component = r.U16(p + 2);
            Keep(component, kept);
            // Component records vary in size: flag 0x1 means two 16-bit arguments instead of two
            // bytes, and the flags below add one scale, two scales or a 2x2 matrix. With flags
            // 0x29 the step is 4 + 4 + 2 = 10 bytes, and 0x20 says another record follows.
            p += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8)
                p += 2;
            else if (flags & 0x40)
                p += 4;
            else if (flags & 0x80)
                p += 8;
            if (!(flags & 0x20)) break;
        }
    }
};

// Builds a whole cmap table with one format 4 subtable. `map` must be sorted by character without
// duplicates, as SubsetFont passes it, since runs are found by comparing neighbours and readers
// expect ascending segments.
Bytes CharacterMap(const std::vector<std::pair<std::uint32_t, std::uint16_t>>& map) {
    // One segment per run of consecutive characters, each reading its glyphs from the glyph array.
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // first and last index into `map`
    for (std::size_t i = 0; i < map.size(); ++i)
        if (runs.empty() || map[i].first != map[runs.back().second].first + 1)
            runs.push_back({i, i});
        else
            runs.back().second = i;
    const std::size_t segments = runs.size() + 1;  // and the closing 0xFFFF segment
    // Binary-search hints the format asks for, based on the largest power of two not above the
    // segment count. For 3 segments: search 2, selector 1, so the fields hold 4, 1 and 2.
    std::size_t search = 1, selector = 0;
    while (search * 2 <= segments) search *= 2, ++selector;
    Bytes sub;
    Put16(sub, 4);
    Put16(sub, 0);  // length, set below
    Put16(sub, 0);
    Put16(sub, static_cast<std::uint32_t>(2 * segments));
    Put16(sub, static_cast<std::uint32_t>(2 * search));
    Put16(sub, static_cast<std::uint32_t>(selector));
    Put16(sub, static_cast<std::uint32_t>(2 * segments - 2 * search));
    for (const auto& run : runs) Put16(sub, map[run.second].first);
    Put16(sub, 0xFFFF);
    Put16(sub, 0);
    for (const auto& run : runs) Put16(sub, map[run.first].first);
    Put16(sub, 0xFFFF);
    // The deltas stay 0 because the glyph array already holds final ids.
    for (std::size_t s = 0; s < runs.size(); ++s) Put16(sub, 0);
    // The closing segment maps 0xFFFF to glyph 0, since 0xFFFF + 1 wraps to 0.
    Put16(sub, 1);
    std::size_t arrayAt = 0;
    for (std::size_t s = 0; s < runs.size(); ++s) {
        // Bytes from this entry to the run's first glyph: the range entries still ahead, then the
        // glyphs of earlier runs. For runs of 2 and 1 characters (3 segments) the offsets are 2 *
        // 3 = 6 and 2 * (2 + 2) = 8.
        Put16(sub, static_cast<std::uint32_t>(2 * (segments - s + arrayAt)));
        arrayAt += runs[s].second - runs[s].first + 1;
    }
    Put16(sub, 0);
    for (const auto& run : runs)
        for (std::size_t i = run.first; i <= run.second; ++i) Put16(sub, map[i].second);
    // The subtable's length field has 16 bits, so a longer one could not be described.
    if (sub.size() > 0xFFFF) throw std::runtime_error("too many characters for one character map");
    sub[2] = static_cast<std::uint8_t>(sub.size() >> 8);
    sub[3] = static_cast<std::uint8_t>(sub.size());
    Bytes out;
    // Table header and one record: Windows platform, Unicode basic plane, subtable at byte 12,
    // right after these 4 + 8 bytes.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 3);
    Put16(out, 1);
    Put32(out, 12);
    out.insert(out.end(), sub.begin(), sub.end());
    return out;
}

std::vector<std::uint16_t> Utf16(const std::string& s) {
    std::vector<std::uint16_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<std::uint8_t>(s[i]);
        std::uint32_t cp = c;
        std::size_t n = 1;
        if (c >= 0xE0 && i + 2 < s.size()) {
            // Each continuation byte adds its low six bits; in the two-byte case below, 0xC3 0xA9
            // becomes 0xE9.
            cp = (c & 0x0Fu) << 12 | (static_cast<std::uint8_t>(s[i + 1]) & 0x3Fu) << 6 |
                 (static_cast<std::uint8_t>(s[i + 2]) & 0x3Fu);
            n = 3;
        } else if (c >= 0xC0 && i + 1 < s.size()) {
            cp = (c & 0x1Fu) << 6 | (static_cast<std::uint8_t>(s[i + 1]) & 0x3Fu);
            n = 2;
        }
        out.push_back(static_cast<std::uint16_t>(cp));
        i += n;
    }
    return out;
}

// The strings are gathered apart from the records because each record needs its length and offset
// in bytes, counted from the start of the string area. That area begins at 6 + 12 * 6 = 78.
// Records must stay in ascending id order.
Bytes NameTable(const FontNames& names) {
    const std::string full = names.family + " " + names.style;
    std::string postscript = names.family + "-" + names.style;
    // PostScript names may not contain spaces: "Vialora Display-Bold" becomes
    // "VialoraDisplay-Bold".
    std::erase(postscript, ' ');
    const std::array<std::pair<int, std::string>, 6> records = {
        {{0, names.copyright}, {1, names.family}, {2, names.style}, {3, postscript}, {4, full}, {6, postscript}}};
    Bytes strings, out;
    Put16(out, 0);
    Put16(out, static_cast<std::uint32_t>(records.size()));
    Put16(out, static_cast<std::uint32_t>(6 + 12 * records.size()));
    for (const auto& [id, text] : records) {
        const std::size_t at = strings.size();
        for (std::uint16_t u : Utf16(text)) Put16(strings, u);
        Put16(out, 3);
        Put16(out, 1);
        Put16(out, 0x409);
        Put16(out, static_cast<std::uint32_t>(id));
        Put16(out, static_cast<std::uint32_t>(strings.size() - at));
        Put16(out, static_cast<std::uint32_t>(at));
    }
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

// Sums big-endian 32-bit words, wrapping on overflow. A short last word is filled with zeros, so a
// table sums the same before and after its padding.
std::uint32_t CheckSum(const Bytes& b) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < b.size(); i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k) word = word << 8 | (i + k < b.size() ? b[i + k] : 0);
        sum += word;
    }
    return sum;
}

Bytes ReadFile(const std::filesystem::path& file, const char* package) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + " is missing (Debian package " + package + ")");
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// Reads the table directory again on each call, and throws if the font lacks a required table,
// even one not needed for the lookup.
std::uint16_t GlyphOf(const std::vector<std::uint8_t>& ttf, std::uint32_t character) {
    const Reader r{ttf};
    r.Check(0, 12);
    return Lookup(r, Tables(r).at("cmap").offset, character);
}

// The order of `characters` and repeats in it do not matter. Those the font has no glyph for are
// left out without an error.
std::vector<std::uint8_t> SubsetFont(const std::vector<std::uint8_t>& ttf, const std::vector<std::uint32_t>& characters,
                                     const FontNames& names) {
    const Reader r{ttf};
    r.Check(0, 12);
    // Accepts the two TrueType signatures, the version number 1.0 and the tag "true"; fonts with
    // another kind of outline start differently.
    if (r.U32(0) != 0x00010000 && r.U32(0) != 0x74727565) throw std::runtime_error("not a TrueType font");
    const auto tables = Tables(r);
    const Table head = tables.at("head"), maxp = tables.at("maxp");
    r.Check(head.offset, 54);
    const Glyphs glyphs{r, tables.at("glyf").offset, tables.at("loca").offset, r.S16(head.offset + 50) == 1,
                        r.U16(maxp.offset + 4)};
    r.Check(glyphs.loca, (glyphs.longLoca ? 4u : 2u) * (glyphs.count + 1));

    std::set<std::uint32_t> kept;
    glyphs.Keep(0, kept);  // the missing-character box
    std::vector<std::pair<std::uint32_t, std::uint16_t>> map;
    std::vector<std::uint32_t> sorted(characters);
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (std::uint32_t c : sorted) {
        // The new map holds 16-bit characters, and 0xFFFF is taken by its closing segment.
        if (c > 0xFFFE) continue;
        const std::uint16_t g = Lookup(r, tables.at("cmap").offset, c);
        if (g == 0 || g >= glyphs.count) continue;
        map.emplace_back(c, g);
        glyphs.Keep(g, kept);
    }

    Bytes glyf, loca;
    // A dropped glyph still gets a location, equal to the next one, so it reads as empty and the
    // ids used by metrics and composites stay valid. With glyphs 0 (20 bytes) and 2 (10 bytes,
    // padded to 12) kept out of three, the locations are 0, 20, 20, 32.
    for (std::uint32_t g = 0; g < glyphs.count; ++g) {
        Put32(loca, static_cast<std::uint32_t>(glyf.size()));
        if (!kept.count(g)) continue;
        const auto [at, length] = glyphs.Span(g);
        glyf.insert(glyf.end(), ttf.begin() + static_cast<std::ptrdiff_t>(at),
                    ttf.begin() + static_cast<std::ptrdiff_t>(at + length));
        while (glyf.size() % 4) glyf.push_back(0);
    }
    Put32(loca, static_cast<std::uint32_t>(glyf.size()));

    auto copy = [&](const std::string& tag) {
        const Table t = tables.at(tag);
        return Bytes(ttf.begin() + static_cast<std::ptrdiff_t>(t.offset),
                     ttf.begin() + static_cast<std::ptrdiff_t>(t.offset + t.length));
    };
    std::map<std::string, Bytes> out;
    out["head"] = copy("head");
    // The whole-file checksum field must be zero while the sums are taken; it is filled in at the
    // very end.
    Set32(out["head"], 8, 0);
    // The locations above are written as four-byte values whatever the source used, so the header
    // has to say so.
    out["head"][50] = 0;
    out["head"][51] = 1;  // long glyph locations
    for (const char* tag : {"hhea", "maxp", "hmtx"}) out[tag] = copy(tag);
    if (tables.count("OS/2")) out["OS/2"] = copy("OS/2");
    // The first 32 bytes are the fixed part of this table; version 3 declares that nothing follows
    // them.
    if (tables.count("post") && tables.at("post").length >= 32) {
        Bytes post = copy("post");
        post.resize(32);
        Set32(post, 0, 0x00030000);  // no glyph names
        out["post"] = std::move(post);
    }
    out["glyf"] = std::move(glyf);
    out["loca"] = std::move(loca);
    out["cmap"] = CharacterMap(map);
    out["name"] = NameTable(names);

    Bytes font;
    const auto count = static_cast<std::uint32_t>(out.size());
    // The same kind of search hints for the table directory: 10 tables give 8 and 3, so the fields
    // hold 128, 3 and 32.
    std::uint32_t search = 1, selector = 0;
    while (search * 2 <= count) search *= 2, ++selector;
    Put32(font, 0x00010000);
    Put16(font, count);
    Put16(font, search * 16);
    Put16(font, selector);
    Put16(font, count * 16 - search * 16);
    // Table data starts after the 12-byte header and the directory, at byte 172 for 10 tables.
    std::size_t offset = 12 + 16 * out.size(), headAt = 0;
    for (const auto& [tag, bytes] : out) {  // a std::map keeps the tags in the order the format asks
        font.insert(font.end(), tag.begin(), tag.end());
        Put32(font, CheckSum(bytes));
        Put32(font, static_cast<std::uint32_t>(offset));
        Put32(font, static_cast<std::uint32_t>(bytes.size()));
        if (tag == "head") headAt = offset;
        // Rounds up to a multiple of four, 5 to 8, and must agree with the padding written in the
        // loop below or the directory points to the wrong bytes.
        offset += (bytes.size() + 3) / 4 * 4;
    }
    for (const auto& [tag, bytes] : out) {
        font.insert(font.end(), bytes.begin(), bytes.end());
        while (font.size() % 4) font.push_back(0);
    }
    // The format wants the finished file to sum to 0xB1B0AFBA. The field is still zero while the
    // sum is taken, so storing the difference here completes it.
    Set32(font, headAt + 8, 0xB1B0AFBAu - CheckSum(font));
    return font;
}

// Skips 0x7F to 0x9F, which are control characters without a shape.
std::vector<std::uint32_t> GameCharacters() {
    std::vector<std::uint32_t> out;
    for (std::uint32_t c = 0x20; c <= 0x7E; ++c) out.push_back(c);
    for (std::uint32_t c = 0xA0; c <= 0xFF; ++c) out.push_back(c);
    for (std::uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu})
        out.push_back(c);
    return out;
}

void WriteFonts(const std::filesystem::path& assetsDir) {
    struct Face {
        const char *source, *package, *licence, *file, *family, *notice;
    };
    // A rounded display face for titles and big numbers, a rounded but plainer one for the rest.
    const Face faces[] = {
        {"/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "fonts-comfortaa",
         "/usr/share/doc/fonts-comfortaa/copyright", "display", "Vialora Display",
         "Copyright 2008-2017 Johan Aakerlund. A subset of Comfortaa Bold, licensed under the SIL Open Font "
         "License 1.1."},
        {"/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf", "fonts-quicksand",
         "/usr/share/doc/fonts-quicksand/copyright", "text", "Vialora Text",
         "Copyright 2011 The Quicksand Project Authors. A subset of Quicksand Bold, licensed under the SIL Open "
         "Font License 1.1."},
    };
    // A missing source or licence throws and ends the loop; files already written for an earlier
    // face remain.
    for (const Face& f : faces) {
        const Bytes source = ReadFile(f.source, f.package);
        WriteFile(assetsDir / "Fonts" / (std::string(f.file) + ".ttf"),
                  SubsetFont(source, GameCharacters(), {f.family, "Bold", f.notice}));
        WriteFile(assetsDir / "Fonts" / (std::string(f.file) + "-LICENSE.txt"), ReadFile(f.licence, f.package));
    }
}

}  // namespace Vialora::Content
