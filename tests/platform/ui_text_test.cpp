// Rich-text colour tags: well-formed, nested and malformed strings all give sensible runs.
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "tests/platform/ui_fixture.h"

using namespace Engine;

namespace {

// Passed to ParseRichText as the base colour, so the cases expect it on text outside tags and on
// malformed tags kept as text.
const glm::vec4 kWhite{1, 1, 1, 1};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};

// One row of the parser table: the input and the exact runs it must give. The name becomes the
// suffix of the generated test, so it must be unique and made only of characters gtest accepts in
// test names.
struct RichCase {
    const char* name;
    const char* text;
    std::vector<TextRun> runs;
};

// Found by gtest through argument-dependent lookup, so a failing case prints its input string and
// not the raw bytes of the struct.
void PrintTo(const RichCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class RichTextTest : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextTest, ParsesIntoRuns) {
    const RichCase& c = GetParam();
    const auto runs = Text::ParseRichText(c.text, kWhite);
    // Must be an ASSERT: the loop indexes both vectors by the same i, and a shorter expected list
    // would be read past its end.
    ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text << " run " << i;
        // One step of an 8-bit channel is 1/255, about 0.0039, so a tolerance of 0.001 absorbs
        // float rounding but still catches a channel that is off by one.
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(runs[i].color[k], c.runs[i].color[k], 1e-3f) << c.text << " run " << i;
    }
}

// A tag takes effect only as a matched pair; otherwise its characters stay in the text. In
// OuterNeverClosed the single close pairs with the inner open, so "b" is green while the outer tag
// and "a" stay white. Neighbouring runs of one colour merge into one, and a pair around nothing
// gives no run.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextTest,
    ::testing::Values(
        RichCase{"Plain", "Level 12", {{"Level 12", kWhite}}}, RichCase{"Empty", "", {}},
        RichCase{"Middle", "Get <color=#FF0000>50</color> coins", {{"Get ", kWhite}, {"50", kRed}, {" coins", kWhite}}},
        RichCase{"WithAlpha", "<color=#00FF0080>x</color>", {{"x", {0, 1, 0, 128.0f / 255.0f}}}},
        RichCase{
            "Nested", "<color=#FF0000>r<color=#0000ff>b</color>r</color>", {{"r", kRed}, {"b", kBlue}, {"r", kRed}}},
        RichCase{"AnyCase", "<COLOR=#ff0000>x</Color>", {{"x", kRed}}},
        RichCase{"Quoted", "<color=\"#00FF00\">x</color>", {{"x", kGreen}}},
        RichCase{"SameColourMerges", "<color=#FF0000>a</color><color=#FF0000>b</color>", {{"ab", kRed}}},
        RichCase{"UnknownTagIsText", "<b>bold</b>", {{"<b>bold</b>", kWhite}}},
        RichCase{"UnmatchedClose", "a</color>b", {{"a</color>b", kWhite}}},
        RichCase{"NeverClosed", "<color=#FF0000>x", {{"<color=#FF0000>x", kWhite}}},
        RichCase{"OuterNeverClosed",
                 "<color=#FF0000>a<color=#00FF00>b</color>",
                 {{"<color=#FF0000>a", kWhite}, {"b", kGreen}}},
        RichCase{"BadHex", "<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kWhite}}},
        RichCase{"ShortHex", "<color=#F00>x</color>", {{"<color=#F00>x</color>", kWhite}}},
        RichCase{"NamedColourIsText", "<color=red>x</color>", {{"<color=red>x</color>", kWhite}}},
        RichCase{
            "StrayAngles", "1 < 2 <color=#FF0000>x</color> > 0", {{"1 < 2 ", kWhite}, {"x", kRed}, {" > 0", kWhite}}},
        RichCase{"DoubledOpen", "<<color=#FF0000>x</color>", {{"<", kWhite}, {"x", kRed}}},
        RichCase{"NoClosingBracket", "<color=#FF0000", {{"<color=#FF0000", kWhite}}},
        RichCase{"OnlyTags", "<color=#FF0000></color>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

class TextTest : public UiTest::UiFixture {};

TEST_F(TextTest, RunsFollowTheLabelsColourAndText) {
    auto& canvas = MakeCanvas();
    auto& label = MakeBox("label", canvas.transform(), {0, 0}, {400, 80}).gameObject().AddComponent<Text>();
    label.SetText("Hi <color=#FF0000>you</color>");
    ASSERT_EQ(label.Runs().size(), 2u);
    EXPECT_EQ(label.PlainText(), "Hi you");

    // Fading the label fades the tagged run too.
    label.SetColor({0, 0, 0, 0.5f});
    ASSERT_EQ(label.Runs().size(), 2u);
    // The untagged run takes the label's colour whole. The tagged run keeps its own red but ends
    // up with the label's alpha of 0.5.
    EXPECT_EQ(label.Runs()[0].color, glm::vec4(0, 0, 0, 0.5f));
    EXPECT_EQ(label.Runs()[1].color, glm::vec4(1, 0, 0, 0.5f));

    // With rich text off the tags are ordinary characters, so the whole string comes back as a
    // single run.
    label.SetSupportRichText(false);
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_EQ(label.Runs()[0].text, "Hi <color=#FF0000>you</color>");
}

TEST(RichTextFuzz, RandomTagSoupNeverLosesPlainText) {
    // A fixed seed with the raw generator and a modulo gives the same strings on every platform,
    // so a failure can be repeated. The standard distributions do not promise that.
    std::mt19937 rng(1234);
    const std::string alphabet = "<>/=#\"colrCOLR0aF9 x";
    for (int i = 0; i < 3000; ++i) {
        std::string s;
        const int len = static_cast<int>(rng() % 40);
        for (int k = 0; k < len; ++k) {
            // Single characters rarely spell a full tag, so about one pick in six adds a whole
            // opening or closing tag. That makes nested, unbalanced and broken tags frequent.
            if (rng() % 6 == 0)
                s += (rng() % 2) ? "<color=#FF00AA>" : "</color>";
            else
                s += alphabet[rng() % alphabet.size()];
        }
        std::string joined;
        for (const TextRun& r : Text::ParseRichText(s, kWhite)) {
            EXPECT_FALSE(r.text.empty());
            joined += r.text;
        }
        // Parsing may remove tags but must not add or repeat characters.
        EXPECT_LE(joined.size(), s.size()) << s;
        // Tags match in any letter case, so the search runs on a lower-case copy. Without the word
        // "color" there can be no tag, and the joined runs must equal the input exactly.
        std::string lower = s;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (lower.find("color") == std::string::npos) {
            EXPECT_EQ(joined, s);
        }
    }
}

}  // namespace
