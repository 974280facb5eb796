#pragma once
#include <glm/glm.hpp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Graphics.h"

namespace orv {

struct SpriteWant;

// A picture: an asset file (SVG, rasterised at the drawn size; PNG), SVG text made
// by code, or a texture made at run time (a rendered thumbnail).
class Sprite {
public:
    static std::shared_ptr<Sprite> FromAsset(const std::string& relativePath);
    static std::shared_ptr<Sprite> FromSvg(const std::string& key, const std::string& svgText);
    // Pixels painted by code at the drawn size (on any thread: the painter must only write
    // the pixels), for shapes an SVG rasteriser is slow at. `aspect` is width / height.
    using Painter = std::function<void(uint32_t* argb, int w, int h)>;
    static std::shared_ptr<Sprite> FromPainter(const std::string& key, float aspect, Painter paint);
    static std::shared_ptr<Sprite> FromTexture(TexturePtr tex, glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::string& name() const { return key_; }
    // The texture for drawing at about w x h pixels. Null when the picture cannot be loaded.
    // `mirrored` asks for it left and right swapped, which only a picture made aside
    // (RasterAside) has: the software renderer's own mirrored copy is slow.
    // `tint` (0xRRGGBB) multiplies a painted picture's colours (Tintable): a tinted copy
    // in software costs several times a plain one.
    TexturePtr TextureFor(Renderer& r, int w, int h, bool mirrored = false, uint32_t tint = kNoTint) const;
    // Whether TextureFor(w, h, mirrored, tint) would be answered without drawing.
    bool Cached(int w, int h, bool mirrored = false, uint32_t tint = kNoTint) const;
    // Cached, and then kept until the screen about to be drawn is (QueueSpriteForShow).
    bool HoldForShow(int w, int h, bool mirrored = false, uint32_t tint = kNoTint) const;
    static constexpr uint32_t kNoTint = 0xffffff;
    // Whether its colours can be made tinted (painted by code, cheap to paint again).
    bool Tintable() const { return static_cast<bool>(painter_); }
    // Natural aspect (width / height); 1 when unknown.
    float Aspect() const;
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    TexturePtr texture() const { return texture_; }

    // Whether its pixels can be made apart from the renderer (an SVG, a painted shape),
    // side by side with others.
    bool RasterAside() const;

private:
    friend void PrepareSprites(Renderer& r, const std::vector<SpriteWant>& wanted);
    RasterPtr Rasterize(const Renderer& r, int w, int h, uint32_t tint = kNoTint) const;
    // Rows [y0, y0 + rows) of its raster at w x h, from its SVG text; null when the SVG
    // cannot be cut so.
    RasterPtr RasterizeStrip(const Renderer& r, const std::string& source, int w, int h, int y0, int rows) const;
    std::string SvgSource() const;
    // Caches a texture made for w x h (a null one marks the picture as failed).
    TexturePtr Keep(TexturePtr t, int w, int h, bool mirrored, uint32_t tint) const;
    bool IsPng() const;
    std::string key_;
    std::string path_;
    std::string svg_;
    Painter painter_;
    TexturePtr texture_;
    mutable float aspect_ = 0.0f;
};
using SpritePtr = std::shared_ptr<Sprite>;

struct SpriteWant {
    SpritePtr sprite;
    int w = 0, h = 0;
    bool mirrored = false;
    uint32_t tint = Sprite::kNoTint;
};
// Caches every listed picture at its size. The SVGs among them are rasterised side by
// side on helper threads, so a screen that needs many new pictures at once waits for
// about the slowest of them rather than for all in turn.
void PrepareSprites(Renderer& r, const std::vector<SpriteWant>& wanted);

// Drops cached rasterisations (after a resize or between tests).
void ClearSpriteCache();
// The cache keeps at most this many bytes of pictures, except what is on the screen;
// the least recently used go first.
void SetSpriteCacheBudget(size_t bytes);
// The budget for a w x h screen: six screens' worth of pixels, up to 64 MB (four and a
// half screens at 1440 x 2560). What the app's seven screens draw comes to about five
// (a full-window background shared by all, a hard Pellow level and its mirrored pictures
// one and a half), so below that a screen seen before is not drawn again.
size_t SpriteCacheBudgetFor(int w, int h);
size_t SpriteCacheBytes();
// Bytes of the run-time pictures kept by key (RememberSprite).
size_t RememberedSpriteBytes();
// Pictures made so far in the run (each picture at each size once): what a frame had to
// make, for benchmarks and tests.
uint64_t SpritesMade();
// A frame is about to be drawn: what it uses counts as in use, and when it is drawn
// whole (not only a changed region), so does all it uses until the next whole one.
void BeginSpriteFrame(bool whole = true);
// The frame is drawn: pictures made for it before are now kept as anything it drew.
void EndSpriteFrame();

// Pictures a scene about to be shown will want, prepared ahead a few at a time in
// otherwise idle frames (only into the cache's free room).
void QueueSpritePreparation(const SpritePtr& s, int w, int h, bool mirrored = false, uint32_t tint = Sprite::kNoTint);
bool SpritePreparationPending();
// Prepares queued pictures until `budgetMs` is spent (at least one when any waits).
// True while more wait.
bool PrepareQueuedSprites(Renderer& r, double budgetMs);

// Pictures the screen just loaded will draw first, made before that frame within a time
// budget per frame (the loop shows the previous screen meanwhile). Unlike preparing
// ahead, these count as on the screen: they push out whatever else they need room from.
void QueueSpriteForShow(const SpritePtr& s, int w, int h, bool mirrored = false, uint32_t tint = Sprite::kNoTint);
// Makes queued pictures side by side until `budgetMs` is spent (at least one batch when
// any waits and the budget is a slice of 6 ms or more). True while more wait.
bool PrepareSpritesForShow(Renderer& r, double budgetMs);
// A new screen begins: what the last one drew is no longer on the screen.
void BeginSpriteScreen();

// Pictures made at run time (rendered thumbnails), kept by a key of their content for
// as long as the renderer lives; null when none was kept under the key.
SpritePtr RememberedSprite(const std::string& key);
void RememberSprite(const std::string& key, SpritePtr sprite);

// Width / height of an SVG text's view box; 1 when it has none.
float SvgViewBoxAspect(const std::string& svgText);

}  // namespace orv
