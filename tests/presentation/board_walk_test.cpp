// Every board the game can show, in every bottle skin, on every screen shape it is made for, with
// every source and receiver and both kinds of pour, frame by frame from the first tap until the
// source is home, measured on the game's own draw list: the source's glass and its stream never lie
// over a bottle other than the receiver, nor over a pour-from-bottom marker; the source stays wholly
// on screen and off the top bar and the booster bar; the markers stay above the booster bar.
//
// The glass is the mask image as drawn (its outline, a little wider than the art where the art
// curves), the stream every one of its pieces as drawn.
#include <stb/stb_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "core/pour_timing.h"
#include "economy/game_config.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/camera.h"
#include "platform/sprite_renderer.h"
#include "presentation/pour_stream.h"
#include "tests/support/scenario_fixture.h"

namespace Vialora::Testing {
namespace {

using Polygon = std::vector<glm::vec2>;

// The outline of an image's opaque part in its unit quad (its edge where it is half covered, as a
// pixel of the edge is drawn): per band of rows, its widest extent on each side, so that the polygon
// covers every such pixel.
Polygon OutlineOf(const Engine::Sprite& sprite, int bands = 24) {
    int w = 0, h = 0, c = 0;
    unsigned char* px = stbi_load(sprite.file.string().c_str(), &w, &h, &c, 4);
    Polygon right, left;
    if (!px) return {};
    for (int b = 0; b < bands; ++b) {
        const int y0 = b * h / bands, y1 = (b + 1) * h / bands;
        int lo = w, hi = -1, first = h, last = -1;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] >= 128)
                    lo = std::min(lo, x), hi = std::max(hi, x + 1), first = std::min(first, y), last = y;
        if (hi < 0) continue;
        // Image rows run down; the quad's v runs up. The band reaches only as far as its pixels do.
        const float vTop = 1.0f - static_cast<float>(first) / h, vBottom = 1.0f - static_cast<float>(last + 1) / h;
        right.push_back({static_cast<float>(hi) / w, vTop});
        right.push_back({static_cast<float>(hi) / w, vBottom});
        left.push_back({static_cast<float>(lo) / w, vTop});
        left.push_back({static_cast<float>(lo) / w, vBottom});
    }
    stbi_image_free(px);
    // Down the right side, then up the left.
    Polygon out = right;
    out.insert(out.end(), left.rbegin(), left.rend());
    return out;
}

void Place(const Polygon& unit, const glm::mat4& world, Polygon& out) {
    out.clear();
    for (const glm::vec2& p : unit) out.emplace_back(world * glm::vec4(p, 0.0f, 1.0f));
}

Polygon Quad(const glm::mat4& world) {
    Polygon out;
    Place({{0, 0}, {1, 0}, {1, 1}, {0, 1}}, world, out);
    return out;
}

struct Box {
    glm::vec2 lo{1e9f}, hi{-1e9f};
};
Box BoxOf(const Polygon& p) {
    Box b;
    for (const glm::vec2& q : p) b.lo = glm::min(b.lo, q), b.hi = glm::max(b.hi, q);
    return b;
}

bool Near(const Box& a, const Box& b) {
    return !(a.hi.x < b.lo.x || b.hi.x < a.lo.x || a.hi.y < b.lo.y || b.hi.y < a.lo.y);
}

float Cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

bool SegmentsCross(glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d) {
    const float d1 = Cross(b - a, c - a), d2 = Cross(b - a, d - a), d3 = Cross(d - c, a - c), d4 = Cross(d - c, b - c);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

bool InsidePolygon(const Polygon& poly, glm::vec2 p) {
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const glm::vec2 a = poly[i], b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

bool Overlap(const Polygon& a, const Polygon& b) {
    const Box ba = BoxOf(a), bb = BoxOf(b);
    if (ba.hi.x < bb.lo.x || bb.hi.x < ba.lo.x || ba.hi.y < bb.lo.y || bb.hi.y < ba.lo.y) return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = 0; j < b.size(); ++j)
            if (SegmentsCross(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()])) return true;
    return InsidePolygon(b, a[0]) || InsidePolygon(a, b[0]);
}

struct Screen {
    const char* name;
    int width, height;
};
constexpr Screen kScreens[] = {{"phone 9:16", 1080, 1920},
                               {"phone 9:19.5", 1080, 2340},
                               {"tall phone 9:21", 1080, 2520},
                               {"tablet 3:4", 1536, 2048}};

// A main level that offers no skin on trial (levels ending in 0, 1 and 2 do): the boards wear the
// glass the player chose, which the fit and the planner take their shape from.
constexpr int kLevelNo = 63;

struct WalkCase {
    int screen;
    int bottles;    // on the board as the walk sees it
    bool expanded;  // the last of them is the extra bottle, added to a board of one fewer
    int skin;       // the bottle skin chosen (the glasses differ: a test tube's lip is the widest)
};

std::string Name(const WalkCase& c) {
    std::string s = kScreens[c.screen].name;
    for (char& ch : s)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return s + "_" + std::to_string(c.bottles) + (c.expanded ? "_expanded" : "") +
           (c.skin ? "_skin" + std::to_string(c.skin) : "");
}
void PrintTo(const WalkCase& c, std::ostream* os) { *os << Name(c); }

// Which pour and which frame of it a check is looking at; spelt out only for a fault.
struct Where {
    const WalkCase* board = nullptr;
    int source = 0, receiver = 0, sample = 0;
    bool fromBottom = false, lifted = false;
    std::string Text() const {
        std::ostringstream o;
        o << Name(*board) << (fromBottom ? ", from the bottom " : ", ") << source << " into " << receiver;
        if (lifted)
            o << ", lifted";
        else
            o << ", sample " << sample;
        return o.str();
    }
};

// What went wrong over the walk, counted in frames, with the first few spelt out.
struct Faults {
    int frames = 0, covered = 0, streamOver = 0, markerCovered = 0, offScreen = 0, underBar = 0, markerUnderBar = 0;
    std::vector<std::string> first;
    template <typename Detail>
    void Note(int& count, bool fault, const Where& where, Detail detail) {
        if (!fault) return;
        ++count;
        if (first.size() < 8) first.push_back(where.Text() + ": " + detail());
    }
    int Total() const { return covered + streamOver + markerCovered + offScreen + underBar + markerUnderBar; }
};

class BoardWalk : public Scenario, public ::testing::WithParamInterface<WalkCase> {
protected:
    void SetUp() override {
        Sim::Options o;
        o.screenWidth = kScreens[GetParam().screen].width;
        o.screenHeight = kScreens[GetParam().screen].height;
        Start(o);
        GameConfig::SetID_BOTTLE(GetParam().skin);
    }

    // A board of `bottles` where `source` can pour into every other bottle, and no pour wins the
    // level. From the top it pours a layer of three, which the table starts low and ends at its
    // steepest; from the bottom it holds other colours on top, so that only its bottom layer pours.
    Level Board(int bottles, int source, bool fromBottom) const {
        std::vector<std::vector<int>> columns(static_cast<size_t>(bottles), std::vector<int>{0});
        columns[static_cast<size_t>(source)] = fromBottom ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{0, 0, 0};
        return MakeLevel(kLevelNo, 4, columns);
    }

    void Load(const WalkCase& c, int source, bool fromBottom) {
        Play(Board(c.expanded ? c.bottles - 1 : c.bottles, source, fromBottom));
        if (c.expanded) lm().Help_Expand();
        sim->Frames(2);
        ASSERT_EQ(static_cast<int>(lm().Holders().size()), c.bottles);
        ASSERT_EQ(GameConfig::ID_BOTTLE_SELECT, c.skin);
        if (glass_.empty()) glass_ = OutlineOf(*bottle(0).mask->sprite());
        ASSERT_GT(glass_.size(), 8u);
        if (marker_.empty()) marker_ = OutlineOf(*bottle(0).objActiveBottom->sprite());
    }

    // The checks of one frame for a pour from `src` into `rcv`. Only the glasses and markers whose
    // boxes come near the source's or its stream's are traced (the test build is slow at maths).
    void Check(const Holder& src, const Holder& rcv, const Where& where) {
        const Engine::DrawList& list = sim->Backend().LastFrame();
        const std::vector<Holder*>& all = lm().Holders();
        glassAt_.assign(all.size(), nullptr);
        markerAt_.assign(all.size(), nullptr);
        stream_.clear();
        for (const auto& m : list.masks)
            for (size_t i = 0; i < all.size(); ++i)
                if (m.mask == all[i]->mask) glassAt_[i] = &m.world;
        const PourStream* ps = src._pourStream;
        for (const auto& item : list.items) {
            for (size_t i = 0; i < all.size(); ++i)
                if (item.renderer == all[i]->objActiveBottom) markerAt_[i] = &item.world;
            if (ps) {
                bool piece = item.renderer == ps->_end;
                for (const Engine::SpriteRenderer* r : ps->_segments) piece = piece || item.renderer == r;
                if (piece) stream_.push_back(Quad(item.world));
            }
        }
        ++faults_.frames;
        if (!glassAt_[static_cast<size_t>(src.ID)]) {
            faults_.Note(faults_.offScreen, true, where, [] { return std::string("the source is not drawn"); });
            return;
        }
        Place(glass_, *glassAt_[static_cast<size_t>(src.ID)], mine_);
        const glm::vec4 view = lm().ViewRect();
        const auto top = lm().TopBarRect(), bottom = lm().BottomBarRect();
        const float ceiling = top ? top->y : view.w, floor = bottom ? bottom->w : view.y;
        const Box b = BoxOf(mine_);
        faults_.Note(faults_.offScreen, b.lo.x < view.x || b.hi.x > view.z || b.lo.y < view.y || b.hi.y > view.w, where,
                     [] { return std::string("the source leaves the screen"); });
        faults_.Note(faults_.underBar, b.hi.y > ceiling || b.lo.y < floor, where, [&] {
            return "the source passes under a bar (" + std::to_string(b.lo.y) + ".." + std::to_string(b.hi.y) +
                   " against " + std::to_string(floor) + ".." + std::to_string(ceiling) + ")";
        });
        // Everything of the source that could cover something: its glass and its stream's pieces.
        Box reach = b;
        for (const Polygon& piece : stream_) {
            const Box pb = BoxOf(piece);
            reach.lo = glm::min(reach.lo, pb.lo), reach.hi = glm::max(reach.hi, pb.hi);
        }
        bool covered = false, streamOver = false, markerCovered = false, markerUnderBar = false;
        size_t whom = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            const Holder& other = *all[i];
            if (markerAt_[i] && BoxOf(Quad(*markerAt_[i])).lo.y < floor) markerUnderBar = true;
            if (&other == &src || &other == &rcv) continue;
            if (glassAt_[i] && Near(reach, BoxOf(Quad(*glassAt_[i])))) {
                Place(glass_, *glassAt_[i], other_);
                if (Overlap(mine_, other_)) covered = true, whom = i;
                for (const Polygon& piece : stream_)
                    if (Overlap(piece, other_)) streamOver = true, whom = i;
            }
            if (markerAt_[i] && Near(reach, BoxOf(Quad(*markerAt_[i])))) {
                Place(marker_, *markerAt_[i], other_);
                bool over = Overlap(mine_, other_);
                for (const Polygon& piece : stream_) over = over || Overlap(piece, other_);
                if (over) markerCovered = true, whom = i;
            }
        }
        faults_.Note(faults_.covered, covered, where,
                     [&] { return "the source lies over bottle " + std::to_string(whom); });
        faults_.Note(faults_.streamOver, streamOver, where,
                     [&] { return "the stream falls over bottle " + std::to_string(whom); });
        faults_.Note(faults_.markerCovered, markerCovered, where,
                     [&] { return "the pour-from-bottom marker of bottle " + std::to_string(whom) + " is covered"; });
        faults_.Note(faults_.markerUnderBar, markerUnderBar, where,
                     [] { return std::string("a marker is under the booster bar"); });
    }

    // The walk samples every third frame of the game's 60 a second: the phases are linear, and no
    // pose a frame passes lies far from the poses on either side of it.
    static constexpr float kStep = 3.0f / 60.0f;
    void Step() { sim->Backend().Step(kStep); }

    // One pour, every sampled frame from the first tap until the source is home; then undone. The
    // first pour of a board waits for the lift, as a player's second tap would, so the lifted bottle
    // is checked too; the others tap straight through.
    void Pour(int s, int r, bool fromBottom, bool waitForLift) {
        Holder& src = bottle(s);
        const Holder& rcv = bottle(r);
        Where where{&GetParam(), s, r, 0, fromBottom, true};
        if (fromBottom) lm().Help_Bottom();
        Tap(s);
        const int lift = waitForLift ? PourTiming::Frames(PourTiming::kLiftSpeed, kStep) : 1;
        for (int i = 0; i < lift; ++i) {
            Step();
            Check(src, rcv, where);
        }
        where.lifted = false;
        Tap(r);
        ASSERT_TRUE(src.IsTransfer) << where.Text() << ": no pour";
        while ((src.IsTransfer || rcv.IsReceiving()) && where.sample < 400) {
            Step();
            ++where.sample;
            Check(src, rcv, where);
        }
        ASSERT_FALSE(src.IsTransfer) << where.Text() << ": the source never came home";
        ASSERT_EQ(lm().isActiveBottom, false) << where.Text() << ": the pour was not from the bottom";
        lm().Help_Undo();
        Step();
    }

    Polygon glass_, marker_;
    std::vector<const glm::mat4*> glassAt_, markerAt_;
    std::vector<Polygon> stream_;
    Polygon mine_, other_;
    Faults faults_;
};

TEST_P(BoardWalk, EveryPourKeepsOffEveryOtherBottleAndOnScreen) {
    const WalkCase& c = GetParam();
    // The extra bottle is empty: it only receives.
    for (int s = 0; s < (c.expanded ? c.bottles - 1 : c.bottles); ++s)
        for (bool fromBottom : {false, true}) {
            Load(c, s, fromBottom);
            if (HasFatalFailure()) return;
            for (int r = 0; r < c.bottles; ++r) {
                // Into an empty bottle (the extra one) the top layer pours, armed or not.
                if (r == s || (fromBottom && bottle(r).Liquids().empty())) continue;
                Pour(s, r, fromBottom, r == (s == 0 ? 1 : 0));
                if (HasFatalFailure()) return;
            }
        }
    RecordProperty("frames", faults_.frames);
    RecordProperty("fault_frames", faults_.Total());
    std::ostringstream report;
    report << Name(c) << ": " << faults_.frames << " frames; covered " << faults_.covered << ", stream over "
           << faults_.streamOver << ", marker covered " << faults_.markerCovered << ", off screen " << faults_.offScreen
           << ", under a bar " << faults_.underBar << ", marker under the bar " << faults_.markerUnderBar;
    for (const std::string& f : faults_.first) report << "\n  " << f;
    EXPECT_EQ(faults_.Total(), 0) << report.str();
    std::cout << "[walk] " << report.str().substr(0, report.str().find('\n')) << "\n";
}

// The extra bottle re-spaces the board as a board of one more bottle stands: the same places, the
// same size and the same camera, so the walk of that board covers it (and a board of 14 with the
// extra bottle is walked on its own).
class ExtraBottleBoards : public Scenario, public ::testing::WithParamInterface<int> {};

TEST_P(ExtraBottleBoards, StandAsTheBoardOfOneMoreBottle) {
    Sim::Options o;
    o.screenWidth = kScreens[GetParam()].width;
    o.screenHeight = kScreens[GetParam()].height;
    Start(o);
    struct Shape {
        std::vector<glm::vec3> at;
        float scale = 0.0f;
        glm::vec3 camera{0.0f};
        float half = 0.0f;
    };
    auto shape = [&] {
        Shape out;
        for (const Holder* h : lm().Holders()) out.at.push_back(h->OriginalPoint);
        out.scale = lm().BoardScale();
        out.camera = lm()._camera->transform().Position();
        out.half = lm()._camera->orthographicSize();
        return out;
    };
    for (int n = 1; n <= 13; ++n) {
        Play(MakeLevel(kLevelNo, 4, std::vector<std::vector<int>>(static_cast<size_t>(n + 1), std::vector<int>{0, 1})));
        const Shape fresh = shape();
        Play(MakeLevel(kLevelNo, 4, std::vector<std::vector<int>>(static_cast<size_t>(n), std::vector<int>{0, 1})));
        lm().Help_Expand();
        const Shape grown = shape();
        ASSERT_EQ(grown.at.size(), fresh.at.size()) << n;
        for (size_t i = 0; i < fresh.at.size(); ++i) {
            EXPECT_NEAR(grown.at[i].x, fresh.at[i].x, 1e-4f) << kScreens[GetParam()].name << ", " << n << " + 1";
            EXPECT_NEAR(grown.at[i].y, fresh.at[i].y, 1e-4f) << kScreens[GetParam()].name << ", " << n << " + 1";
        }
        EXPECT_NEAR(grown.scale, fresh.scale, 1e-4f) << n;
        EXPECT_NEAR(grown.camera.y, fresh.camera.y, 1e-4f) << n;
        EXPECT_NEAR(grown.half, fresh.half, 1e-4f) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ExtraBottleBoards, ::testing::Range(0, static_cast<int>(std::size(kScreens))));

std::vector<WalkCase> AllBoards() {
    std::vector<WalkCase> out;
    for (int skin = 0; skin < GameConfig::TOTAL_BOTTLE; ++skin)
        for (int screen = 0; screen < static_cast<int>(std::size(kScreens)); ++screen) {
            for (int n = 2; n <= 14; ++n) out.push_back({screen, n, false, skin});
            out.push_back({screen, 15, true, skin});
        }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardWalk, ::testing::ValuesIn(AllBoards()),
                         [](const ::testing::TestParamInfo<WalkCase>& i) { return Name(i.param); });

}  // namespace
}  // namespace Vialora::Testing
