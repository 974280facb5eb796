// SPDX-License-Identifier: MIT
#pragma once
#include <glm/glm.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Graphics.h"

namespace orv {

struct SpriteWant;
class PictureCache;

// What a picture is made or looked up for.
enum class PicturePurpose {
    Show,     // drawn by the frame being drawn: on the screen
    Keep,     // made for the screen about to be drawn: kept until that screen is drawn
    Prepare,  // made ahead for a screen that may come: only into free room, not on the screen
};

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
    // The same, for a painter that paints any band of rows [y0, y1) of the w x h picture
    // on its own (each pixel from its position only): a big one is painted side by side.
    using BandPainter = std::function<void(uint32_t* argb, int w, int h, int y0, int y1)>;
    static std::shared_ptr<Sprite> FromBandPainter(const std::string& key, float aspect, BandPainter paint);
    static std::shared_ptr<Sprite> FromTexture(TexturePtr tex, glm::vec2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);

    const std::string& name() const { return key_; }
    // The texture for drawing at about w x h pixels. Null when the picture cannot be loaded.
    // `mirrored` asks for it left and right swapped, which only a picture made aside
    // (RasterAside) has: the software renderer's own mirrored copy is slow.
    // `tint` (0xRRGGBB) multiplies a painted picture's colours (Tintable): a tinted copy
    // in software costs several times a plain one.
    TexturePtr TextureFor(Renderer& r, int w, int h, bool mirrored = false, uint32_t tint = kNoTint) const;
    TexturePtr TextureFor(Renderer& r, int w, int h, bool mirrored, uint32_t tint, PicturePurpose purpose) const;
    // Whether TextureFor(w, h, mirrored, tint) would be answered without drawing.
    bool Cached(int w, int h, bool mirrored = false, uint32_t tint = kNoTint) const;
    // Made at some size (the largest kept), for drawing it scaled while a size changes;
    // counts as on the screen. Null when none is kept.
    TexturePtr TextureAtAnySize(bool mirrored = false, uint32_t tint = kNoTint) const;
    bool CachedAtAnySize(bool mirrored = false, uint32_t tint = kNoTint) const;
    // The texture kept for w x h (or, with `anySize`, the largest kept at any size), looked
    // at without counting as drawn; null when none is.
    TexturePtr Peek(int w, int h, bool mirrored, uint32_t tint, bool anySize) const;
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
    // Bytes its description holds (an SVG text made by code), for the cache's budget.
    size_t SourceBytes() const { return key_.size() + svg_.size() + path_.size() + sizeof(Sprite); }
    // A hash of its SVG text, the key of its pictures on disk; 0 for a picture not drawn
    // from an SVG (painted, a PNG, a texture) or one whose file cannot be read.
    uint64_t ContentHash() const;

private:
    friend class PictureCache;
    RasterPtr Rasterize(const Renderer& r, int w, int h, uint32_t tint = kNoTint) const;
    // Rows [y0, y0 + rows) of its raster at w x h, from its SVG text; null when the SVG
    // cannot be cut so.
    RasterPtr RasterizeStrip(const Renderer& r, const std::string& source, int w, int h, int y0, int rows) const;
    std::string SvgSource() const;
    // Caches a texture made for w x h (a null one marks the picture as failed).
    TexturePtr Keep(TexturePtr t, int w, int h, bool mirrored, uint32_t tint, PicturePurpose purpose) const;
    bool IsPng() const;
    std::string key_;
    std::string path_;
    std::string svg_;
    Painter painter_;
    BandPainter bandPainter_;
    TexturePtr texture_;
    mutable float aspect_ = 0.0f;
    mutable std::optional<uint64_t> content_;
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
void PrepareSprites(Renderer& r, const std::vector<SpriteWant>& wanted, PicturePurpose purpose = PicturePurpose::Show);

// The one cache of pictures: one texture per picture and size, shared by every sprite of
// that picture, bounded by bytes (least recently used first; what is on the screen is
// never dropped), and the pictures made by code, memoised by key under the same budget.
// Which screen drew a picture is noted, so that at rest the pictures of screens the
// player cannot reach next are given back.
class PictureCache {
public:
    static PictureCache& Get();

    // A picture described by code (an SVG text, a painter) made once for `key`: the same
    // sprite while it is kept. Descriptions nothing else holds go first when their room
    // (a sixteenth of the budget) is full; one made again is drawn from the raster cache.
    SpritePtr Memo(const std::string& key, const std::function<SpritePtr()>& make);
    // An asset's text read once (nullopt when it cannot be read), under the same room.
    std::shared_ptr<const std::optional<std::string>> MemoText(const std::string& key,
                                                                const std::function<std::optional<std::string>()>& read);
    size_t MemoBytes() const { return memoBytes_; }

    // At rest: drops the pictures drawn by screens other than `keep` (the current screen
    // and those one step from it) and not on the screen now. Returns the bytes freed.
    size_t GiveBack(const std::set<std::string>& keep);
    // At rest: the pixels of every picture kept (and of the remembered ones) packed in
    // memory by the renderer, unpacked when next drawn. Returns the bytes given back.
    size_t PackAtRest(Renderer& r);
    // Bytes the kept pictures hold now (Bytes() counts them whole, for the budget).
    size_t HeldBytes() const;

    // See the functions below, which reach the one cache.
    void Clear();
    void SetBudget(size_t bytes);
    size_t Bytes() const { return bytes_; }
    uint64_t Made() const { return made_; }
    void BeginFrame(bool whole);
    void EndFrame();
    void BeginScreen();
    bool Has(const std::string& name, int w, int h, bool mirrored, uint32_t tint) const;
    bool Hold(const std::string& name, int w, int h, bool mirrored, uint32_t tint);
    TexturePtr Find(const std::string& name, int w, int h, bool mirrored, uint32_t tint, PicturePurpose purpose);
    // The largest kept of a picture at any size (touched as on the screen when `use`).
    TexturePtr FindAnySize(const std::string& name, bool mirrored, uint32_t tint, bool use);
    TexturePtr Peek(const std::string& name, int w, int h, bool mirrored, uint32_t tint) const;
    bool Failed(const std::string& name) const { return failed_.count(name) > 0; }
    void Put(const std::string& name, int w, int h, bool mirrored, uint32_t tint, TexturePtr t, PicturePurpose purpose);
    void MarkFailed(const std::string& name) { failed_.insert(name); }
    void QueueAhead(SpriteWant want);
    bool AheadPending() const { return !queue_.empty(); }
    bool PrepareAhead(Renderer& r, double budgetMs);
    void QueueForShow(SpriteWant want);
    bool PrepareForShow(Renderer& r, double budgetMs);
    void Prepare(Renderer& r, const std::vector<SpriteWant>& wanted, PicturePurpose purpose);
    // On one thread (the browser) a picture that would take more than a slice is made a
    // band of rows at a time over several slices, and kept (shown) only once whole.
    void SetSpreadOverSlices(bool on) { spread_ = on; }
    bool SpreadOverSlices() const { return spread_; }
    bool Partly(const std::string& name, int w, int h, uint32_t tint) const;
    SpritePtr Remembered(const std::string& key) const;
    void Remember(const std::string& key, SpritePtr sprite) { remembered_[key] = std::move(sprite); }
    size_t RememberedBytes() const;

private:
    PictureCache() = default;
    using Key = std::tuple<std::string, int, int>;
    struct Entry {
        TexturePtr tex;
        size_t bytes = 0;
        uint64_t stamp = 0;    // the frame that last drew it
        uint64_t whole = 0;    // the last whole frame that drew it
        bool forShow = false;  // made for the screen about to be drawn, not drawn yet
        int screen = -1;       // the screen that last drew it (ScreenId)
        std::list<Key>::iterator pos;
    };
    static Key KeyOf(const std::string& name, int w, int h, bool mirrored, uint32_t tint);
    int ScreenId();
    void Touch(Entry& e, PicturePurpose purpose);
    bool InUse(const Entry& e) const { return e.forShow || e.stamp == epoch_ || e.whole == wholeEpoch_; }
    static bool Drawn(const Entry& e) { return e.stamp != 0 || e.whole != 0; }
    void Drop(std::map<Key, Entry>::iterator e);
    void EvictOver(size_t budget, PicturePurpose purpose);
    void TrimMemo();
    // Milliseconds a megapixel takes one thread, as last seen for a picture.
    double MsPerMegapixel(const Sprite& s) const;
    void LearnSpeed(const Sprite& s, double ms, double pixels);
    void LearnTextureSpeed(double ms, double pixels);
    struct BatchCost;
    // A picture being made in bands: rows [0, done) of `out` are made.
    struct Partial {
        std::string source;
        RasterPtr out;
        int done = 0;
        double ms = 0, msPerRow = 0;
        bool upright = false, mirrored = false;
    };
    enum class Banded { No, Partly, Whole };
    Banded AdvanceBands(Renderer& r, const SpriteWant& want, double budgetMs, PicturePurpose purpose);
    // Bands of the first picture of `list` begun, or of the first that alone takes more
    // than `sliceMs`, within `leftMs`; a whole one leaves the list.
    Banded SpreadFirst(Renderer& r, std::vector<SpriteWant>& list, double sliceMs, double leftMs, PicturePurpose purpose);
    static bool DefaultSpread();

    std::map<Key, Entry> entries_;
    std::list<Key> lru_;  // front: least recently used
    std::set<std::string> failed_;
    size_t bytes_ = 0;
    size_t budget_ = 48u << 20;
    uint64_t epoch_ = 1;
    uint64_t made_ = 0;
    uint64_t wholeEpoch_ = 1;  // the last frame drawn whole
    std::deque<SpriteWant> queue_;
    std::vector<SpriteWant> forShow_;
    bool anyForShow_ = false;   // some entry is marked forShow
    bool showStalled_ = false;  // the last slice for the screen to show made nothing
    std::map<std::string, SpritePtr> remembered_;
    std::vector<std::string> screens_;  // ScreenId's names
    int screen_ = -1;                   // the last one asked for
    struct MemoEntry {
        SpritePtr sprite;
        std::shared_ptr<const std::optional<std::string>> text;
        size_t bytes = 0;
        std::list<std::string>::iterator pos;
    };
    std::map<std::string, MemoEntry> memo_;
    std::list<std::string> memoLru_;
    size_t memoBytes_ = 0;
    std::map<std::string, double> speeds_;
    double slowest_ = 80.0;
    double textureMsPerMegapixel_ = 2.0;
    std::map<Key, Partial> partials_;
    bool spread_ = DefaultSpread();
};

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
