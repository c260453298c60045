#pragma once
// What one frame draws, in drawing order. Every backend draws from it; the headless backend keeps it
// so tests and benchmarks can read what would have been on screen.
#include <algorithm>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/sorting_layer.h"
#include "platform/sprite.h"

namespace Engine {

class SpriteRenderer;
class SpriteMask;

struct DrawItem {
    const SpriteRenderer* renderer = nullptr;
    const Sprite* sprite = nullptr;
    SortKey key;
    uint64_t seq = 0;       // creation order: the stable tie-break
    glm::mat4 world{1.0f};  // maps the unit quad [0,1]^2 to world space (pivot and size applied)
    glm::vec4 color{1.0f};
    int mask = -1;             // index in DrawList::masks of the first mask that clips it, or -1
    int maskCount = 0;         // how many masks clip it (it is visible inside their union)
    bool outsideMask = false;  // visible outside the masks instead of inside
};

struct DrawMask {
    const SpriteMask* mask = nullptr;
    const Sprite* sprite = nullptr;
    glm::mat4 world{1.0f};
    SortKey front;  // inclusive
    SortKey back;   // exclusive
};

// A stretch of text in one colour (rich-text tags already resolved).
struct TextRun {
    std::string text;
    glm::vec4 color{1.0f};
    bool operator==(const TextRun&) const = default;
};

// What a UI item holds besides its text: plain values, copied without touching any storage.
struct UiDrawShape {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const void* source = nullptr;
    const Sprite* sprite = nullptr;  // null: a plain rectangle in `color`
    glm::vec4 rect{0.0f};            // x, y, width, height in screen pixels, before `rotation`
    glm::vec4 color{1.0f};
    float fillAmount = 1.0f;
    int fillMethod = 0;  // 0 none, 1 horizontal, 2 vertical, 3 radial
    int fillOrigin =
        0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;
    // Sliced images: the margins kept whole, in screen pixels (left, bottom, right, top), and the
    // same margins as fractions of the sprite. All zero: the sprite is stretched whole.
    glm::vec4 slice{0.0f};
    glm::vec4 sliceUv{0.0f};
    float fontSize = 0.0f;     // screen pixels
    int alignment = 0;         // text: 0..8, upper left to lower right, row by row
    int face = 0;              // text: the type face, 0 the text face, 1 the display face
    float rotation = 0.0f;     // degrees counter-clockwise about `pivot`
    glm::vec2 pivot{0.0f};     // screen pixels
    bool clipped = false;      // drawn only inside clipRect
    glm::vec4 clipRect{0.0f};  // x, y, width, height in screen pixels
};

// A screen-space UI element, in drawing order, in canvas pixels of the screen (origin lower left).
struct UiDrawItem : UiDrawShape {
    std::string text;  // plain text (rich-text tags already parsed)
    std::vector<TextRun> runs;
};

// Spare UI items for lists of them that grow and shrink from frame to frame (a scrolled list shows
// a few rows more or less): an item a shorter frame leaves over waits here with its text's and runs'
// storage, for a longer frame to take, so neither frees nor allocates once the lists have grown.
// Runs a slot gives up (a text's slot going to an image) wait too, so the long text of a banner
// that moves from slot to slot as a list scrolls finds storage that has held it before.
class UiItemPool {
public:
    // One more item at the end of `items`, keeping its storage.
    UiDrawItem& Grow(std::vector<UiDrawItem>& items) {
        if (spare_.empty()) {
            UiDrawItem& item = items.emplace_back();
            item.text.reserve(kTextRoom);
            item.runs.reserve(kRunsRoom);
            return item;
        }
        items.push_back(std::move(spare_.back()));
        spare_.pop_back();
        return items.back();
    }
    // `to` becomes a copy of `from`, run by run, in storage that is already there.
    void AssignRuns(std::vector<TextRun>& to, const std::vector<TextRun>& from) {
        while (to.size() > from.size()) {
            spareRuns_.push_back(std::move(to.back()));
            to.pop_back();
        }
        if (to.capacity() < from.size()) to.reserve(std::max(from.size(), kRunsRoom));
        while (to.size() < from.size()) {
            if (spareRuns_.empty()) {
                to.emplace_back().text.reserve(kTextRoom);
            } else {
                to.push_back(std::move(spareRuns_.back()));
                spareRuns_.pop_back();
            }
        }
        for (size_t i = 0; i < from.size(); ++i) {
            to[i].text.assign(from[i].text);
            to[i].color = from[i].color;
        }
    }
    void Assign(UiDrawItem& to, const UiDrawItem& from) {
        static_cast<UiDrawShape&>(to) = from;
        to.text.assign(from.text);
        AssignRuns(to.runs, from.runs);
    }
    void ShrinkTo(std::vector<UiDrawItem>& items, size_t count) {
        while (items.size() > count) {
            spare_.push_back(std::move(items.back()));
            items.pop_back();
        }
    }
    // `to` becomes a copy of `from`.
    void Copy(const std::vector<UiDrawItem>& from, std::vector<UiDrawItem>& to) {
        ShrinkTo(to, from.size());
        for (size_t i = 0; i < from.size(); ++i) Assign(i < to.size() ? to[i] : Grow(to), from[i]);
    }

private:
    // The room a new slot starts with. The texts the game shows (a tile's number, a caption, the
    // banner's name) fit in it, so a text that moves from slot to slot as a list scrolls finds room
    // in any slot rather than growing each one it lands in, one frame in a thousand.
    static constexpr size_t kTextRoom = 32, kRunsRoom = 2;
    std::vector<UiDrawItem> spare_;
    std::vector<TextRun> spareRuns_;
};

struct DrawStats {
    int sprites = 0;       // world sprites drawn
    int drawCalls = 0;     // batches: a new call whenever the texture or the mask state changes
    int maskSwitches = 0;  // changes of the active mask set between consecutive sprites
    int uiItems = 0;
};

struct DrawList {
    long frame = 0;
    std::vector<DrawItem> items;
    std::vector<DrawMask> masks;
    std::vector<UiDrawItem> ui;
    uint64_t uiVersion = 0;  // changes whenever `ui` is made anew (it is kept while the UI stands still)
    DrawStats stats;
    glm::mat4 viewProjection{1.0f};
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};

    // `ui` is left as it is: the UI collector writes over it in place, so that its texts keep their
    // storage from frame to frame.
    void Clear() {
        items.clear();
        masks.clear();
        stats = {};
    }
};

class IRenderer {
public:
    virtual ~IRenderer() = default;
    virtual void Render(const DrawList& list) = 0;
};

}  // namespace Engine
