#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/game_object.h"
#include "platform/runtime.h"
#include "platform/ui/canvas.h"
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

Rect Intersect(const Rect& a, const Rect& b) {
    const glm::vec2 lo = glm::max(a.min(), b.min());
    const glm::vec2 hi = glm::min(a.max(), b.max());
    return Rect{lo, glm::max(hi - lo, glm::vec2(0.0f))};
}

bool Overlaps(const Rect& a, const Rect& b) {
    return a.min().x <= b.max().x && b.min().x <= a.max().x && a.min().y <= b.max().y && b.min().y <= a.max().y;
}

struct WalkState {
    const Canvas* canvas;
    const std::function<void(const UiSystem::Visit&)>* fn;
};

void Walk(Transform& t, const glm::mat4& parentToScreen, const Rect& container, bool clipped, Rect clip,
          const WalkState& ws) {
    GameObject& go = t.gameObject();
    if (!go.activeInHierarchy() || go.IsDestroyed()) return;
    glm::mat4 toScreen;
    Rect rect = container;
    glm::vec2 pivot{0.5f};
    if (&t == &ws.canvas->transform()) {
        const float s = ws.canvas->scaleFactor();
        toScreen = glm::scale(glm::mat4(1.0f), glm::vec3(s, s, 1.0f));
        rect = ws.canvas->rect();
        pivot = {0.0f, 0.0f};
    } else {
        if (auto* rt = go.GetComponent<RectTransform>()) {
            const RectTransform::Layout l = rt->LayoutIn(container);
            t.SetLocalPosition({l.position, t.LocalPosition().z});
            rect = l.rect;
            pivot = rt->pivot();
        }
        toScreen = parentToScreen * LocalMatrix(t);
    }
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->enabled()) {
        const Rect bounds = ScreenBounds(toScreen, rect);
        clip = clipped ? Intersect(clip, bounds) : bounds;
        clipped = true;
    }
    const auto& components = go.components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* g = dynamic_cast<Graphic*>(components[i].get());
        if (!g || !g->isActiveAndEnabled()) continue;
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
    for (size_t i = 0; i < t.children().size(); ++i) Walk(*t.children()[i], toScreen, rect, clipped, clip, ws);
}

// The next slot of `out`, reset, with its text and runs keeping their storage: a frame that shows
// the texts of the frame before copies them into place and allocates nothing.
UiDrawItem& NextSlot(std::vector<UiDrawItem>& out, size_t used) {
    if (used == out.size()) out.emplace_back();
    UiDrawItem& item = out[used];
    std::string text = std::move(item.text);
    std::vector<TextRun> runs = std::move(item.runs);
    item = UiDrawItem{};
    item.text = std::move(text);
    item.text.clear();
    item.runs = std::move(runs);
    return item;
}

void EmitItem(const UiSystem::Visit& v, std::vector<UiDrawItem>& out, size_t& used) {
    UiDrawItem& item = NextSlot(out, used);
    item.source = v.graphic;
    item.color = v.graphic->drawColor();
    Rect local = v.rect;
    if (auto* image = dynamic_cast<Image*>(v.graphic)) {
        item.kind = UiDrawItem::Kind::Image;
        item.runs.clear();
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
    } else if (auto* text = dynamic_cast<Text*>(v.graphic)) {
        item.kind = UiDrawItem::Kind::Text;
        item.runs = text->Runs();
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
    Runtime::Get().SetUiCollector([](std::vector<UiDrawItem>& out) { Collect(out); });
}

namespace {
// Root canvases in drawing order, into a kept vector. An insertion sort, stable like the order the
// canvases were made in, and unlike std::stable_sort it asks for no buffer: a screen has a handful.
void RootCanvasesInOrder(std::vector<Canvas*>& canvases) {
    canvases.clear();
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled() && !c->gameObject().IsDestroyed() && c->isRootCanvas()) canvases.push_back(c);
    const auto before = [](const Canvas* a, const Canvas* b) {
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

void UiSystem::ForEachGraphic(const std::function<void(const Visit&)>& fn) {
    // Every frame walks the canvases; the kept list serves the outermost walk, and a walk started
    // from inside a visit (none does today) takes a list of its own.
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
        Walk(c->transform(), glm::mat4(1.0f), c->rect(), false, Rect{}, WalkState{c, &fn});
    }
}

void UiSystem::Collect(std::vector<UiDrawItem>& out) {
    struct Into {
        std::vector<UiDrawItem>* out;
        size_t used;
    } into{&out, 0};
    // One pointer captured, so the callable fits in std::function without a heap block.
    ForEachGraphic([p = &into](const Visit& v) { EmitItem(v, *p->out, p->used); });
    // Only a frame that shows fewer items than the one before gives storage back.
    while (out.size() > into.used) out.pop_back();
}

}  // namespace Engine
