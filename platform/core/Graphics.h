// SPDX-License-Identifier: MIT
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orv {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    static Color RGB(uint32_t hex, float a = 1.0f) {
        return {((hex >> 16) & 255) / 255.0f, ((hex >> 8) & 255) / 255.0f, (hex & 255) / 255.0f, a};
    }
    Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

struct PixelRect { int x = 0, y = 0, w = 0, h = 0; };

// A part of a picture drawn on its own: an opaque one is copied, a mixed one blended;
// what is wholly transparent is in no part.
struct PicturePart {
    PixelRect rect;
    bool opaque = false;
};

// A texture owned by the back end; freed when the last reference goes.
class Texture {
public:
    virtual ~Texture() = default;
    int width = 0;
    int height = 0;
    // Known from its pixels when it was made: every pixel opaque (drawn without
    // blending), or none visible (nothing to draw).
    bool opaque = false;
    bool blank = false;
    // The part with visible pixels (w == 0: all of it): only that part needs drawing.
    PixelRect visible;
    // When not empty, drawing these instead of the visible part skips the transparent
    // inside of the picture and copies its opaque regions without blending.
    std::vector<PicturePart> parts;
    // Bytes its pixels hold now (less while they are packed at rest).
    virtual size_t HeldBytes() const { return static_cast<size_t>(width) * height * 4; }
};
using TexturePtr = std::shared_ptr<Texture>;

// A picture drawn into memory, on any thread; the renderer makes it a texture on its
// own. Unpremultiplied 0xAARRGGBB, rows from the top.
// What a picture's pixels say of how it may be drawn: every pixel opaque (copied, not
// blended), none visible (not drawn), the box of the visible ones, and its parts.
struct PixelsMeasure {
    bool opaque = false;
    bool blank = false;
    PixelRect visible;               // the box of the pixels that are not fully transparent
    std::vector<PicturePart> parts;  // see Texture::parts
    // Of w x h pixels in rows of w (unpremultiplied 0xAARRGGBB).
    static PixelsMeasure Of(const uint32_t* px, int width, int height) {
        PixelsMeasure m;
        m.MeasureBox(px, width, height);
        m.FindParts(px, width, height);
        return m;
    }
    void MeasureBox(const uint32_t* px, int width, int height) {
        uint32_t all = 0xffffffffu, any = 0;
        int x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = px + static_cast<size_t>(y) * width;
            uint32_t rowAny = 0;
            int first = -1, last = -1;
            for (int x = 0; x < width; ++x) {
                all &= row[x];
                if (row[x] >> 24) {
                    if (first < 0) first = x;
                    last = x;
                }
                rowAny |= row[x];
            }
            any |= rowAny;
            if (first < 0) continue;
            x0 = first < x0 ? first : x0;
            x1 = last > x1 ? last : x1;
            y0 = y < y0 ? y : y0;
            y1 = y;
        }
        opaque = width > 0 && height > 0 && (all >> 24) == 0xff;
        blank = (any >> 24) == 0;
        visible = blank ? PixelRect{0, 0, 0, 0} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // Blocks of kPartTile pixels a side, each wholly transparent, wholly opaque or mixed,
    // joined into rectangles of one kind. Kept only where that saves much of the
    // blending and takes few draws.
    static constexpr int kPartTile = 32;
    void FindParts(const uint32_t* px, int width, int height) {
        parts.clear();
        if (opaque || blank || width < 2 * kPartTile || height < 2 * kPartTile) return;
        const int tx = (width + kPartTile - 1) / kPartTile, ty = (height + kPartTile - 1) / kPartTile;
        std::vector<uint8_t> kind(static_cast<size_t>(tx) * ty);  // 0 clear, 1 opaque, 2 mixed
        for (int by = 0; by < ty; ++by)
            for (int bx = 0; bx < tx; ++bx) {
                uint32_t all = 0xff, any = 0;
                const int x0 = bx * kPartTile, x1 = std::min(width, x0 + kPartTile);
                const int y0 = by * kPartTile, y1 = std::min(height, y0 + kPartTile);
                for (int y = y0; y < y1 && (all == 0xff || any == 0); ++y) {
                    const uint32_t* row = px + static_cast<size_t>(y) * width;
                    for (int x = x0; x < x1; ++x) {
                        const uint32_t a = row[x] >> 24;
                        all &= a;
                        any |= a;
                    }
                }
                kind[static_cast<size_t>(by) * tx + bx] = any == 0 ? 0 : all == 0xff ? 1 : 2;
            }
        // Runs of one kind along each row of blocks, joined with the same run below.
        struct Open { int x0, x1, kind; size_t part; };
        std::vector<Open> above, here;
        size_t saved = 0, mixed = 0;
        for (int by = 0; by < ty; ++by) {
            here.clear();
            for (int bx = 0; bx < tx;) {
                const int k = kind[static_cast<size_t>(by) * tx + bx];
                int end = bx + 1;
                while (end < tx && kind[static_cast<size_t>(by) * tx + end] == k) ++end;
                const int px0 = bx * kPartTile, px1 = std::min(width, end * kPartTile);
                const int py0 = by * kPartTile, py1 = std::min(height, py0 + kPartTile);
                const size_t area = static_cast<size_t>(px1 - px0) * (py1 - py0);
                (k == 2 ? mixed : saved) += area;
                if (k != 0) {
                    size_t part = parts.size();
                    bool joined = false;
                    for (const Open& o : above)
                        if (o.x0 == bx && o.x1 == end && o.kind == k) {
                            part = o.part;
                            parts[part].rect.h = py1 - parts[part].rect.y;
                            joined = true;
                            break;
                        }
                    if (!joined) parts.push_back({PixelRect{px0, py0, px1 - px0, py1 - py0}, k == 1});
                    here.push_back({bx, end, k, part});
                }
                bx = end;
            }
            std::swap(above, here);
        }
        // Worth it when a third of the picture needs no blending, in a few draws.
        if (parts.size() > 24 || saved * 2 < mixed) parts.clear();
    }
};

struct Raster {
    Raster(int w, int h) : width(w), height(h), argb(static_cast<size_t>(w) * h, 0u) {}
    int width;
    int height;
    std::vector<uint32_t> argb;
    bool opaque = false;
    bool blank = false;
    PixelRect visible;  // the box of the pixels that are not fully transparent
    std::vector<PicturePart> parts;  // see Texture::parts
    // Sets opaque, blank, visible and parts from the pixels.
    void Measure() {
        PixelsMeasure m = PixelsMeasure::Of(argb.data(), width, height);
        opaque = m.opaque;
        blank = m.blank;
        visible = m.visible;
        parts = std::move(m.parts);
    }
    // Colours multiplied by 0xRRGGBB, as a tinted draw would.
    void Tint(uint32_t rgb) { TintPixels(argb.data(), argb.size(), rgb); }
    static void TintPixels(uint32_t* px, size_t count, uint32_t rgb) {
        const uint32_t mr = (rgb >> 16) & 255, mg = (rgb >> 8) & 255, mb = rgb & 255;
        for (uint32_t* end = px + count; px != end; ++px) {
            const uint32_t p = *px;
            uint32_t r = ((p >> 16) & 255) * mr / 255, g = ((p >> 8) & 255) * mg / 255, b = (p & 255) * mb / 255;
            *px = (p & 0xff000000u) | r << 16 | g << 8 | b;
        }
    }
    // Left and right swapped (a picture seen from behind).
    void MirrorX() {
        for (int y = 0; y < height; ++y) {
            uint32_t* row = argb.data() + static_cast<size_t>(y) * width;
            for (int a = 0, b = width - 1; a < b; ++a, --b) std::swap(row[a], row[b]);
        }
        if (visible.w > 0) visible.x = width - visible.x - visible.w;
        for (PicturePart& p : parts) p.rect.x = width - p.rect.x - p.rect.w;
    }
};
using RasterPtr = std::unique_ptr<Raster>;

struct Vertex {
    glm::vec2 position;  // output pixels, origin top left
    Color color;
    glm::vec2 uv;
};

// The canvas: 720 units wide, 1280 high on a 9:16 screen and taller on a taller one, up
// to 9:21 (1680), so a phone's screen is filled; a wider screen shows the 9:16 column.
struct CanvasShape {
    static constexpr float kWidth = 720.0f, kMinHeight = 1280.0f, kMaxHeight = 1680.0f;
    // The canvas height for an output of w x h pixels (whole units, so a window a pixel
    // off keeps its layout).
    static float HeightFor(int w, int h) {
        if (w <= 0 || h <= 0) return kMinHeight;
        float t = std::round(kWidth * static_cast<float>(h) / static_cast<float>(w));
        return t < kMinHeight ? kMinHeight : t > kMaxHeight ? kMaxHeight : t;
    }
    // The screen's: what the layout of every canvas uses.
    static float Height() { return Current(); }
    static void SetScreen(int w, int h) { Current() = HeightFor(w, h); }
    // Extra height beyond the 9:16 canvas.
    static float Extra() { return Current() - kMinHeight; }
private:
    static float& Current() { static float h = kMinHeight; return h; }
};

// The canvas (720 units wide, its height as CanvasShape says for this output, y up)
// fitted into an output of w x h pixels, centred; what it leaves at the sides (a wide
// output) or at the top and bottom (taller than 9:21) is the app's background.
struct ScreenMapping {
    float scale = 1.0f, ox = 0.0f, oy = 0.0f, height = CanvasShape::kMinHeight;
    static ScreenMapping For(int w, int h) {
        ScreenMapping m;
        m.height = CanvasShape::HeightFor(w, h);
        float sx = w / CanvasShape::kWidth, sy = h / m.height;
        m.scale = sx < sy ? sx : sy;
        // A window a hair off the canvas's shape is covered whole: the larger scale crops
        // under a pixel at each side, where a stripe of the clear colour would show.
        const float larger = sx < sy ? sy : sx;
        if (CanvasShape::kWidth * larger < w + 2.0f && m.height * larger < h + 2.0f) m.scale = larger;
        if (m.scale <= 0) m.scale = 1.0f;
        // With bars beside (or above) the column, its edges fall on whole pixels: a pixel
        // half covered would show as a light seam beside the title bar. The scale grows by
        // under a pixel's worth, cropping under a pixel across the other way.
        if (CanvasShape::kWidth * m.scale < w - 0.5f) {
            m.scale = std::ceil(CanvasShape::kWidth * m.scale - 1e-3f) / CanvasShape::kWidth;
            m.ox = std::round((w - CanvasShape::kWidth * m.scale) * 0.5f);
        } else {
            m.ox = (w - CanvasShape::kWidth * m.scale) * 0.5f;
        }
        if (m.height * m.scale < h - 0.5f) {
            m.scale = std::ceil(m.height * m.scale - 1e-3f) / m.height;
            m.ox = (w - CanvasShape::kWidth * m.scale) * 0.5f;
            m.oy = std::round((h - m.height * m.scale) * 0.5f);
        } else {
            m.oy = (h - m.height * m.scale) * 0.5f;
        }
        return m;
    }
    glm::vec2 ToPixels(glm::vec2 c) const { return {ox + c.x * scale, oy + (height - c.y) * scale}; }
    glm::vec2 ToCanvas(glm::vec2 p) const { return {(p.x - ox) / scale, height - (p.y - oy) / scale}; }
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextRequest {
    std::string text;     // UTF-8, "\n" breaks lines
    int pixelSize = 24;
    int wrapWidth = 0;    // pixels; 0: no wrapping
    TextAlignH align = TextAlignH::Left;
    bool bold = false;
    uint32_t rgb = 0xffffff;  // drawn in this colour (a tint of white costs more in software)
};

// The drawing interface the engine draws through; one implementation per back end.
class Renderer {
public:
    virtual ~Renderer() = default;
    // Size of the current target in pixels.
    virtual int OutputWidth() const = 0;
    virtual int OutputHeight() const = 0;
    // The screen's size in pixels, whatever target is current.
    virtual glm::ivec2 ScreenSize() const { return {OutputWidth(), OutputHeight()}; }
    virtual void Clear(const Color& c) = 0;
    // Triangles in target pixels; tex may be null (plain colour).
    virtual void DrawTriangles(const Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) = 0;
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
    // Render targets (null: the screen).
    virtual TexturePtr CreateTarget(int w, int h) = 0;
    virtual void SetTarget(const TexturePtr& target) = 0;
    // RGBA8 pixels of the current target, rows from the top.
    virtual std::vector<uint8_t> ReadPixels() = 0;
    // A copy of the current target made where it lies (a GPU copies without a read-back,
    // which would stall it); null where the pixels must be read back instead.
    virtual TexturePtr CopyOfTarget() { return nullptr; }
    virtual TexturePtr CreateTexture(int w, int h, const std::vector<uint8_t>& rgba) = 0;
    // A texture the renderer keeps for a picture drawn anew every frame: w x h, made again
    // only when the size or kind changes, so a frame that writes it allocates nothing. Lock
    // gives the memory of `part` to write straight into (4 bytes a pixel, rows `pitch`
    // bytes apart, the rest of the texture as it was); every pixel of the part must be
    // written, and solid where `opaque` (then it is copied, not blended). Unlock ends it and
    // gives the texture, valid until the next lock. A null lock: the renderer keeps none,
    // or the part lies outside (then make a texture with CreateTexture).
    struct FramePixels {
        uint8_t* data = nullptr;
        int pitch = 0;
        bool bgra = false;  // the bytes of a pixel are blue, green, red, alpha (else red first)
    };
    virtual FramePixels LockFrameTexture(int w, int h, const PixelRect& part, bool opaque) { return {}; }
    virtual const Texture* UnlockFrameTexture() { return nullptr; }
    virtual void ReleaseFrameTexture() {}
    // Triangles drawn by the GPU with a per-pixel depth test into the screen, inside `clip`:
    // three corners each, the first `opaqueCount` corners opaque, the rest blended in the
    // order given where nothing opaque lies in front. False (and nothing drawn) where the
    // renderer cannot: software, a render target, no depth buffer.
    struct DepthVertex {
        float x, y;     // target pixels
        float depth;    // 0 nearest to 1 farthest, linear in screen space
        uint8_t rgba[4];
    };
    virtual bool DrawDepthTested(const PixelRect& clip, const DepthVertex* v, int count, int opaqueCount) {
        return false;
    }
    virtual bool CanDrawDepthTested() const { return false; }
    // Pictures: SVG rasterised at the given size (0: natural size), PNG at its own size. Null on failure.
    virtual TexturePtr LoadImage(const std::string& path, int w, int h) = 0;
    virtual TexturePtr LoadSvgText(const std::string& svg, int w, int h) = 0;
    // The same two steps apart: an SVG (a file, or text) rasterised into memory, which
    // touches nothing of the renderer and may run on any thread, then its texture, made
    // on the renderer's thread. Null on failure, and from a renderer that cannot.
    virtual RasterPtr RasterizeSvgFile(const std::string& path, int w, int h) const { return nullptr; }
    virtual RasterPtr RasterizeSvgText(const std::string& svg, int w, int h) const { return nullptr; }
    virtual TexturePtr TextureFromRaster(RasterPtr raster) { return nullptr; }
    virtual bool RastersAside() const { return false; }
    // A texture written in place, where the renderer can give its memory out (software
    // drawing): no picture-sized copy. `pixels` are its w x h unpremultiplied 0xAARRGGBB
    // in rows of w, written on any thread until FinishWritten; it is not drawn before.
    // Empty where the renderer cannot.
    struct TextureInPlace {
        TexturePtr texture;
        uint32_t* pixels = nullptr;
    };
    virtual TextureInPlace TextureToWrite(int w, int h) { return {}; }
    // Its pixels written, as measured: ready to draw (on the renderer's thread).
    virtual void FinishWritten(TextureInPlace& t, PixelsMeasure measure) {}
    // A text block in req.rgb.
    virtual TexturePtr RenderText(const TextRequest& req) = 0;
    // Measure a text block in pixels (width, height) without keeping a texture.
    virtual glm::ivec2 MeasureText(const TextRequest& req) = 0;
    virtual bool SavePng(const std::string& path) = 0;
    virtual void Present() = 0;
    // Whether the screen keeps its pixels between frames, so a frame may draw only a
    // region (software drawing, a browser canvas that preserves its drawing buffer; a
    // native GPU's back buffers do not keep theirs).
    virtual bool SupportsPartialRedraw() const { return false; }
    // Limits the screen's drawing, clears and the next Present to a region (nullopt: all).
    virtual void SetFrameClip(const std::optional<PixelRect>&) {}
    virtual std::optional<PixelRect> FrameClip() const { return std::nullopt; }
    // At rest: the pixels of these pictures packed in memory, their textures freed until
    // they are drawn again (then unpacked, far faster than drawing them anew); the
    // renderer's own text pictures too. Returns the bytes given back; 0 where textures
    // cannot be read back cheaply (a GPU's).
    virtual size_t PackAtRest(const std::vector<TexturePtr>& pictures) { return 0; }
    // While the window's size changes: pictures drawn scaled may take the nearest pixel
    // (several times cheaper in software) until the sharp redraw once the size rests.
    virtual void SetQuickScaling(bool quick) {}
};

}  // namespace orv
