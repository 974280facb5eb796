#pragma once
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
};
using TexturePtr = std::shared_ptr<Texture>;

// A picture drawn into memory, on any thread; the renderer makes it a texture on its
// own. Unpremultiplied 0xAARRGGBB, rows from the top.
struct Raster {
    Raster(int w, int h) : width(w), height(h), argb(static_cast<size_t>(w) * h, 0u) {}
    int width;
    int height;
    std::vector<uint32_t> argb;
    bool opaque = false;
    bool blank = false;
    PixelRect visible;  // the box of the pixels that are not fully transparent
    // Sets opaque, blank and visible from the pixels.
    void Measure() {
        uint32_t all = 0xffffffffu, any = 0;
        int x0 = width, y0 = height, x1 = -1, y1 = -1;
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = argb.data() + static_cast<size_t>(y) * width;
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
        opaque = !argb.empty() && (all >> 24) == 0xff;
        blank = (any >> 24) == 0;
        visible = blank ? PixelRect{0, 0, 0, 0} : PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    // Colours multiplied by 0xRRGGBB, as a tinted draw would.
    void Tint(uint32_t rgb) {
        const uint32_t mr = (rgb >> 16) & 255, mg = (rgb >> 8) & 255, mb = rgb & 255;
        for (uint32_t& p : argb) {
            uint32_t r = ((p >> 16) & 255) * mr / 255, g = ((p >> 8) & 255) * mg / 255, b = (p & 255) * mb / 255;
            p = (p & 0xff000000u) | r << 16 | g << 8 | b;
        }
    }
    // Left and right swapped (a picture seen from behind).
    void MirrorX() {
        for (int y = 0; y < height; ++y) {
            uint32_t* row = argb.data() + static_cast<size_t>(y) * width;
            for (int a = 0, b = width - 1; a < b; ++a, --b) std::swap(row[a], row[b]);
        }
        if (visible.w > 0) visible.x = width - visible.x - visible.w;
    }
};
using RasterPtr = std::unique_ptr<Raster>;

struct Vertex {
    glm::vec2 position;  // output pixels, origin top left
    Color color;
    glm::vec2 uv;
};

// The reference screen (720 x 1280 units, y up) fitted into an output of w x h pixels,
// letterboxed and centred.
struct ScreenMapping {
    float scale = 1.0f, ox = 0.0f, oy = 0.0f;
    static ScreenMapping For(int w, int h) {
        ScreenMapping m;
        float sx = w / 720.0f, sy = h / 1280.0f;
        m.scale = sx < sy ? sx : sy;
        // A window a hair off the canvas's shape (518 x 921) is covered whole: the larger
        // scale crops under a pixel at each side, where bars would leave a stripe of the
        // clear colour.
        const float larger = sx < sy ? sy : sx;
        if (720.0f * larger < w + 2.0f && 1280.0f * larger < h + 2.0f) m.scale = larger;
        if (m.scale <= 0) m.scale = 1.0f;
        m.ox = (w - 720.0f * m.scale) * 0.5f;
        m.oy = (h - 1280.0f * m.scale) * 0.5f;
        return m;
    }
    glm::vec2 ToPixels(glm::vec2 c) const { return {ox + c.x * scale, oy + (1280.0f - c.y) * scale}; }
    glm::vec2 ToCanvas(glm::vec2 p) const { return {(p.x - ox) / scale, 1280.0f - (p.y - oy) / scale}; }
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
    virtual void Clear(const Color& c) = 0;
    // Triangles in target pixels; tex may be null (plain colour).
    virtual void DrawTriangles(const Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) = 0;
    virtual void SetClip(const std::optional<PixelRect>& clip) = 0;
    // Render targets (null: the screen).
    virtual TexturePtr CreateTarget(int w, int h) = 0;
    virtual void SetTarget(const TexturePtr& target) = 0;
    // RGBA8 pixels of the current target, rows from the top.
    virtual std::vector<uint8_t> ReadPixels() = 0;
    virtual TexturePtr CreateTexture(int w, int h, const std::vector<uint8_t>& rgba) = 0;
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
    // A text block in req.rgb.
    virtual TexturePtr RenderText(const TextRequest& req) = 0;
    // Measure a text block in pixels (width, height) without keeping a texture.
    virtual glm::ivec2 MeasureText(const TextRequest& req) = 0;
    virtual bool SavePng(const std::string& path) = 0;
    virtual void Present() = 0;
    // Whether the screen keeps its pixels between frames, so a frame may draw only a
    // region (software drawing; a GPU's back buffers do not keep theirs).
    virtual bool SupportsPartialRedraw() const { return false; }
    // Limits the screen's drawing, clears and the next Present to a region (nullopt: all).
    virtual void SetFrameClip(const std::optional<PixelRect>&) {}
    virtual std::optional<PixelRect> FrameClip() const { return std::nullopt; }
};

}  // namespace orv
