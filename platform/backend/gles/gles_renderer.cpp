/*
 * Turns a draw list into one vertex array and a list of commands on the CPU, then replays both
 * through a single shader program. Render builds the world first and the UI after it. In both,
 * Begin opens or extends a command, then the geometry code appends triangles and raises that
 * command's count, so the two steps must stay in that order. Execute uploads all vertices at once
 * and walks the commands, leaving out repeated projection, mode, texture and scissor changes.
 * Vertices, commands and the stencil counter start afresh each frame, while textures and loaded
 * fonts are kept.
 */
#include "platform/backend/gles/gles_renderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/debug.h"
#include "platform/ui/graphic.h"

namespace Engine {
namespace {

// How many of the sprite's pixels one screen pixel spans, along the more squeezed of its sides
// drawn `across` × `up` pixels; 0 when it is not drawn at all.
float TexelsPerPixel(const Sprite& sprite, float across, float up) {
    // The early return also keeps the divisions below away from zero.
    if (across <= 0.0f || up <= 0.0f) return 0.0f;
    // A 512 × 512 sprite drawn 128 × 256 gives max(4, 2) = 4: the side that shrinks more decides.
    return std::max(static_cast<float>(sprite.width) / across, static_cast<float>(sprite.height) / up);
}

// The attribute locations must match the glVertexAttribPointer calls in the constructor. The mask
// rectangle and mask mode are flat because all six vertices of a quad carry the same values; only
// the position inside the mask's quad is interpolated.
const char* kVertexShader = R"(#version 300 es
uniform mat4 u_projection;
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_maskQ;
layout(location = 4) in vec4 a_maskRect;
layout(location = 5) in float a_maskMode;
out vec2 v_uv;
out vec4 v_color;
out highp vec2 v_maskQ;
flat out highp vec4 v_maskRect;
flat out float v_maskMode;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_maskQ = a_maskQ;
    v_maskRect = a_maskRect;
    v_maskMode = a_maskMode;
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
}
)";

// Mode 0: a premultiplied image times a premultiplied tint. Mode 1: glyph coverage in the red
// channel. Mode 2: a mask shape, kept where the image is opaque enough; only the stencil sees it.
// A sprite clipped by one mask carries the mask's own quad coordinates and atlas rectangle, so
// every bottle's liquid is cut to its own glass inside one draw call: the shape is read here, and
// its edge (where the alpha crosses the cut-off) is smoothed over one pixel instead of stepping.
// Mask mode 0: no mask; 1: visible inside it; 2: visible outside it.
const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_texture;
uniform sampler2D u_mask;
uniform int u_mode;
uniform float u_cutoff;
in vec2 v_uv;
in vec4 v_color;
in highp vec2 v_maskQ;
flat in highp vec4 v_maskRect;
flat in float v_maskMode;
out vec4 o_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    highp vec2 muv = vec2(mix(v_maskRect.x, v_maskRect.z, v_maskQ.x), mix(v_maskRect.w, v_maskRect.y, v_maskQ.y));
    float shape = texture(u_mask, muv).a;
    float edge = max(fwidth(shape), 1.0 / 255.0);
    if (u_mode == 1) {
        o_color = v_color * t.r;
    } else if (u_mode == 2) {
        if (t.a < u_cutoff) discard;
        o_color = vec4(0.0);
    } else {
        o_color = v_color * t;
    }
    if (v_maskMode > 0.5) {
        highp vec2 q = v_maskQ;
        float inQuad = step(0.0, q.x) * step(q.x, 1.0) * step(0.0, q.y) * step(q.y, 1.0);
        float inside = inQuad * clamp((shape - u_cutoff) / edge + 0.5, 0.0, 1.0);
        float coverage = v_maskMode > 1.5 ? 1.0 - inside : inside;
        if (coverage <= 0.0) discard;
        o_color *= coverage;
    }
}
)";

// Returns 0 on failure, after logging the driver's message and deleting the shader, so the caller
// can test the result like a flag. A message longer than the buffer is cut short.
GLuint Compile(GLenum type, const char* source) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::LogError(std::string("A sprite shader does not compile: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Clamping comes first, so no colour channel can end up larger than its alpha. For example (1,
// 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5).
glm::vec4 Premultiply(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Rounds to the nearest step instead of cutting off: 0.5 × 255 = 127.5 is stored as 128.
unsigned char Byte(float v) { return static_cast<unsigned char>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Takes the cosine and sine ready-made so a caller works them out once per item, not per vertex.
// With y pointing up a positive angle turns counterclockwise: (14, 10) about (10, 10) by 90
// degrees lands on (10, 14).
glm::vec2 Rotate(glm::vec2 p, glm::vec2 pivot, float cosA, float sinA) {
    const glm::vec2 d = p - pivot;
    return pivot + glm::vec2(d.x * cosA - d.y * sinA, d.x * sinA + d.y * cosA);
}

}  // namespace

// A shader that fails to compile or link leaves program_ at 0, which Ok reports and Render checks
// before building anything. The vertex array and buffer are made either way.
GlesRenderer::GlesRenderer(std::filesystem::path fontFile, std::filesystem::path displayFontFile)
    : textures_(std::make_unique<TextureCache>()), fontFiles_{std::move(fontFile), std::move(displayFontFile)} {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            Debug::LogError(std::string("The sprite shaders do not link: ") + log);
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // A shader attached to a program is only marked for deletion here and goes away with the
    // program, so this is right after a successful link as well as after a failure.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (program_) {
        uProjection_ = glGetUniformLocation(program_, "u_projection");
        uTexture_ = glGetUniformLocation(program_, "u_texture");
        uMode_ = glGetUniformLocation(program_, "u_mode");
        uCutoff_ = glGetUniformLocation(program_, "u_cutoff");
        uMask_ = glGetUniformLocation(program_, "u_mask");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Each glVertexAttribPointer call records the buffer bound at that moment, so the vertex
    // buffer must be bound before the layout is described. A change to Vertex needs a matching
    // change here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, r)));
    glEnableVertexAttribArray(3);
    glEnableVertexAttribArray(4);
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, mqx)));
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, mrect)));
    // Not normalised, unlike the colour: the shader compares the mask mode with 0.5 and 1.5, so a
    // 2 must arrive as 2.0.
    glVertexAttribPointer(5, 1, GL_UNSIGNED_BYTE, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, maskMode)));
    glBindVertexArray(0);
}

// Needs the GL context still current, so the renderer has to be destroyed before its window.
GlesRenderer::~GlesRenderer() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (program_) glDeleteProgram(program_);
}

// Must be called again after every resize: the bars, the UI projection, the scissors and the
// sprite scale measured in BuildWorld all come from these values.
void GlesRenderer::SetTarget(int framebufferWidth, int framebufferHeight, Viewport viewport) {
    fbWidth_ = std::max(framebufferWidth, 1);
    fbHeight_ = std::max(framebufferHeight, 1);
    viewport_ = viewport;
    textures_->SetScreenSize(viewport.width, viewport.height);
}

// Makes the last command one that the next vertices may join. Only the last command is considered,
// because joining an earlier one would change the order in which things are painted. The new
// command starts at the current end of the vertex array, so its vertices must be appended before
// Begin is called again.
void GlesRenderer::Begin(const Command& state) {
    if (!commands_.empty()) {
        Command& last = commands_.back();
        // The scissor rectangle counts only when clipping is on, so unclipped items with different
        // leftover rectangles still share a draw call.
        if (last.stencil == state.stencil && last.texture == state.texture && last.mode == state.mode &&
            last.ui == state.ui && last.ref == state.ref && last.scissor == state.scissor &&
            (!state.scissor || last.scissorRect == state.scissorRect)) {
            // A call that samples no mask goes with any mask texture, and adopts the first one.
            if (state.maskTexture == 0 || last.maskTexture == state.maskTexture) return;
            // The vertices already in the command have mask mode 0 and ignore what the mask
            // sampler returns, so giving the command a mask texture afterwards does not change
            // them.
            if (last.maskTexture == 0) {
                last.maskTexture = state.maskTexture;
                return;
            }
        }
    }
    Command c = state;
    c.first = static_cast<GLint>(vertices_.size());
    c.count = 0;
    commands_.push_back(c);
}

// Appends the unit quad, moved by the matrix, as two triangles to the command Begin left last. The
// v coordinate runs against y: with uv (0.25, 0, 0.5, 0.5) the lower left corner reads (0.25, 0.5)
// and the upper right one (0.5, 0).
void GlesRenderer::Quad(const glm::mat4& m, const TextureRegion& region, glm::vec4 c, const ShaderMask* mask) {
    const unsigned char r = Byte(c.r), g = Byte(c.g), b = Byte(c.b), a = Byte(c.a);
    auto corner = [&](float qx, float qy) {
        const glm::vec4 p = m * glm::vec4(qx, qy, 0.0f, 1.0f);
        Vertex v{p.x,
                 p.y,
                 region.uv.x + (region.uv.z - region.uv.x) * qx,
                 region.uv.w + (region.uv.y - region.uv.w) * qy,
                 r,
                 g,
                 b,
                 a};
        if (mask) {
            // Going from world space back into the mask's unit quad puts points inside the mask
            // between 0 and 1 on both axes, whatever its rotation or scale. The shader treats
            // anything beyond that range as outside the shape.
            const glm::vec4 q = mask->worldToQuad * p;
            v.mqx = q.x;
            v.mqy = q.y;
            for (int i = 0; i < 4; ++i) v.mrect[i] = mask->region->uv[i];
            v.maskMode = mask->outside ? 2 : 1;
        }
        return v;
    };
    const Vertex v00 = corner(0, 0), v10 = corner(1, 0), v11 = corner(1, 1), v01 = corner(0, 1);
    vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
    commands_.back().count += 6;
}

// Resolves every mask once, then walks the sprites in list order and picks for each one of three
// routes: no mask, one mask read by the shader, or a union stamped into the stencil. The texture
// regions of the masks are held while sprites are fetched, so those pointers must stay valid until
// the loop ends.
void GlesRenderer::BuildWorld(const DrawList& list) {
    stamped_.clear();  // the mask set whose shapes hold stencilRef_ right now
    lastMaskSet_.clear();
    maskInverse_.resize(list.masks.size());
    maskRegion_.resize(list.masks.size());
    for (size_t j = 0; j < list.masks.size(); ++j) {
        const DrawMask& m = list.masks[j];
        maskRegion_[j] = m.sprite ? textures_->Get(*m.sprite) : nullptr;
        maskInverse_[j] = glm::inverse(m.world);
    }
    bool lastStencil = false, lastOutside = false;
    for (const DrawItem& item : list.items) {
        if (!item.sprite) continue;
        const TextureRegion* region = textures_->Get(*item.sprite, [&] {
            // The unit quad's two sides on screen, in pixels (the projection is orthographic).
            const glm::mat4 m = list.viewProjection * item.world;
            // Clip space is 2 units across, so half the viewport turns a clip length into pixels:
            // a side of length 0.5 along x in a viewport 1080 wide covers 270 pixels.
            const glm::vec2 half{viewport_.width * 0.5f, viewport_.height * 0.5f};
            const float across = glm::length(glm::vec2(m[0]) * half), up = glm::length(glm::vec2(m[1]) * half);
            return TexelsPerPixel(*item.sprite, across, up);
        });
        if (!region) continue;
        // The masks that act on this sprite: maskCount of them, the first at `mask`, found again by
        // their ranges so a set that is not contiguous in the list is still the right one.
        maskSet_.clear();
        // The range leaves out its back end and includes its front end. With mask = 3 and
        // maskCount = 2, if masks 3 and 5 contain the key and 4 does not, the scan passes over 4
        // and stops after 5. A sprite for which no mask matches is drawn unclipped.
        if (item.maskCount > 0 && item.mask >= 0) {
            for (size_t j = static_cast<size_t>(item.mask);
                 j < list.masks.size() && maskSet_.size() < static_cast<size_t>(item.maskCount); ++j) {
                const DrawMask& m = list.masks[j];
                if (m.back < item.key && item.key <= m.front) maskSet_.push_back(static_cast<int>(j));
            }
        }
        const bool outside = item.outsideMask && !maskSet_.empty();
        Command draw;
        draw.texture = region->texture;
        // One mask (every bottle's liquid) is read by the shader; only a union of several needs the
        // stencil, and only those count as switches of the mask state.
        const bool useStencil = !maskSet_.empty() && (maskSet_.size() > 1 || forceStencil_);
        // Off, union A, union A, off counts as two switches. A sprite with a single shader mask
        // counts as off here.
        const bool changed =
            useStencil != lastStencil || (useStencil && (maskSet_ != lastMaskSet_ || outside != lastOutside));
        if (changed) ++stats_.maskSwitches;
        lastStencil = useStencil;
        lastMaskSet_ = maskSet_;
        lastOutside = outside;
        if (!maskSet_.empty() && !useStencil) {
            const size_t j = static_cast<size_t>(maskSet_[0]);
            const TextureRegion* shape = maskRegion_[j];
            if (!shape) continue;  // a mask without a readable shape hides what it clips
            // Holds a reference to the inverse matrix, which is fine because maskInverse_ is not
            // resized inside this loop.
            const ShaderMask sm{maskInverse_[j], shape, outside};
            draw.maskTexture = shape->texture;
            Begin(draw);
            Quad(item.world, *region, Premultiply(item.color), &sm);
            ++stats_.sprites;
            ++stats_.shaderMasked;
            continue;
        }
        // Sprites without a stencil mask leave the buffer alone, so union A, an unmasked sprite
        // and A again need one stamping. A, B, A needs three, with values 1, 2 and 3, since only
        // the latest set is remembered.
        if (useStencil && maskSet_ != stamped_) {
            // The values run from 1 to 255, what eight stencil bits can hold besides 0. Zero stays
            // reserved for pixels no shape has touched. The 256th stamping in a frame clears the
            // buffer and starts again at 1.
            if (++stencilRef_ > 255) {
                Command clear;
                clear.stencil = Stencil::Clear;
                // Pushed directly, not through Begin, as it draws no vertices. The stamp that
                // follows cannot join it because their stencil kinds differ.
                commands_.push_back(clear);
                ++stats_.stencilClears;
                stencilRef_ = 1;
            }
            // Every shape of the set writes the same value, which is what makes them a union:
            // where two overlap, the pixel simply gets that value twice. Shapes from the same
            // texture share one draw call.
            for (int j : maskSet_) {
                const TextureRegion* shape = maskRegion_[static_cast<size_t>(j)];
                if (!shape) continue;
                Command stamp;
                stamp.stencil = Stencil::Stamp;
                stamp.texture = shape->texture;
                stamp.mode = Mode::MaskShape;
                stamp.ref = stencilRef_;
                Begin(stamp);
                Quad(list.masks[static_cast<size_t>(j)].world, *shape, glm::vec4(1.0f), nullptr);
            }
            stamped_ = maskSet_;
        }
        // Inside and outside test against the same stamps, so switching between them needs no new
        // stamping.
        draw.stencil = !useStencil ? Stencil::Off : outside ? Stencil::Outside : Stencil::Inside;
        // Unmasked sprites keep reference 0, so a rising stencil counter does not split their
        // batches.
        draw.ref = useStencil ? stencilRef_ : 0;
        Begin(draw);
        Quad(item.world, *region, Premultiply(item.color), nullptr);
        ++stats_.sprites;
    }
}

// An item without a sprite is drawn from the white region, which gives a flat colour. A slice
// other than zero takes precedence over the fill settings.
void GlesRenderer::UiImage(const UiDrawItem& item) {
    const TextureRegion* region =
        item.sprite
            ? textures_->Get(*item.sprite,
                             [&] { return TexelsPerPixel(*item.sprite, std::abs(item.rect.z), std::abs(item.rect.w)); })
            : &textures_->White();
    if (!region) return;
    std::vector<SlicedPoint> points;
    if (item.slice != glm::vec4(0.0f)) {
        points = SlicedTriangles({std::abs(item.rect.z), std::abs(item.rect.w)}, item.slice, item.sliceUv);
    } else {
        // Position and texture point are the same, so a partial fill cuts the image off instead of
        // squeezing it.
        for (UnitPoint p : FilledTriangles(item.fillMethod, item.fillOrigin, item.fillAmount, item.fillClockwise))
            points.push_back({p, p});
    }
    // Returning before Begin keeps an empty fill from breaking up the batch around it.
    if (points.empty()) return;
    Command c;
    c.ui = true;
    c.texture = region->texture;
    c.scissor = item.clipped;
    c.scissorRect = {static_cast<int>(std::floor(item.clipRect.x)), static_cast<int>(std::floor(item.clipRect.y)),
                     static_cast<int>(std::ceil(item.clipRect.z)), static_cast<int>(std::ceil(item.clipRect.w))};
    Begin(c);
    const glm::vec4 col = Premultiply(item.color);
    const unsigned char r = Byte(col.r), g = Byte(col.g), b = Byte(col.b), a = Byte(col.a);
    const float rad = glm::radians(item.rotation), cosA = std::cos(rad), sinA = std::sin(rad);
    for (const SlicedPoint& p : points) {
        // The points are fractions of the rectangle. Its signed size is used here, so a negative
        // width mirrors the image: x = 100 with width -40 puts the point 0.25 at 90.
        const glm::vec2 local{item.rect.x + p.position.x * item.rect.z, item.rect.y + p.position.y * item.rect.w};
        const glm::vec2 s = Rotate(local, item.pivot, cosA, sinA);
        vertices_.push_back({s.x, s.y, region->uv.x + (region->uv.z - region->uv.x) * p.uv.x,
                             region->uv.w + (region->uv.y - region->uv.w) * p.uv.y, r, g, b, a});
    }
    commands_.back().count += static_cast<GLsizei>(points.size());
}

// Falls back from the display face to the text face when the display face has no file or does not
// load, and returns null when the text face is missing too. Each file is tried once, even when it
// fails.
const FontAtlas* GlesRenderer::Face(int face) {
    const int i = face == 1 && !fontFiles_[1].empty() ? 1 : 0;
    if (!fontsTried_[i]) {
        fontsTried_[i] = true;  // Load logs its own failure, once
        fonts_[i].Load(fontFiles_[i]);
    }
    if (fonts_[i].Loaded()) return &fonts_[i];
    return i == 1 ? Face(0) : nullptr;
}

// Lays the runs out in the rectangle at one fitted size, then adds a quad per visible glyph,
// turned about the item's pivot. A non-null source must point to a Graphic, since the cast does
// not check it.
void GlesRenderer::UiText(const UiDrawItem& item) {
    const FontAtlas* found = Face(item.face);
    if (!found) return;
    const FontAtlas& font = *found;
    // Rich-text colours are the label's own colours; the state tint (a dimmed button) still applies.
    const glm::vec4 tint = item.source ? static_cast<const Graphic*>(item.source)->tint() : glm::vec4(1.0f);
    const float size =
        FittedFontSize(font.Metrics(), item.runs, {std::abs(item.rect.z), std::abs(item.rect.w)}, item.fontSize);
    const std::vector<PlacedGlyph> glyphs = LayoutText(font.Metrics(), item.runs, item.rect, size, item.alignment);
    if (glyphs.empty()) return;
    Command c;
    c.ui = true;
    c.texture = font.Texture();
    c.mode = Mode::Coverage;
    c.scissor = item.clipped;
    c.scissorRect = {static_cast<int>(std::floor(item.clipRect.x)), static_cast<int>(std::floor(item.clipRect.y)),
                     static_cast<int>(std::ceil(item.clipRect.z)), static_cast<int>(std::ceil(item.clipRect.w))};
    Begin(c);
    const float rad = glm::radians(item.rotation), cosA = std::cos(rad), sinA = std::sin(rad);
    for (const PlacedGlyph& pg : glyphs) {
        const FontAtlas::Glyph& g = font.Find(pg.codepoint);
        // Glyphs without width, such as a space, add no vertices. Text made only of these leaves a
        // command with count 0, which Render and Execute both pass over.
        if (g.hi.x <= g.lo.x) continue;
        // The tint is applied before premultiplying, so its alpha also scales the colour channels.
        const glm::vec4 col = Premultiply(pg.color * tint);
        const unsigned char r = Byte(col.r), gg = Byte(col.g), b = Byte(col.b), a = Byte(col.a);
        auto v = [&](float ex, float ey, float u, float vv) {
            // Glyph corners are fractions of the font size: with the pen at x = 100 and size 32,
            // an edge at 0.25 lands on 108.
            const glm::vec2 s = Rotate(pg.pen + glm::vec2(ex, ey) * size, item.pivot, cosA, sinA);
            return Vertex{s.x, s.y, u, vv, r, gg, b, a};
        };
        const Vertex v00 = v(g.lo.x, g.lo.y, g.uv.x, g.uv.w), v10 = v(g.hi.x, g.lo.y, g.uv.z, g.uv.w);
        const Vertex v11 = v(g.hi.x, g.hi.y, g.uv.z, g.uv.y), v01 = v(g.lo.x, g.hi.y, g.uv.x, g.uv.y);
        vertices_.insert(vertices_.end(), {v00, v10, v11, v00, v11, v01});
        commands_.back().count += 6;
    }
}

// List order is paint order, so items are not regrouped by texture even where that would save draw
// calls.
void GlesRenderer::BuildUi(const DrawList& list) {
    for (const UiDrawItem& item : list.ui) {
        if (item.kind == UiDrawItem::Kind::Text)
            UiText(item);
        else
            UiImage(item);
    }
}

// Builds the whole frame on the CPU before touching GL's drawing state, so the counts are ready
// even for a frame that is then skipped. The skip request is used up here and holds for one frame.
void GlesRenderer::Render(const DrawList& list) {
    skippedLast_ = skipNext_;
    skipNext_ = false;
    textures_->ReleaseRetired();  // the last frame, which may have drawn from them, is with GL
    stats_ = {};
    vertices_.clear();
    commands_.clear();
    stencilRef_ = 0;
    if (!program_) return;

    BuildWorld(list);
    // Begin compares the ui flag, so no command spans the two halves and this index separates them
    // exactly.
    const size_t worldCommands = commands_.size();
    BuildUi(list);
    for (size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        // The same commands are passed over in Execute, which keeps drawCalls equal to the draws
        // it issues.
        if (c.stencil == Stencil::Clear || c.count == 0) continue;
        ++stats_.drawCalls;
        if (c.stencil == Stencil::Stamp)
            ++stats_.stencilStamps;
        else if (i < worldCommands)
            ++stats_.spriteBatches;
        else
            ++stats_.uiBatches;
    }
    stats_.vertices = static_cast<int>(vertices_.size());
    // A skipped frame still fetches its images, in the order it would have, so every atlas page
    // is laid out as it would be and later frames sample exactly the same texels.
    if (skippedLast_) return;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // glClear obeys the scissor and the write masks, so they are opened up first. A stencil mask
    // left at 0 would keep the old stamps, and their values would match this frame's references.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glViewport(0, 0, fbWidth_, fbHeight_);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // glClear ignores the viewport, so only the scissor keeps the list's clear colour off the
    // bars. With a viewport at x = 656 and width 608 in a framebuffer 1920 wide, columns 0 to 655
    // and 1264 to 1919 stay black.
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Execute(list.viewProjection);
    // Handed over now, a software GL rasterises the frame on its own threads while the frame's
    // end (a scene change among it) runs, instead of only once the frame is presented.
    glFlush();
}

// Relies on the state Render has just set, above all a scissor test that is on and covers the
// viewport.
void GlesRenderer::Execute(const glm::mat4& worldProjection) {
    if (vertices_.empty()) return;
    glUseProgram(program_);
    glUniform1i(uTexture_, 0);
    glUniform1i(uMask_, 1);
    glUniform1f(uCutoff_, kMaskAlphaCutoff);
    glActiveTexture(GL_TEXTURE1);
    // The fragment shader samples the mask for every fragment, masked or not, so the second unit
    // gets the white texture until a command brings its own mask.
    glBindTexture(GL_TEXTURE_2D, textures_->White().texture);
    GLuint maskTexture = textures_->White().texture;
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    // Fresh storage every frame (orphaning): writing into the buffer the previous frame still
    // draws from would make the driver wait for the GPU.
    vboCapacity_ = std::max(bytes, vboCapacity_);
    // The capacity only grows: frames of 40, 100 and 60 KB ask for 40, 100 and 100 KB. The upload
    // below covers just the bytes in use.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    glEnable(GL_BLEND);
    // The source is added whole because its alpha is already multiplied in: half-opaque white over
    // 0.2 gives 0.5 + 0.2 × 0.5 = 0.6.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const glm::mat4 uiProjection =
        glm::ortho(0.0f, static_cast<float>(viewport_.width), 0.0f, static_cast<float>(viewport_.height), -1.0f, 1.0f);
    // The starting values of projection and mode match no command, so the first draw sets both.
    // scissorClip starts false because Render has already set the scissor to the viewport.
    int projection = -1, mode = -1;
    GLuint texture = 0;
    bool scissorClip = false;
    glm::ivec4 scissorRect{-1};
    for (const Command& c : commands_) {
        if (c.stencil == Stencil::Clear) {
            // Inside and Outside commands close the stencil mask, so it must be opened for the
            // clear to work. Clears occur only among world commands, where the scissor still
            // covers the whole viewport.
            glStencilMask(0xFF);
            glClear(GL_STENCIL_BUFFER_BIT);
            continue;
        }
        if (c.count == 0) continue;
        const int wantProjection = c.ui ? 1 : 0;
        if (projection != wantProjection) {
            projection = wantProjection;
            glUniformMatrix4fv(uProjection_, 1, GL_FALSE, glm::value_ptr(c.ui ? uiProjection : worldProjection));
        }
        if (mode != static_cast<int>(c.mode)) {
            mode = static_cast<int>(c.mode);
            glUniform1i(uMode_, mode);
        }
        if (texture != c.texture) {
            texture = c.texture;
            glBindTexture(GL_TEXTURE_2D, texture);
        }
        if (c.maskTexture != 0 && c.maskTexture != maskTexture) {
            maskTexture = c.maskTexture;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, maskTexture);
            // Unit 0 is made active again because the sprite texture bind above assumes it.
            glActiveTexture(GL_TEXTURE0);
        }
        if (c.scissor != scissorClip || (c.scissor && c.scissorRect != scissorRect)) {
            scissorClip = c.scissor;
            scissorRect = c.scissorRect;
            if (c.scissor) {
                // The clip rectangle inside the viewport, so it never reaches the bars.
                const int x0 = std::max(viewport_.x + c.scissorRect.x, viewport_.x);
                const int y0 = std::max(viewport_.y + c.scissorRect.y, viewport_.y);
                const int x1 = std::min(viewport_.x + c.scissorRect.x + c.scissorRect.z, viewport_.x + viewport_.width);
                const int y1 =
                    std::min(viewport_.y + c.scissorRect.y + c.scissorRect.w, viewport_.y + viewport_.height);
                // A viewport at x = 656 and a clip from -10 with width 50 give 656 to 696, so 40
                // columns. A clip wholly outside would give a negative size, which glScissor
                // rejects, so it becomes 0 and nothing is drawn.
                glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
            } else {
                glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
            }
        }
        switch (c.stencil) {
            case Stencil::Off:
                glDisable(GL_STENCIL_TEST);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                break;
            // Writes the reference wherever the shader keeps a fragment. The shape's transparent
            // parts are discarded there and leave the stencil as it was. With colour writes off
            // the shape itself is not seen.
            case Stencil::Stamp:
                glEnable(GL_STENCIL_TEST);
                glStencilMask(0xFF);
                glStencilFunc(GL_ALWAYS, c.ref, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
                glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
                break;
            case Stencil::Inside:
            case Stencil::Outside:
                glEnable(GL_STENCIL_TEST);
                // The sprites only read the stencil, so the stamped shapes survive for later
                // sprites with the same mask set.
                glStencilMask(0x00);
                glStencilFunc(c.stencil == Stencil::Inside ? GL_EQUAL : GL_NOTEQUAL, c.ref, 0xFF);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                break;
            case Stencil::Clear: break;
        }
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
    }
    // Leaves the stencil test off and the write masks open, so a last command of another kind does
    // not affect whatever draws next.
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);
    glBindVertexArray(0);
}

}  // namespace Engine
