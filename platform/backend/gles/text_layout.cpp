/*
 * Turns coloured UTF-8 runs into glyph positions. Measure decodes the runs, gives each character
 * its width in pixels and has Wrap cut each paragraph into lines; LayoutText then places those
 * lines in the rectangle by alignment. FittedFontSize repeats the same measuring at falling sizes,
 * so its answer agrees with the wrapping LayoutText does at that size and width. LayoutText does
 * not shrink anything itself: the caller passes it the size to use.
 */
#include "platform/backend/gles/text_layout.h"

#include <cmath>

namespace Engine {

std::vector<uint32_t> DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A stray continuation byte, or a sequence cut off by the end of the text, costs one
        // replacement character and one byte.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, extra is 1 and the mask 0x1F,
        // leaving 3; the loop then makes (3 << 6) | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

namespace {

struct Char {
    uint32_t cp;
    glm::vec4 color;
    float width;  // pixels
};

using Line = std::vector<Char>;

float Width(const Line& line, size_t from, size_t to) {
    float w = 0;
    for (size_t i = from; i < to; ++i) w += line[i].width;
    return w;
}

// Breaks one paragraph into lines no wider than maxWidth, at spaces where it can.
void Wrap(const Line& para, float maxWidth, std::vector<Line>& lines) {
    // An empty paragraph still makes a line: blank lines keep their height, and Measure always
    // returns at least one line.
    if (para.empty()) {
        lines.emplace_back();
        return;
    }
    size_t start = 0;
    while (start < para.size()) {
        float w = 0;
        size_t end = start, lastSpace = std::string_view::npos;
        // The first character is taken even when it is wider than the line, or the loop would
        // never advance.
        while (end < para.size() && (w + para[end].width <= maxWidth + 0.01f || end == start)) {
            if (para[end].cp == ' ') lastSpace = end;
            w += para[end].width;
            ++end;
        }
        // With 10-pixel characters and a width of 50, "ab cdef" first stops after "d", then goes
        // back to just past the space, giving "ab" and "cdef". A space at the very start is no
        // break point, as it would leave a blank line.
        if (end < para.size() && lastSpace != std::string_view::npos && lastSpace > start) end = lastSpace + 1;
        // A highlighted phrase (a run in another colour than the text's) is read as one: where it
        // fits a line it moves down whole rather than being split across two.
        if (end < para.size() && para[end].color != para.front().color) {
            const glm::vec4 highlight = para[end].color;
            size_t first = end, last = end;
            while (first > start && para[first - 1].color == highlight) --first;
            while (last < para.size() && para[last].color == highlight) ++last;
            size_t space = first;
            while (space > start && para[space - 1].cp != ' ') --space;
            // The break moves back to the start of the word where the phrase begins, provided
            // something stays on this line. With 10-pixel characters and a width of 80, "get red
            // car" with "red car" highlighted breaks after "get", not after "red".
            if (first > start && space > start && Width(para, first, last) <= maxWidth + 0.01f) end = space;
        }
        // Spaces at the end of a wrapped line take no room.
        size_t shown = end;
        while (shown > start && end < para.size() && para[shown - 1].cp == ' ') --shown;
        lines.emplace_back(para.begin() + static_cast<std::ptrdiff_t>(start),
                           para.begin() + static_cast<std::ptrdiff_t>(shown));
        // Continues from end, not shown, so the trimmed spaces do not reappear on the next line.
        start = end;
    }
}

}  // namespace

namespace {

struct Measured {
    std::vector<Line> lines;
    float widestWord = 0.0f;  // pixels
};

Measured Measure(const FontMetrics& font, const std::vector<TextRun>& runs, float width, float fontSize) {
    Measured m;
    Line para;
    float word = 0.0f;
    // Called at spaces, line breaks and the end of the text but not between runs, so a word in two
    // colours is measured whole.
    auto endWord = [&] {
        m.widestWord = std::max(m.widestWord, word);
        word = 0.0f;
    };
    for (const TextRun& run : runs) {
        for (uint32_t cp : DecodeUtf8(run.text)) {
            if (cp == '\r') continue;
            if (cp == '\n') {
                endWord();
                Wrap(para, width, m.lines);
                para.clear();
                continue;
            }
            const float w = font.advance(cp) * fontSize;
            para.push_back({cp, run.color, w});
            if (cp == ' ')
                endWord();
            else
                word += w;
        }
    }
    endWord();
    Wrap(para, width, m.lines);
    return m;
}

float BlockHeight(const FontMetrics& font, float fontSize, size_t lines) {
    const float step = (font.ascent + font.descent + font.lineGap) * fontSize;
    // The gap counts only between lines: at size 20 with ascent 0.8, descent 0.2 and gap 0.1,
    // three lines take 20 + 2 × 22 = 64 pixels. Needs at least one line, as the subtraction is
    // unsigned.
    return (font.ascent + font.descent) * fontSize + step * static_cast<float>(lines - 1);
}

}  // namespace

float FittedFontSize(const FontMetrics& font, const std::vector<TextRun>& runs, glm::vec2 box, float fontSize) {
    if (fontSize <= 0 || !font.advance || !(box.x > 0.0f) || !(box.y > 0.0f)) return fontSize;
    // Words wrap at spaces first; a caption still too wide for a word, or too tall once wrapped,
    // is set smaller, down to half its size, rather than broken inside a word or spilled.
    float size = fontSize;
    // A size of 40 goes to 36.8, then about 33.9, and reaches the floor of 20 on the tenth pass,
    // so twelve are enough. At the floor the size is returned whether or not the text fits.
    for (int i = 0; i < 12; ++i) {
        const Measured m = Measure(font, runs, box.x, size);
        const bool fits = m.widestWord <= box.x + 0.5f && BlockHeight(font, size, m.lines.size()) <= box.y + 0.5f;
        if (fits || size <= fontSize * 0.5f) return size;
        size = std::max(size * 0.92f, fontSize * 0.5f);
    }
    return size;
}

std::vector<PlacedGlyph> LayoutText(const FontMetrics& font, const std::vector<TextRun>& runs, glm::vec4 rect,
                                    float fontSize, int alignment) {
    std::vector<PlacedGlyph> out;
    if (fontSize <= 0 || !font.advance) return out;
    const float width = std::abs(rect.z), height = std::abs(rect.w);
    std::vector<Line> lines = Measure(font, runs, width, fontSize).lines;

    const float ascent = font.ascent * fontSize;
    const float step = (font.ascent + font.descent + font.lineGap) * fontSize;
    const float block = BlockHeight(font, fontSize, lines.size());
    // Alignment 5, for example, is row 1 and column 2: middle right.
    const int row = alignment / 3, column = alignment % 3;
    // A negative width or height means the rectangle extends left or down from its origin.
    const float left = std::min(rect.x, rect.x + rect.z), bottom = std::min(rect.y, rect.y + rect.w);
    const float top = bottom + height;
    float firstBaseline = top - ascent;                                    // upper
    if (row == 1) firstBaseline = top - (height - block) * 0.5f - ascent;  // middle
    if (row == 2) firstBaseline = bottom + block - ascent;                 // lower
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const float lineWidth = Width(line, 0, line.size());
        float x = left;
        if (column == 1) x = left + (width - lineWidth) * 0.5f;
        if (column == 2) x = left + width - lineWidth;
        const float y = firstBaseline - step * static_cast<float>(i);
        for (const Char& c : line) {
            // A space places no glyph but still moves the pen.
            if (c.cp != ' ') out.push_back({c.cp, {x, y}, c.color});
            x += c.width;
        }
    }
    return out;
}

}  // namespace Engine
