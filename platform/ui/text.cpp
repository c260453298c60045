/*
 * Turns a label's string into coloured runs. Tokenize cuts the string into literals and colour
 * tags, ParseRichText pairs the tags and then walks the tokens with a stack of colours, and Append
 * joins neighbours of one colour. The result is cached: a change of text, colour or rich-text mode
 * marks it dirty, and Runs rebuilds it on the next request, which is why the cache is mutable.
 */
#include "platform/ui/text.h"

#include <cctype>
#include <optional>

namespace Engine {
namespace {

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter: tolower is undefined for negative values, which bytes above 127 are where
    // char is signed.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts the value bare or in matching quotes. "#FF8000" gives 1, 128/255 (about 0.5) and 0, and
// alpha keeps its initial 1 because there is no fourth pair.
std::optional<glm::vec4> ParseHexColor(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    // Six or eight digits after the '#' come in whole pairs, so v[i + 1] below stays in range.
    if (v.empty() || v[0] != '#' || (v.size() != 7 && v.size() != 9)) return std::nullopt;
    glm::vec4 c{1.0f};
    for (size_t i = 1, ch = 0; i < v.size(); i += 2, ++ch) {
        const int hi = HexDigit(v[i]), lo = HexDigit(v[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        c[static_cast<int>(ch)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return c;
}

// The text is a view into the string given to Tokenize, so a token must not outlive that string.
struct Token {
    enum class Kind { Literal, Open, Close } kind;
    std::string_view text;  // as written, tags included
    glm::vec4 color{1.0f};
    bool matched = false;
};

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> tokens;
    size_t literalStart = 0;
    auto flushLiteral = [&](size_t end) {
        if (end > literalStart) tokens.push_back({Token::Kind::Literal, s.substr(literalStart, end - literalStart)});
    };
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] != '<') {
            ++i;
            continue;
        }
        const size_t close = s.find('>', i + 1);
        // With no '>' left, no later '<' can form a tag either; the rest goes out as the final
        // literal.
        if (close == std::string_view::npos) break;
        const std::string_view body = s.substr(i + 1, close - i - 1);
        std::optional<Token> tag;
        if (EqualsNoCase(body, "/color")) {
            tag = Token{Token::Kind::Close, s.substr(i, close - i + 1)};
        } else if (body.size() > 6 && EqualsNoCase(body.substr(0, 6), "color=")) {
            // A colour that does not parse leaves the tag empty, so it stays in the surrounding
            // literal.
            if (auto c = ParseHexColor(body.substr(6))) tag = Token{Token::Kind::Open, s.substr(i, close - i + 1), *c};
        }
        if (!tag) {
            // Not a tag we know: the '<' is text, and what follows may still hold a real tag.
            ++i;
            continue;
        }
        flushLiteral(i);
        tokens.push_back(*tag);
        i = close + 1;
        literalStart = i;
    }
    flushLiteral(s.size());
    return tokens;
}

// Colours are compared exactly, so a tag that repeats the colour around it starts no new run.
void Append(std::vector<TextRun>& runs, std::string_view text, glm::vec4 color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().color == color)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), color});
}

}  // namespace

std::vector<TextRun> Text::ParseRichText(std::string_view text, glm::vec4 baseColor) {
    std::vector<Token> tokens = Tokenize(text);
    std::vector<size_t> open;
    // Each closing tag takes the innermost opening one still waiting. In
    // "<color=#FF0000>a<color=#00FF00>b</color>c" the green pair matches and the red tag does not,
    // so the runs are the red tag's own characters with "a" in the base colour, "b" in green and
    // "c" in the base colour.
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Open) {
            open.push_back(i);
        } else if (tokens[i].kind == Token::Kind::Close && !open.empty()) {
            tokens[open.back()].matched = true;
            tokens[i].matched = true;
            open.pop_back();
        }
    }
    std::vector<TextRun> runs;
    // The base colour stays at the bottom: only matched tags push and pop, so back() has something
    // to return.
    std::vector<glm::vec4> colors{baseColor};
    for (const Token& t : tokens) {
        if (t.kind == Token::Kind::Literal || !t.matched) {
            Append(runs, t.text, colors.back());
        } else if (t.kind == Token::Kind::Open) {
            // Alpha is multiplied by the label's and not by the enclosing tag's, so nested tags do
            // not compound their transparency.
            colors.push_back({t.color.r, t.color.g, t.color.b, t.color.a * baseColor.a});
        } else {
            colors.pop_back();
        }
    }
    return runs;
}

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
    NoteUiChange();
    // Laid out now, when whoever sets it is building or changing the screen, rather than in the
    // first frame that shows it: a list's rows scrolled into sight then cost no allocation.
    Runs();
}

void Text::SetSupportRichText(bool on) {
    if (on == richText_) return;
    richText_ = on;
    dirty_ = true;
    NoteUiChange();
}

// The returned reference is to the cache, whose contents change at the next rebuild.
const std::vector<TextRun>& Text::Runs() const {
    if (dirty_) {
        // Most texts hold no tag (a number, a label): one run, written into the storage the last
        // one left, so a text that changes each frame, or a colour fading, allocates nothing.
        if (richText_ && text_.find('<') != std::string::npos) {
            runs_ = ParseRichText(text_, color());
        } else if (text_.empty()) {
            runs_.clear();
        } else {
            runs_.resize(1);
            runs_[0].text.assign(text_);
            runs_[0].color = color();
        }
        dirty_ = false;
    }
    return runs_;
}

// Unmatched tags are part of the runs, so they appear here too.
std::string Text::PlainText() const {
    std::string out;
    for (const TextRun& r : Runs()) out += r.text;
    return out;
}

}  // namespace Engine
