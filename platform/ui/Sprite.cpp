#include "platform/ui/Sprite.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <cstdio>
#include <iomanip>
#include <locale>
#include <sstream>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Workers.h"

namespace orv {
namespace {

using Key = std::tuple<std::string, int, int>;

// One texture per picture and size, shared by every sprite of that picture. Bounded
// by bytes, least recently used first; what is on the screen is never dropped.
struct Cache {
    struct Entry {
        TexturePtr tex;
        size_t bytes = 0;
        uint64_t stamp = 0;  // the frame that last drew it
        uint64_t whole = 0;  // the last whole frame that drew it
        bool forShow = false;  // made for the screen about to be drawn, not drawn yet
        std::list<Key>::iterator pos;
    };
    std::map<Key, Entry> entries;
    std::list<Key> lru;  // front: least recently used
    std::set<std::string> failed;
    size_t bytes = 0;
    size_t budget = 48u << 20;
    uint64_t epoch = 1;
    uint64_t made = 0;
    uint64_t wholeEpoch = 1;  // the last frame drawn whole
    std::deque<SpriteWant> queue;
    std::vector<SpriteWant> forShow;
    bool anyForShow = false;  // some entry is marked forShow
    bool showStalled = false;  // the last slice for the screen to show made nothing
    std::map<std::string, SpritePtr> remembered;
};
Cache& C() { static Cache c; return c; }
// Set while pictures are prepared ahead: those are not on the screen.
bool g_preparing = false;
// Set while pictures are made for the screen about to be drawn: kept until it is.
bool g_forShow = false;

size_t BytesOf(const TexturePtr& t) { return t ? static_cast<size_t>(t->width) * t->height * 4 : 0; }

void Touch(Cache& c, Cache::Entry& e) {
    // Preparing ahead does not put a picture on the screen.
    if (!g_preparing) {
        e.stamp = c.epoch;
        if (c.epoch == c.wholeEpoch) e.whole = c.epoch;
        e.forShow = g_forShow;
        c.anyForShow = c.anyForShow || g_forShow;
    }
    c.lru.splice(c.lru.end(), c.lru, e.pos);
}

// On the screen: drawn by the frame being drawn, or by the last whole one (a partial
// frame leaves the rest of the screen as that one drew it).
bool InUse(const Cache& c, const Cache::Entry& e) { return e.forShow || e.stamp == c.epoch || e.whole == c.wholeEpoch; }

bool Drawn(const Cache::Entry& e) { return e.stamp != 0 || e.whole != 0; }

void EvictOver(Cache& c, size_t budget) {
    // Pictures prepared for a screen that then did not draw them (a panel it hid, a
    // screen not chosen) go before those drawn. While preparing ahead, only pictures
    // drawn before go: the next screens' pictures do not push out each other.
    for (int pass = g_preparing ? 1 : 0; pass < 2; ++pass)
        for (auto it = c.lru.begin(); c.bytes > budget && it != c.lru.end();) {
            auto e = c.entries.find(*it);
            bool drawn = Drawn(e->second);
            if (InUse(c, e->second) || (pass == 0 && drawn) || (g_preparing && !drawn)) { ++it; continue; }
            c.bytes -= e->second.bytes;
            c.entries.erase(e);
            it = c.lru.erase(it);
        }
}

void Insert(Cache& c, const Key& k, TexturePtr t) {
    Cache::Entry e;
    e.tex = std::move(t);
    e.bytes = BytesOf(e.tex);
    e.stamp = g_preparing ? 0 : c.epoch;
    e.whole = !g_preparing && c.epoch == c.wholeEpoch ? c.epoch : 0;
    e.forShow = g_forShow;
    c.anyForShow = c.anyForShow || g_forShow;
    e.pos = c.lru.insert(c.lru.end(), k);
    c.bytes += e.bytes;
    c.entries[k] = std::move(e);
    EvictOver(c, c.budget);
}

// The number after `name="` in the root element's attributes, as text; "" when absent.
std::string RootAttribute(const std::string& svg, const std::string& name) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return "";
    size_t close = svg.find('>', open);
    std::string tag = svg.substr(open, close == std::string::npos ? std::string::npos : close - open);
    for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        // A whole attribute name, not the tail of another one.
        if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
        size_t eq = tag.find_first_not_of(" \t\r\n", at + name.size());
        if (eq == std::string::npos || tag[eq] != '=') continue;
        size_t q = tag.find_first_not_of(" \t\r\n", eq + 1);
        if (q == std::string::npos || (tag[q] != '"' && tag[q] != '\'')) continue;
        size_t end = tag.find(tag[q], q + 1);
        if (end == std::string::npos) return "";
        return tag.substr(q + 1, end - q - 1);
    }
    return "";
}

float SvgAspect(const std::string& text) {
    std::string box = RootAttribute(text, "viewBox");
    for (char& ch : box)
        if (ch == ',') ch = ' ';
    const char* p = box.c_str();
    char* end = nullptr;
    float v[4];
    for (float& f : v) {
        f = std::strtof(p, &end);
        if (end == p) return 1.0f;
        p = end;
    }
    return v[2] > 0 && v[3] > 0 ? v[2] / v[3] : 1.0f;
}

// A number and nothing else (no unit, no percent); nullopt otherwise.
std::optional<float> PlainNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(text.c_str(), &end);
    while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    if (!end || *end != '\0' || !(v > 0)) return std::nullopt;
    return v;
}

// The same picture cut to rows [y0, y0 + rows) of its raster at w x h, as an SVG of
// its own: the root declared at w x rows over that strip of its view box. Only for a
// root whose raster at w x h is exactly w x h (its own proportions, or stretched), so
// that the strips put together are the whole picture. Empty when it cannot be cut.
std::string SvgBand(const std::string& svg, int w, int h, int y0, int rows) {
    size_t open = svg.find("<svg");
    if (open == std::string::npos) return "";
    size_t close = svg.find('>', open);
    if (close == std::string::npos) return "";
    float vx = 0, vy = 0, vw = 0, vh = 0;
    std::string box = RootAttribute(svg, "viewBox");
    std::optional<float> W = PlainNumber(RootAttribute(svg, "width")), H = PlainNumber(RootAttribute(svg, "height"));
    if (!box.empty()) {
        for (char& ch : box)
            if (ch == ',') ch = ' ';
        if (std::sscanf(box.c_str(), "%f %f %f %f", &vx, &vy, &vw, &vh) != 4 || !(vw > 0) || !(vh > 0)) return "";
    }
    if (!W || !H) {
        if (box.empty() || !RootAttribute(svg, "width").empty() || !RootAttribute(svg, "height").empty()) return "";
        W = vw;
        H = vh;
    }
    if (box.empty()) vw = *W, vh = *H;
    // The rasteriser's own size for w x h: one scale, the smaller, rounded up.
    const float scale = std::min(w / *W, h / *H);
    if (static_cast<int>(std::ceil(*W * scale)) != w || static_cast<int>(std::ceil(*H * scale)) != h) return "";
    const std::string par = RootAttribute(svg, "preserveAspectRatio");
    if (par.find("none") == std::string::npos && std::abs(vw / vh - *W / *H) > 1e-4f * (vw / vh)) return "";
    // The root tag without the four attributes, then declared anew.
    std::string tag = svg.substr(open + 4, close - open - 4);
    bool selfClosing = !tag.empty() && tag.back() == '/';
    if (selfClosing) return "";
    for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
        for (size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
            if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
            size_t eq = tag.find_first_not_of(" \t\r\n", at + std::strlen(name));
            if (eq == std::string::npos || tag[eq] != '=') continue;
            size_t q = tag.find_first_not_of(" \t\r\n", eq + 1);
            if (q == std::string::npos || (tag[q] != '"' && tag[q] != '\'')) continue;
            size_t end = tag.find(tag[q], q + 1);
            if (end == std::string::npos) return "";
            tag.erase(at, end + 1 - at);
            break;
        }
    }
    // In the root's own units, so that the rasteriser takes the same scale as for the whole.
    std::ostringstream head;
    head.imbue(std::locale::classic());
    head << std::setprecision(9) << " width=\"" << *W << "\" height=\"" << *H * rows / h << "\" viewBox=\"" << vx << ' '
         << vy + vh * y0 / h << ' ' << vw << ' ' << vh * rows / h << "\" preserveAspectRatio=\"none\"";
    return svg.substr(0, open + 4) + head.str() + tag + svg.substr(close);
}

}  // namespace

float SvgViewBoxAspect(const std::string& svgText) { return SvgAspect(svgText); }

void ClearSpriteCache() {
    auto& c = C();
    c.entries.clear();
    c.lru.clear();
    c.failed.clear();
    c.queue.clear();
    c.forShow.clear();
    c.remembered.clear();
    c.bytes = 0;
}

SpritePtr RememberedSprite(const std::string& key) {
    auto it = C().remembered.find(key);
    return it != C().remembered.end() ? it->second : nullptr;
}

void RememberSprite(const std::string& key, SpritePtr sprite) { C().remembered[key] = std::move(sprite); }

void SetSpriteCacheBudget(size_t bytes) {
    // Set again by every frame: only a new budget is applied here (a cache over its budget
    // with everything on the screen would otherwise be walked every frame); the rest
    // goes as new pictures come in.
    if (bytes == C().budget) return;
    C().budget = bytes;
    EvictOver(C(), bytes);
}

size_t SpriteCacheBudgetFor(int w, int h) {
    const size_t screen = size_t{4} * std::max(w, 0) * std::max(h, 0);
    return std::clamp<size_t>(6 * screen, 4u << 20, std::max<size_t>(64u << 20, 4 * screen));
}

size_t SpriteCacheBytes() { return C().bytes; }

size_t RememberedSpriteBytes() {
    size_t n = 0;
    for (auto& [k, s] : C().remembered) n += s ? BytesOf(s->texture()) : 0;
    return n;
}

uint64_t SpritesMade() { return C().made; }

void BeginSpriteFrame(bool whole) {
    auto& c = C();
    ++c.epoch;
    if (whole) c.wholeEpoch = c.epoch;
}

void EndSpriteFrame() {
    // What was made for this frame and is on it now counts by the frame; what it did not
    // draw after all (hidden meanwhile) may go like any other. (A new screen also lets go.)
    auto& c = C();
    if (!c.anyForShow) return;
    c.anyForShow = false;
    for (auto& [k, e] : c.entries) e.forShow = false;
}

void QueueSpritePreparation(const SpritePtr& s, int w, int h, bool mirrored, uint32_t tint) {
    if (s && !s->texture()) C().queue.push_back({s, w, h, mirrored, tint});
}

bool SpritePreparationPending() { return !C().queue.empty(); }

namespace {

// How many strips a big SVG is cut into, so its rasterisation is shared by the helpers.
int StripsFor(int w, int h) {
    const int threads = static_cast<int>(WorkerThreads());
    if (threads < 2 || static_cast<long>(w) * h < 150000 || h < 64) return 1;
    // More strips than helpers: whoever is free takes the next, beside the smaller pictures.
    return std::min(threads * 2, static_cast<int>(static_cast<long>(w) * h / 50000));
}

// Milliseconds a megapixel of a picture takes one thread, as last seen for it (pictures
// differ tenfold: a flat panel against a detailed scene), so that work that would not
// end within a frame's budget waits for the next frame. A picture not made yet is
// expected to be as slow as the slowest seen so far.
std::map<std::string, double>& Speeds() { static std::map<std::string, double> m; return m; }
double g_slowest = 80.0;
double MsPerMegapixel(const Sprite& s) {
    auto it = Speeds().find(s.name());
    return it != Speeds().end() ? it->second : g_slowest;
}
void LearnSpeed(const Sprite& s, double ms, double pixels) {
    if (pixels < 20000) return;  // too small to tell
    const double rate = ms / (pixels * 1e-6);
    auto [it, fresh] = Speeds().emplace(s.name(), rate);
    if (!fresh) it->second = 0.5 * it->second + 0.5 * rate;
    g_slowest = std::max(g_slowest * 0.98, rate);  // forgets a one-off stall slowly
}

// Milliseconds a megapixel of new texture takes (on the calling thread, one after another).
double g_textureMsPerMegapixel = 2.0;
void LearnTextureSpeed(double ms, double pixels) {
    if (pixels >= 100000) g_textureMsPerMegapixel = 0.7 * g_textureMsPerMegapixel + 0.3 * ms / (pixels * 1e-6);
}

// The time a batch of pictures takes: its longest piece of work on the helpers (a big
// SVG's strip), or all of its work spread over the threads; then its textures, made one
// after another.
struct BatchCost {
    double longest = 0, sum = 0, textures = 0;
    static double Threads() { return static_cast<double>(WorkerThreads()); }
    static void Of(const SpriteWant& w, double& total, double& piece) {
        total = static_cast<double>(w.w) * w.h * 1e-6 * MsPerMegapixel(*w.sprite);
        const int strips = w.sprite->Tintable() ? 1 : StripsFor(w.w, w.h);
        piece = strips > 1 ? total / std::min(static_cast<double>(strips), Threads()) : total;
    }
    static double Texture(const SpriteWant& w) { return static_cast<double>(w.w) * w.h * 1e-6 * g_textureMsPerMegapixel; }
    double With(const SpriteWant& w) const {
        double total, piece;
        Of(w, total, piece);
        return std::max(std::max(longest, piece), (sum + total) / Threads()) + textures + Texture(w);
    }
    void Add(const SpriteWant& w) {
        double total, piece;
        Of(w, total, piece);
        longest = std::max(longest, piece);
        sum += total;
        textures += Texture(w);
    }
};

}  // namespace

void BeginSpriteScreen() {
    auto& c = C();
    ++c.epoch;
    c.wholeEpoch = c.epoch;
    c.forShow.clear();
    EndSpriteFrame();
}

void QueueSpriteForShow(const SpritePtr& s, int w, int h, bool mirrored, uint32_t tint) {
    if (!s || s->HoldForShow(w, h, mirrored, tint)) return;
    auto& q = C().forShow;
    for (const SpriteWant& o : q)
        if (o.sprite == s && o.w == w && o.h == h && o.mirrored == mirrored && o.tint == tint) return;
    q.push_back({s, w, h, mirrored, tint});
}

bool PrepareSpritesForShow(Renderer& r, double budgetMs) {
    auto& c = C();
    std::erase_if(c.forShow, [](const SpriteWant& w) { return w.sprite->Cached(w.w, w.h, w.mirrored, w.tint); });
    if (budgetMs <= 0) return !c.forShow.empty();
    auto began = std::chrono::steady_clock::now();
    auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(); };
    // One batch goes whatever it may take only in a slice of about a frame's budget: a
    // frame already spent mostly elsewhere takes only what fits, but the next one after
    // a slice that made nothing goes on anyway.
    bool first = budgetMs >= 6.0 || c.showStalled;
    const uint64_t madeBefore = c.made;
    while (!c.forShow.empty()) {
        // A batch the helpers share: the biggest first, as many as the time left allows
        // (they take about their sum spread over the threads, at least the biggest alone).
        std::stable_sort(c.forShow.begin(), c.forShow.end(),
                         [](const SpriteWant& a, const SpriteWant& b) { return a.w * a.h > b.w * b.h; });
        const double left = budgetMs - spent();
        std::vector<SpriteWant> batch;
        BatchCost cost;
        for (auto it = c.forShow.begin(); it != c.forShow.end();) {
            if (!(first && batch.empty()) && cost.With(*it) > left) { ++it; continue; }
            cost.Add(*it);
            batch.push_back(std::move(*it));
            it = c.forShow.erase(it);
        }
        if (batch.empty()) break;
        first = false;
        g_forShow = true;
        PrepareSprites(r, batch);
        g_forShow = false;
        if (spent() >= budgetMs) break;
    }
    c.showStalled = !c.forShow.empty() && c.made == madeBefore;
    return !c.forShow.empty();
}

bool PrepareQueuedSprites(Renderer& r, double budgetMs) {
    auto& c = C();
    auto began = std::chrono::steady_clock::now();
    auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(); };
    const size_t round = WorkerThreads();
    bool first = true;
    // Room: what is free, and what pictures drawn before but not on the screen now take.
    size_t evictable = 0;
    for (auto& [k, e] : c.entries)
        if (Drawn(e) && !InUse(c, e)) evictable += e.bytes;
    while (!c.queue.empty()) {
        std::vector<SpriteWant> batch;
        size_t room = (c.budget > c.bytes ? c.budget - c.bytes : 0) + evictable;
        BatchCost cost;
        while (!c.queue.empty() && batch.size() < round) {
            const SpriteWant& want = c.queue.front();
            // Prepared ahead only into free room: it never pushes out what is in use.
            size_t bytes = static_cast<size_t>(want.w) * want.h * 4;
            if (bytes > room || want.sprite->Cached(want.w, want.h, want.mirrored, want.tint)) {
                c.queue.pop_front();
                continue;
            }
            if (!(first && batch.empty()) && spent() + cost.With(want) > budgetMs) break;
            cost.Add(want);
            room -= bytes;
            evictable -= std::min(evictable, bytes);
            batch.push_back(std::move(c.queue.front()));
            c.queue.pop_front();
        }
        if (batch.empty()) break;
        first = false;
        g_preparing = true;
        PrepareSprites(r, batch);
        g_preparing = false;
        if (spent() >= budgetMs) break;
    }
    return !c.queue.empty();
}

SpritePtr Sprite::FromAsset(const std::string& rel) {
    auto s = std::make_shared<Sprite>();
    s->key_ = rel;
    s->path_ = Files::AssetPath(rel);
    return s;
}

SpritePtr Sprite::FromSvg(const std::string& key, const std::string& svg) {
    auto s = std::make_shared<Sprite>();
    s->key_ = "svg:" + key;
    s->svg_ = svg;
    return s;
}

SpritePtr Sprite::FromPainter(const std::string& key, float aspect, Painter paint) {
    auto s = std::make_shared<Sprite>();
    s->key_ = "paint:" + key;
    s->painter_ = std::move(paint);
    s->aspect_ = aspect > 0 ? aspect : 1.0f;
    return s;
}

SpritePtr Sprite::FromTexture(TexturePtr tex, glm::vec2 pivot, float ppu) {
    auto s = std::make_shared<Sprite>();
    s->key_ = "texture";
    s->texture_ = std::move(tex);
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    return s;
}

bool Sprite::IsPng() const { return path_.size() > 4 && path_.compare(path_.size() - 4, 4, ".png") == 0; }

float Sprite::Aspect() const {
    if (texture_ && texture_->height > 0) return static_cast<float>(texture_->width) / texture_->height;
    if (aspect_ > 0) return aspect_;
    if (!svg_.empty()) aspect_ = SvgAspect(svg_);
    else if (path_.size() > 4 && path_.compare(path_.size() - 4, 4, ".svg") == 0) {
        auto t = Files::ReadText(path_);
        aspect_ = t ? SvgAspect(*t) : 1.0f;
    } else aspect_ = 1.0f;
    return aspect_;
}

bool Sprite::RasterAside() const {
    return !texture_ && !IsPng() &&
           (painter_ || !svg_.empty() || (path_.size() > 4 && path_.compare(path_.size() - 4, 4, ".svg") == 0));
}

// The cache's key: a mirrored texture is kept beside the upright one.
static Key KeyOf(const std::string& name, int w, int h, bool mirrored, uint32_t tint) {
    std::string k = mirrored ? name + "\n|mirrored" : name;
    if (tint != Sprite::kNoTint) k += "\n|tint" + std::to_string(tint);
    return Key{std::move(k), std::max(w, 0), std::max(h, 0)};
}

bool Sprite::Cached(int w, int h, bool mirrored, uint32_t tint) const {
    if (texture_) return true;
    if (IsPng()) w = h = 0;
    mirrored = mirrored && RasterAside();
    if (!Tintable()) tint = kNoTint;
    return C().entries.count(KeyOf(key_, w, h, mirrored, tint)) > 0 || C().failed.count(key_) > 0;
}

bool Sprite::HoldForShow(int w, int h, bool mirrored, uint32_t tint) const {
    if (texture_) return true;
    if (IsPng()) w = h = 0;
    mirrored = mirrored && RasterAside();
    if (!Tintable()) tint = kNoTint;
    auto& c = C();
    auto it = c.entries.find(KeyOf(key_, w, h, mirrored, tint));
    if (it == c.entries.end()) return c.failed.count(key_) > 0;
    it->second.forShow = true;
    c.anyForShow = true;
    return true;
}

TexturePtr Sprite::Keep(TexturePtr t, int w, int h, bool mirrored, uint32_t tint) const {
    auto& c = C();
    if (!t) {
        c.failed.insert(key_);
        Log::Error("Cannot load picture " + (path_.empty() ? key_ : path_));
        return nullptr;
    }
    Insert(c, KeyOf(key_, w, h, mirrored, tint), t);
    ++c.made;
    return t;
}

TexturePtr Sprite::TextureFor(Renderer& r, int w, int h, bool mirrored, uint32_t tint) const {
    if (texture_) return texture_;
    if (IsPng()) w = h = 0;  // natural size
    w = std::max(w, 0);
    h = std::max(h, 0);
    mirrored = mirrored && RasterAside();
    if (!Tintable()) tint = kNoTint;
    auto& c = C();
    auto it = c.entries.find(KeyOf(key_, w, h, mirrored, tint));
    if (it != c.entries.end()) {
        Touch(c, it->second);
        return it->second.tex;
    }
    if (c.failed.count(key_)) return nullptr;
    if (RasterAside() && r.RastersAside()) {
        RasterPtr px = Rasterize(r, w, h, tint);
        if (px && mirrored) px->MirrorX();
        return Keep(r.TextureFromRaster(std::move(px)), w, h, mirrored, tint);
    }
    return Keep(svg_.empty() ? r.LoadImage(path_, w, h) : r.LoadSvgText(svg_, w, h), w, h, false, kNoTint);
}

std::string Sprite::SvgSource() const {
    if (!svg_.empty()) return svg_;
    auto t = Files::ReadText(path_);
    return t ? *t : std::string();
}

RasterPtr Sprite::RasterizeStrip(const Renderer& r, const std::string& source, int w, int h, int y0, int rows) const {
    std::string band = SvgBand(source, w, h, y0, rows);
    if (band.empty()) return nullptr;
    RasterPtr px = r.RasterizeSvgText(band, w, rows);
    if (!px || px->width != w || px->height < rows) return nullptr;
    return px;
}

void PrepareSprites(Renderer& r, const std::vector<SpriteWant>& wanted) {
    // One rasterisation serves both ways round of a picture, size and tint.
    struct Job {
        const Sprite* sprite;
        int w, h;
        uint32_t tint;
        bool upright, mirrored;
        RasterPtr out, outMirrored;
        std::string source;  // the SVG of a picture cut into strips
        std::vector<RasterPtr> strips;
        std::vector<double> ms;  // each piece's time
    };
    std::vector<Job> jobs;
    std::map<Key, size_t> taken;
    for (const SpriteWant& want : wanted) {
        const Sprite* s = want.sprite.get();
        if (!s) continue;
        const int w = std::max(want.w, 0), h = std::max(want.h, 0);
        if (!s->RasterAside() || !r.RastersAside()) {
            s->TextureFor(r, w, h);
            continue;
        }
        const uint32_t tint = s->Tintable() ? want.tint : Sprite::kNoTint;
        if (s->Cached(w, h, want.mirrored, tint)) continue;
        auto [at, fresh] = taken.emplace(KeyOf(s->name(), w, h, false, tint), jobs.size());
        if (fresh) jobs.push_back(Job{s, w, h, tint, false, false, nullptr, nullptr, {}, {}, {}});
        (want.mirrored ? jobs[at->second].mirrored : jobs[at->second].upright) = true;
    }
    if (jobs.empty()) return;
    // Big SVGs in strips, each strip a piece of work of its own.
    struct Piece { size_t job; int strip, y0, rows; };
    std::vector<Piece> pieces;
    for (size_t i = 0; i < jobs.size(); ++i) {
        Job& j = jobs[i];
        const int n = j.sprite->Tintable() ? 1 : StripsFor(j.w, j.h);
        if (n > 1) {
            j.source = j.sprite->SvgSource();
            if (SvgBand(j.source, j.w, j.h, 0, 1).empty()) j.source.clear();
        }
        if (n < 2 || j.source.empty()) {
            pieces.push_back({i, -1, 0, j.h});
            continue;
        }
        j.strips.resize(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            int y0 = j.h * k / n, y1 = j.h * (k + 1) / n;
            pieces.push_back({i, k, y0, y1 - y0});
        }
    }
    // The rasterisers only read the sprites and the picture files.
    for (Job& j : jobs) j.ms.assign(std::max<size_t>(j.strips.size(), 1), 0.0);
    ParallelFor(pieces.size(), [&](size_t i) {
        const Piece& p = pieces[i];
        Job& j = jobs[p.job];
        const auto began = std::chrono::steady_clock::now();
        if (p.strip < 0) j.out = j.sprite->Rasterize(r, j.w, j.h, j.tint);
        else j.strips[static_cast<size_t>(p.strip)] = j.sprite->RasterizeStrip(r, j.source, j.w, j.h, p.y0, p.rows);
        j.ms[p.strip < 0 ? 0 : static_cast<size_t>(p.strip)] =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    });
    for (Job& j : jobs) {
        double ms = 0;
        for (double t : j.ms) ms += t;
        LearnSpeed(*j.sprite, ms, static_cast<double>(j.w) * j.h);
        if (!j.strips.empty()) {
            bool whole = true;
            for (auto& st : j.strips) whole = whole && st;
            if (whole) {
                j.out = std::make_unique<Raster>(j.w, j.h);
                const int n = static_cast<int>(j.strips.size());
                for (int k = 0; k < n; ++k) {
                    const int y0 = j.h * k / n, rows = j.h * (k + 1) / n - y0;
                    std::memcpy(j.out->argb.data() + static_cast<size_t>(y0) * j.w, j.strips[static_cast<size_t>(k)]->argb.data(),
                                static_cast<size_t>(rows) * j.w * 4);
                }
                j.out->Measure();
            } else {
                j.out = j.sprite->Rasterize(r, j.w, j.h, j.tint);  // a strip failed: the whole picture
            }
        }
        if (j.out && j.mirrored) {
            if (j.upright) j.outMirrored = std::make_unique<Raster>(*j.out);
            else j.outMirrored = std::move(j.out);
            j.outMirrored->MirrorX();
        }
        // Made into textures here, on this thread: a few ms a megapixel, mostly the
        // system's first touch of the new memory.
        const auto made = std::chrono::steady_clock::now();
        if (j.upright) j.sprite->Keep(r.TextureFromRaster(std::move(j.out)), j.w, j.h, false, j.tint);
        if (j.mirrored) j.sprite->Keep(r.TextureFromRaster(std::move(j.outMirrored)), j.w, j.h, true, j.tint);
        LearnTextureSpeed(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - made).count(),
                          static_cast<double>(j.w) * j.h * ((j.upright ? 1 : 0) + (j.mirrored ? 1 : 0)));
    }
}

RasterPtr Sprite::Rasterize(const Renderer& r, int w, int h, uint32_t tint) const {
    RasterPtr px;
    if (painter_) {
        px = std::make_unique<Raster>(std::max(w, 1), std::max(h, 1));
        painter_(px->argb.data(), px->width, px->height);
        if (tint != kNoTint) px->Tint(tint);
    } else {
        px = svg_.empty() ? r.RasterizeSvgFile(path_, w, h) : r.RasterizeSvgText(svg_, w, h);
    }
    if (px) px->Measure();
    return px;
}

}  // namespace orv
