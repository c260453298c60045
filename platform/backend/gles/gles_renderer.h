#pragma once
// Draws a frame's DrawList with OpenGL ES 3 (WebGL 2 in the browser):
//
//   world sprites in list order (the list is already sorted), batched: consecutive sprites that
//   share a texture (atlas pages make that common) and a mask state go out in one draw call;
//   sprite masks through the stencil buffer: a sprite that masks act on is visible only inside
//   the union of their shapes (or outside it), a shape being its sprite's alpha; each change of
//   mask set stamps the new shapes with a fresh stencil value, so the buffer is cleared only
//   once every 255 changes;
//   the UI on top, in screen pixels: images (plain, or filled horizontally, vertically or
//   radially), text runs in DejaVu Sans, clipping rectangles as scissors.
//
// Colours are premultiplied everywhere: textures on load, tints per vertex, blending ONE,
// ONE_MINUS_SRC_ALPHA. The frame goes into a viewport of the framebuffer (the portrait strip the
// window backend chooses); the rest is cleared black.
#include <filesystem>
#include <glm/mat4x4.hpp>
#include <memory>
#include <vector>

#include "platform/backend/gles/font_atlas.h"
#include "platform/backend/gles/gl.h"
#include "platform/backend/gles/texture_cache.h"
#include "platform/backend/gles/ui_geometry.h"
#include "platform/draw_list.h"

namespace Engine {

// What the last frame cost, as the GPU saw it.
struct RenderStats {
    int sprites = 0;        // world sprites drawn
    int drawCalls = 0;      // every glDraw*, stencil stamps included
    int spriteBatches = 0;  // draw calls of world sprites
    int uiBatches = 0;      // draw calls of the UI
    int maskSwitches = 0;   // changes of the stencil mask state between consecutive world sprites
    int shaderMasked = 0;   // world sprites clipped by a mask read in the shader (no stencil)
    int stencilStamps = 0;  // draw calls that wrote mask shapes into the stencil buffer
    int stencilClears = 0;
    int vertices = 0;
};

class GlesRenderer : public IRenderer {
public:
    // Needs a current GL context. The font is baked when the first text is drawn; without a
    // readable font, text is skipped (and logged once).
    explicit GlesRenderer(std::filesystem::path fontFile, std::filesystem::path displayFontFile = {});
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    bool Ok() const { return program_ != 0; }
    void SetTarget(int framebufferWidth, int framebufferHeight, Viewport viewport);
    void Render(const DrawList& list) override;

    const RenderStats& LastStats() const { return stats_; }
    // Clips every masked sprite through the stencil, as for a union of masks: the reference the
    // shader-read masks are compared against.
    void SetForceStencilMasks(bool force) { forceStencil_ = force; }
    TextureCache& Textures() { return *textures_; }
    // Whether the next frame is stepped but not drawn: a frame no player should see costs no
    // raster, and what the window showed before stays up.
    void SkipNextFrame(bool skip) { skipNext_ = skip; }
    bool SkippedLastFrame() const { return skippedLast_; }
    // Alpha below this is outside a mask's shape.
    static constexpr float kMaskAlphaCutoff = 0.5f;

private:
    bool skipNext_ = false, skippedLast_ = false;
    struct Vertex {
        float x, y, u, v;
        unsigned char r, g, b, a;
        float mqx = 0, mqy = 0;  // the point in the clipping mask's unit quad
        float mrect[4] = {0, 0, 0, 0};
        unsigned char maskMode = 0, pad[3] = {0, 0, 0};
    };
    struct ShaderMask {
        const glm::mat4& worldToQuad;
        const TextureRegion* region;
        bool outside;
    };
    enum class Mode : int { Image = 0, Coverage = 1, MaskShape = 2 };
    enum class Stencil { Off, Inside, Outside, Stamp, Clear };
    struct Command {
        Stencil stencil = Stencil::Off;
        GLuint texture = 0;
        GLuint maskTexture = 0;  // 0: samples no mask
        Mode mode = Mode::Image;
        bool ui = false;
        int ref = 0;
        bool scissor = false;
        glm::ivec4 scissorRect{0};
        GLint first = 0;
        GLsizei count = 0;
    };

    void Begin(const Command& state);
    void Quad(const glm::mat4& m, const TextureRegion& region, glm::vec4 premultiplied, const ShaderMask* mask);
    void BuildWorld(const DrawList& list);
    void BuildUi(const DrawList& list);
    void UiImage(const UiDrawItem& item);
    void UiText(const UiDrawItem& item);
    void Execute(const glm::mat4& worldProjection);

    std::unique_ptr<TextureCache> textures_;
    // The text face, then the display face (drawn in the text face when it has none).
    std::filesystem::path fontFiles_[2];
    FontAtlas fonts_[2];
    bool fontsTried_[2] = {false, false};
    const FontAtlas* Face(int face);
    GLuint program_ = 0, vao_ = 0, vbo_ = 0;
    GLint uProjection_ = -1, uTexture_ = -1, uMode_ = -1, uCutoff_ = -1, uMask_ = -1;
    size_t vboCapacity_ = 0;
    int fbWidth_ = 1, fbHeight_ = 1;
    Viewport viewport_;

    std::vector<Vertex> vertices_;
    std::vector<Command> commands_;
    std::vector<int> maskSet_, lastMaskSet_, stamped_;
    std::vector<glm::mat4> maskInverse_;
    std::vector<const TextureRegion*> maskRegion_;
    bool forceStencil_ = false;
    int stencilRef_ = 0;
    RenderStats stats_;
};

}  // namespace Engine
