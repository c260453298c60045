#pragma once
// A text label. With rich text on (the default) colour tags pick the colour of what they enclose,
// and may nest:
//
//   label.SetText("Get <color=#FFD400>50</color> coins");   // three runs: white, yellow, white
//
// A tag's colour is #RRGGBB or #RRGGBBAA; the label's own alpha multiplies it, so fading the label
// fades every run. Other tags, a </color> without an opening one and an opening tag that is never
// closed are shown as they were typed, which makes a broken string easy to spot on screen.
#include <string>
#include <string_view>
#include <vector>

#include "platform/draw_list.h"
#include "platform/ui/graphic.h"

namespace Engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// The game's two type faces: a plain, readable one for every label and a rounded display one for
// titles and big numbers. A backend without a display face draws both in the text face.
enum class FontFace : int { Text = 0, Display = 1 };

class Text : public Graphic {
public:
    Text() : Graphic(UiRole::Text) {}
    explicit Text(std::string text) : Graphic(UiRole::Text), text_(std::move(text)) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize() const { return fontSize_; }
    void SetFontSize(int size) {
        fontSize_ = size > 0 ? size : 1;
        NoteUiChange();
    }
    FontFace face() const { return face_; }
    void SetFace(FontFace face) {
        face_ = face;
        NoteUiChange();
    }
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a) {
        alignment_ = a;
        NoteUiChange();
    }
    bool supportRichText() const { return richText_; }
    void SetSupportRichText(bool on);

    // The text as coloured runs, adjacent runs of one colour merged, empty ones dropped.
    const std::vector<TextRun>& Runs() const;
    // What the player reads: the runs joined.
    std::string PlainText() const;

    static std::vector<TextRun> ParseRichText(std::string_view text, glm::vec4 baseColor);

protected:
    void OnColorChanged() override { dirty_ = true; }

private:
    std::string text_;
    int fontSize_ = 14;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    FontFace face_ = FontFace::Text;
    bool richText_ = true;
    mutable bool dirty_ = true;
    mutable std::vector<TextRun> runs_;
};

}  // namespace Engine
