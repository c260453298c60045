#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <optional>

#include "platform/application.h"
#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/text.h"

namespace Engine {
namespace {

bool installed = false;

glm::mat4 LocalMatrix(const Transform& t) {
    return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::toMat4(t.LocalRotation()) *
           glm::scale(glm::mat4(1.0f), t.LocalScale());
}

// All four corners are needed because a rotation can make any of them the extreme one: a 100 by
// 100 square turned by 45 degrees has a box about 141 wide.
Rect ScreenBounds(const glm::mat4& m, const Rect& r) {
    const glm::vec2 lo = r.min(), hi = r.max();
    glm::vec2 mn(INFINITY), mx(-INFINITY);
    for (glm::vec2 c : {lo, glm::vec2(lo.x, hi.y), hi, glm::vec2(hi.x, lo.y)}) {
        const glm::vec2 s(m * glm::vec4(c, 0.0f, 1.0f));
        mn = glm::min(mn, s);
        mx = glm::max(mx, s);
    }
    return Rect{mn, mx - mn};
}

// Rectangles that don't meet give a size of zero, not a negative one: spans 0 to 10 and 20 to 30
// yield a start of 20 and a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min(), b.min());
    const glm::vec2 hi = glm::min(a.max(), b.max());
    return Rect{lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

// Touching edges count as overlap, so this may keep an item with nothing visible.
bool Overlaps(const Rect& a, const Rect& b) {
    return a.min().x <= b.max().x && b.min().x <= a.max().x && a.min().y <= b.max().y && b.min().y <= a.max().y;
}

struct WalkState {
    const Canvas* canvas;
    const std::function<void(const UiSystem::Visit&)>* fn;
    // Skips the clipped subtrees that cannot reach into their clip, and measures the ones it walks.
    // A walk for the draw list or the pointer culls; one that lists every graphic does not.
    bool cull;
};

// Bounds as min x, min y, max x, max y; nothing at all is an inverted box.
constexpr glm::vec4 kNothing{INFINITY, INFINITY, -INFINITY, -INFINITY};

glm::vec4 BoxOf(const Rect& r) { return {r.min(), r.max()}; }

glm::vec4 Union(const glm::vec4& a, const glm::vec4& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.z, b.z), std::max(a.w, b.w)};
}

bool BoxesMeet(const glm::vec4& a, const glm::vec4& b) { return a.x <= b.z && b.x <= a.z && a.y <= b.w && b.y <= a.w; }

// The bounds of a box carried through the 2D part of `m`.
glm::vec4 Carry(const glm::mat4& m, const glm::vec4& box) {
    if (box.x > box.z) return kNothing;
    glm::vec4 out = kNothing;
    for (glm::vec2 c :
         {glm::vec2(box.x, box.y), glm::vec2(box.x, box.w), glm::vec2(box.z, box.w), glm::vec2(box.z, box.y)}) {
        const glm::vec2 s(m[0][0] * c.x + m[1][0] * c.y + m[3][0], m[0][1] * c.x + m[1][1] * c.y + m[3][1]);
        out = Union(out, {s, s});
    }
    return out;
}

// A clip rectangle in screen pixels carried back into an element's space, widened by a pixel so
// that only what is plainly outside it is skipped; none when the element is scaled to nothing.
std::optional<glm::vec4> ClipInLocalSpace(const glm::mat4& toScreen, const Rect& clip) {
    const float a = toScreen[0][0], b = toScreen[1][0], c = toScreen[0][1], d = toScreen[1][1];
    const float det = a * d - b * c;
    if (!(std::abs(det) > 1e-12f)) return std::nullopt;
    glm::mat4 back(1.0f);
    back[0][0] = d / det;
    back[1][0] = -b / det;
    back[0][1] = -c / det;
    back[1][1] = a / det;
    const glm::vec2 t(toScreen[3][0], toScreen[3][1]);
    back[3][0] = -(back[0][0] * t.x + back[1][0] * t.y);
    back[3][1] = -(back[0][1] * t.x + back[1][1] * t.y);
    return Carry(back, {clip.min() - glm::vec2(1.0f), clip.max() + glm::vec2(1.0f)});
}

// Lays out and visits `t` and what is below it; returns its bounds in its parent's space when the
// walk culls inside a clip (they are what a parent measures), nothing otherwise.
glm::vec4 Walk(Transform& t, const glm::mat4& parentToScreen, const Rect& container, bool clipped, Rect clip,
               const WalkState& ws) {
    Transform::UiNode& node = t.uiNode();
    node.known = true;
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.IsDestroyed()) return kNothing;
    glm::mat4 toScreen, local(1.0f);
    Rect rect = container;
    glm::vec2 pivot{0.5f};
    if (&t == &ws.canvas->transform()) {
        const float s = ws.canvas->scaleFactor();
        toScreen = glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
        rect = ws.canvas->rect();
        pivot = {0.0f, 0.0f};
    } else {
        if (auto* rt = static_cast<RectTransform*>(go.ComponentInUiRole(UiRole::RectTransform))) {
            const RectTransform::Layout l = rt->LayoutIn(container);
            t.SetLayoutPosition({l.position, t.LocalPosition().z});
            rect = l.rect;
            pivot = rt->pivot();
        }
        local = LocalMatrix(t);
        toScreen = parentToScreen * local;
    }
    const bool measuring = ws.cull && clipped;
    const glm::vec4 laidOutIn(container.position, container.size);
    const auto& children = t.children();
    // Unchanged since it was measured in this same rectangle: its bounds and its children's hold.
    const bool unchanged = measuring && node.measured && !node.subtreeChanged && node.container == laidOutIn &&
                           node.childBounds.size() == children.size();
    if (unchanged && !BoxesMeet(Carry(toScreen, node.bounds), BoxOf(clip))) return Carry(local, node.bounds);

    if (auto* mask = go.ComponentInUiRole(UiRole::RectMask2D); mask && mask->enabled()) {
        const Rect bounds = ScreenBounds(toScreen, rect);
        clip = clipped ? Intersect(clip, bounds) : bounds;
        clipped = true;
    }
    const auto& components = go.components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->uiRole() != UiRole::Image && c->uiRole() != UiRole::Text) continue;
        auto* g = static_cast<Graphic*>(c);
        if (!g->isActiveAndEnabled()) continue;
        UiSystem::Visit v;
        v.graphic = g;
        v.canvas = ws.canvas;
        v.toScreen = toScreen;
        v.rect = rect;
        v.pivot = pivot;
        v.clipped = clipped;
        v.clip = clip;
        (*ws.fn)(v);
    }
    if (unchanged) {
        // Only the children that reach into the clip; the rest are where they were measured.
        const auto localClip = ClipInLocalSpace(toScreen, clip);
        for (size_t i = 0; i < children.size(); ++i)
            if (!localClip || BoxesMeet(node.childBounds[i], *localClip))
                Walk(*children[i], toScreen, rect, clipped, clip, ws);
        return Carry(local, node.bounds);
    }
    if (!measuring) {
        for (size_t i = 0; i < children.size(); ++i) Walk(*children[i], toScreen, rect, clipped, clip, ws);
        return kNothing;
    }
    glm::vec4 bounds = BoxOf(rect);
    node.childBounds.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        const glm::vec4 b = Walk(*children[i], toScreen, rect, clipped, clip, ws);
        node.childBounds[i] = b;
        bounds = Union(bounds, b);
    }
    node.bounds = bounds;
    node.container = laidOutIn;
    node.measured = true;
    node.subtreeChanged = false;
    return Carry(local, bounds);
}

// The next slot of `out`, reset, with its text and runs keeping their storage: a frame that shows
// the texts of the frame before copies them into place and allocates nothing.
UiItemPool& SlotPool() {
    static UiItemPool pool;
    return pool;
}

UiDrawItem& NextSlot(std::vector<UiDrawItem>& out, size_t used) {
    if (used == out.size()) SlotPool().Grow(out);
    UiDrawItem& item = out[used];
    static_cast<UiDrawShape&>(item) = UiDrawShape{};
    item.text.clear();
    return item;
}

void EmitItem(const UiSystem::Visit& v, std::vector<UiDrawItem>& out, size_t& used) {
    UiDrawItem& item = NextSlot(out, used);
    item.source = v.graphic;
    item.color = v.graphic->drawColor();
    Rect local = v.rect;
    if (v.graphic->uiRole() == UiRole::Image) {
        auto* image = static_cast<Image*>(v.graphic);
        item.kind = UiDrawItem::Kind::Image;
        SlotPool().AssignRuns(item.runs, {});
        item.sprite = image->sprite().get();
        local = image->DrawRect(v.rect, v.pivot);
        if (image->type() == ImageType::Filled) {
            if (image->fillAmount() <= 0.0f) return;
            item.fillAmount = image->fillAmount();
            item.fillMethod = 1 + static_cast<int>(image->fillMethod());
            item.fillOrigin = image->fillOrigin();
            item.fillClockwise = image->fillClockwise();
        } else if (image->type() == ImageType::Sliced && item.sprite && item.sprite->width > 0 &&
                   item.sprite->height > 0) {
            const glm::vec4 b = image->border();
            const float w = static_cast<float>(item.sprite->width), h = static_cast<float>(item.sprite->height);
            item.sliceUv = {b.x / w, b.y / h, b.z / w, b.w / h};
            item.slice = b * image->borderScale();
        }
    } else if (v.graphic->uiRole() == UiRole::Text) {
        auto* text = static_cast<Text*>(v.graphic);
        item.kind = UiDrawItem::Kind::Text;
        SlotPool().AssignRuns(item.runs, text->Runs());
        if (item.runs.empty()) return;
        for (const TextRun& r : item.runs) item.text += r.text;
        item.alignment = static_cast<int>(text->alignment());
        item.face = static_cast<int>(text->face());
    } else {
        return;
    }
    if (item.color.a <= 0.0f || local.size.x == 0.0f || local.size.y == 0.0f) return;
    const Rect bounds = ScreenBounds(v.toScreen, local);
    if (v.clipped && !Overlaps(bounds, v.clip)) return;

    const glm::mat4& m = v.toScreen;
    const glm::vec2 xAxis(m[0][0], m[0][1]), yAxis(m[1][0], m[1][1]);
    const float det = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
    const float sx = glm::length(xAxis);
    const float sy = det < 0 ? -glm::length(yAxis) : glm::length(yAxis);  // a mirrored element has a negative height
    item.pivot = glm::vec2(m[3][0], m[3][1]);
    item.rotation = glm::degrees(std::atan2(xAxis.y, xAxis.x));
    item.rect = {item.pivot.x + local.position.x * sx, item.pivot.y + local.position.y * sy, local.size.x * sx,
                 local.size.y * sy};
    if (item.kind == UiDrawItem::Kind::Text) {
        const auto* text = static_cast<const Text*>(v.graphic);
        item.fontSize = static_cast<float>(text->fontSize()) * std::abs(sy);
    }
    if (item.slice != glm::vec4(0.0f)) item.slice *= glm::vec4(std::abs(sx), std::abs(sy), std::abs(sx), std::abs(sy));
    item.clipped = v.clipped;
    if (v.clipped) item.clipRect = {v.clip.position.x, v.clip.position.y, v.clip.size.x, v.clip.size.y};
    ++used;
}

}  // namespace

void UiSystem::Install() {
    if (installed) return;
    installed = true;
    Runtime::Get().SetUiCollector([](std::vector<UiDrawItem>& out) { return Collect(out); });
    Runtime::Get().SetUiInput([] { EventSystem::Process(); });
}

namespace {
// Root canvases in drawing order, into a kept vector. An insertion sort, stable like the order the
// canvases were made in, and unlike std::stable_sort it asks for no buffer: a screen has a handful.
void RootCanvasesInOrder(std::vector<Canvas*>& canvases) {
    canvases.clear();
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyed() && c->isRootCanvas()) canvases.push_back(c);
    const auto before = [](const Canvas* a, const Canvas* b) {
        // Higher orders come later, so the toast canvas at 1000 follows those with lower values;
        // seq settles ties.
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->seq() < b->seq();
    };
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && before(canvases[j], canvases[j - 1]); --j) std::swap(canvases[j], canvases[j - 1]);
}
}  // namespace

std::vector<Canvas*> UiSystem::CanvasesInOrder() {
    std::vector<Canvas*> canvases;
    RootCanvasesInOrder(canvases);
    return canvases;
}

namespace {
void WalkCanvases(const std::function<void(const UiSystem::Visit&)>& fn, bool cull) {
    // The kept list serves the outermost walk, and a walk started from inside a visit (none does
    // today) takes a list of its own.
    static std::vector<Canvas*> kept;
    static int depth = 0;
    std::vector<Canvas*> own;
    std::vector<Canvas*>& canvases = depth == 0 ? kept : own;
    RootCanvasesInOrder(canvases);
    ++depth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{depth};
    for (size_t i = 0; i < canvases.size(); ++i) {
        Canvas* c = canvases[i];
        // Keeps the transforms in step, so a UI element's world position reads as screen pixels.
        c->SyncTransform();
        Walk(c->transform(), glm::mat4(1.0f), c->rect(), false, Rect{}, WalkState{c, &fn, cull});
    }
}

// What the last draw list was made from: the same changes counted, the same screen and the same
// canvases in the same order, into the same list, make the same items.
struct LastCollect {
    const std::vector<UiDrawItem>* out = nullptr;
    size_t items = 0;
    uint64_t changes = 0;
    int width = -1, height = -1;
    ScreenInsets insets;
    std::vector<std::pair<const Canvas*, uint64_t>> canvases;  // with their sequence: an address comes back
    std::vector<Canvas*> now;

    bool Same(const std::vector<UiDrawItem>& list) {
        RootCanvasesInOrder(now);
        if (&list != out || list.size() != items || changes != Transform::UiChangeCount() || width != Screen::width() ||
            height != Screen::height() || insets != Screen::safeAreaInsets() || now.size() != canvases.size())
            return false;
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != canvases[i].first || now[i]->seq() != canvases[i].second) return false;
        return true;
    }
    void Remember(const std::vector<UiDrawItem>& list) {
        out = &list;
        items = list.size();
        changes = Transform::UiChangeCount();
        width = Screen::width();
        height = Screen::height();
        insets = Screen::safeAreaInsets();
        canvases.clear();
        for (Canvas* c : now) canvases.emplace_back(c, c->seq());
    }
};
}  // namespace

void UiSystem::ForEachGraphic(const std::function<void(const Visit&)>& fn) { WalkCanvases(fn, false); }

void UiSystem::ForEachGraphicInSight(const std::function<void(const Visit&)>& fn) { WalkCanvases(fn, true); }

bool UiSystem::Collect(std::vector<UiDrawItem>& out) {
    // A frame where nothing in the UI changed draws the items of the frame before.
    static LastCollect last;
    if (last.Same(out)) return false;
    struct Into {
        std::vector<UiDrawItem>* out;
        size_t used;
    } into{&out, 0};
    // One pointer captured, so the callable fits in std::function without a heap block.
    ForEachGraphicInSight([p = &into](const Visit& v) { EmitItem(v, *p->out, p->used); });
    // Items a frame shows fewer than the one before keep their storage for a later frame.
    SlotPool().ShrinkTo(out, into.used);
    last.Remember(out);
    return true;
}

}  // namespace Engine
