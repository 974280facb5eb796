// SPDX-License-Identifier: MIT
#include "platform/ui/Sprite.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <cstdio>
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

#include "platform/core/Engine.h"
#include "platform/ui/PictureDiskCache.h"
#include "platform/ui/SvgRoot.h"

namespace orv {
namespace {

float SvgAspect(const std::string& text) {
    auto box = ParseSvgViewBox(SvgRootAttribute(text, "viewBox"));
    return box && (*box)[2] > 0 && (*box)[3] > 0 ? (*box)[2] / (*box)[3] : 1.0f;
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
    const std::string box = SvgRootAttribute(svg, "viewBox");
    std::optional<float> W = PlainNumber(SvgRootAttribute(svg, "width")), H = PlainNumber(SvgRootAttribute(svg, "height"));
    SvgViewBox v{};
    if (!box.empty()) {
        auto parsed = ParseSvgViewBox(box);
        if (!parsed || !((*parsed)[2] > 0) || !((*parsed)[3] > 0)) return "";
        v = *parsed;
    }
    if (!W || !H) {
        if (box.empty() || !SvgRootAttribute(svg, "width").empty() || !SvgRootAttribute(svg, "height").empty()) return "";
        W = v[2];
        H = v[3];
    }
    if (box.empty()) v[2] = *W, v[3] = *H;
    const auto [vx, vy, vw, vh] = v;
    // The rasteriser's own size for w x h: one scale, the smaller, rounded up.
    const float scale = std::min(w / *W, h / *H);
    if (static_cast<int>(std::ceil(*W * scale)) != w || static_cast<int>(std::ceil(*H * scale)) != h) return "";
    const std::string par = SvgRootAttribute(svg, "preserveAspectRatio");
    if (par.find("none") == std::string::npos && std::abs(vw / vh - *W / *H) > 1e-4f * (vw / vh)) return "";
    size_t open = svg.find("<svg"), close = svg.find('>', open);
    if (open == std::string::npos || close == std::string::npos || svg[close - 1] == '/') return "";  // nothing to cut
    // In the root's own units, so that the rasteriser takes the same scale as for the whole.
    return SvgWithRoot(svg, *W, *H * rows / h, {vx, vy + vh * y0 / h, vw, vh * rows / h});
}

// The size the rasteriser makes an SVG asked for at w x h (one scale, the smaller, rounded
// up): a picture stretched to another shape comes out a pixel or so off it.
std::optional<std::pair<int, int>> SvgRasterSize(const std::string& svg, int w, int h) {
    std::optional<float> W = PlainNumber(SvgRootAttribute(svg, "width")), H = PlainNumber(SvgRootAttribute(svg, "height"));
    if (!W || !H) {
        auto box = ParseSvgViewBox(SvgRootAttribute(svg, "viewBox"));
        if (!box || !((*box)[2] > 0) || !((*box)[3] > 0)) return std::nullopt;
        W = (*box)[2];
        H = (*box)[3];
    }
    const float scale = std::min(w / *W, h / *H);
    return std::make_pair(static_cast<int>(std::ceil(*W * scale)), static_cast<int>(std::ceil(*H * scale)));
}

// How many strips a big SVG is cut into, so its rasterisation is shared by the helpers.
int StripsFor(int w, int h) {
    const int threads = static_cast<int>(WorkerThreads());
    if (threads < 2 || static_cast<long>(w) * h < 150000 || h < 64) return 1;
    // More strips than helpers: whoever is free takes the next, beside the smaller pictures.
    return std::min(threads * 2, static_cast<int>(static_cast<long>(w) * h / 50000));
}

}  // namespace

float SvgViewBoxAspect(const std::string& svgText) { return SvgAspect(svgText); }

namespace {
// Pictures this small are drawn faster than read.
constexpr long kDiskMinPixels = 64 * 64;

}  // namespace

// ---- the cache ----

PictureCache& PictureCache::Get() {
    static PictureCache c;
    return c;
}

namespace {
size_t BytesOf(const TexturePtr& t) { return t ? static_cast<size_t>(t->width) * t->height * 4 : 0; }
}  // namespace

// A mirrored texture is kept beside the upright one, a tinted one beside the plain.
PictureCache::Key PictureCache::KeyOf(const std::string& name, int w, int h, bool mirrored, uint32_t tint) {
    std::string k = mirrored ? name + "\n|mirrored" : name;
    if (tint != Sprite::kNoTint) k += "\n|tint" + std::to_string(tint);
    return Key{std::move(k), std::max(w, 0), std::max(h, 0)};
}

int PictureCache::ScreenId() {
    Engine* e = Engine::Current();
    static const std::string none;
    const std::string& name = e ? e->sceneName() : none;
    if (screen_ >= 0 && screens_[static_cast<size_t>(screen_)] == name) return screen_;
    for (size_t i = 0; i < screens_.size(); ++i)
        if (screens_[i] == name) return screen_ = static_cast<int>(i);
    screens_.push_back(name);
    return screen_ = static_cast<int>(screens_.size()) - 1;
}

void PictureCache::Touch(Entry& e, PicturePurpose purpose) {
    // Preparing ahead does not put a picture on the screen.
    if (purpose != PicturePurpose::Prepare) {
        e.stamp = epoch_;
        if (epoch_ == wholeEpoch_) e.whole = epoch_;
        e.forShow = purpose == PicturePurpose::Keep;
        anyForShow_ = anyForShow_ || e.forShow;
        e.screen = ScreenId();
    }
    lru_.splice(lru_.end(), lru_, e.pos);
}

void PictureCache::Drop(std::map<Key, Entry>::iterator e) {
    bytes_ -= e->second.bytes;
    lru_.erase(e->second.pos);
    entries_.erase(e);
}

void PictureCache::EvictOver(size_t budget, PicturePurpose purpose) {
    // Pictures prepared for a screen that then did not draw them (a panel it hid, a
    // screen not chosen) go before those drawn. While preparing ahead, only pictures
    // drawn before go: the next screens' pictures do not push out each other.
    const bool ahead = purpose == PicturePurpose::Prepare;
    for (int pass = ahead ? 1 : 0; pass < 2; ++pass)
        for (auto it = lru_.begin(); bytes_ > budget && it != lru_.end();) {
            auto e = entries_.find(*it);
            ++it;
            const bool drawn = Drawn(e->second);
            if (InUse(e->second) || (pass == 0 && drawn) || (ahead && !drawn)) continue;
            Drop(e);
        }
}

void PictureCache::Put(const std::string& name, int w, int h, bool mirrored, uint32_t tint, TexturePtr t,
                       PicturePurpose purpose) {
    const Key k = KeyOf(name, w, h, mirrored, tint);
    if (auto old = entries_.find(k); old != entries_.end()) Drop(old);
    Entry e;
    e.tex = std::move(t);
    e.bytes = BytesOf(e.tex);
    e.pos = lru_.insert(lru_.end(), k);
    bytes_ += e.bytes;
    Entry& in = entries_[k] = std::move(e);
    if (purpose != PicturePurpose::Prepare) Touch(in, purpose);
    ++made_;
    EvictOver(budget_, purpose);
}

bool PictureCache::Has(const std::string& name, int w, int h, bool mirrored, uint32_t tint) const {
    return entries_.count(KeyOf(name, w, h, mirrored, tint)) > 0 || failed_.count(name) > 0;
}

bool PictureCache::Hold(const std::string& name, int w, int h, bool mirrored, uint32_t tint) {
    auto it = entries_.find(KeyOf(name, w, h, mirrored, tint));
    if (it == entries_.end()) return failed_.count(name) > 0;
    it->second.forShow = true;
    anyForShow_ = true;
    return true;
}

TexturePtr PictureCache::Find(const std::string& name, int w, int h, bool mirrored, uint32_t tint, PicturePurpose purpose) {
    auto it = entries_.find(KeyOf(name, w, h, mirrored, tint));
    if (it == entries_.end()) return nullptr;
    Touch(it->second, purpose);
    return it->second.tex;
}

TexturePtr PictureCache::FindAnySize(const std::string& name, bool mirrored, uint32_t tint, bool use) {
    const Key from = KeyOf(name, 0, 0, mirrored, tint);
    Entry* best = nullptr;
    for (auto it = entries_.lower_bound(from); it != entries_.end() && std::get<0>(it->first) == std::get<0>(from); ++it)
        if (it->second.tex && (!best || it->second.bytes > best->bytes)) best = &it->second;
    if (!best) return nullptr;
    if (use) Touch(*best, PicturePurpose::Show);
    return best->tex;
}

TexturePtr PictureCache::Peek(const std::string& name, int w, int h, bool mirrored, uint32_t tint) const {
    auto it = entries_.find(KeyOf(name, w, h, mirrored, tint));
    return it != entries_.end() ? it->second.tex : nullptr;
}

void PictureCache::Clear() {
    entries_.clear();
    lru_.clear();
    failed_.clear();
    queue_.clear();
    forShow_.clear();
    partials_.clear();
    remembered_.clear();
    memo_.clear();
    memoLru_.clear();
    memoBytes_ = 0;
    bytes_ = 0;
}

void PictureCache::SetBudget(size_t bytes) {
    // Set again by every frame: only a new budget is applied here (a cache over its budget
    // with everything on the screen would otherwise be walked every frame); the rest
    // goes as new pictures come in.
    if (bytes == budget_) return;
    budget_ = bytes;
    EvictOver(bytes, PicturePurpose::Show);
    TrimMemo();
}

void PictureCache::BeginFrame(bool whole) {
    ++epoch_;
    if (whole) wholeEpoch_ = epoch_;
}

void PictureCache::EndFrame() {
    // What was made for this frame and is on it now counts by the frame; what it did not
    // draw after all (hidden meanwhile) may go like any other. (A new screen also lets go.)
    if (!anyForShow_) return;
    anyForShow_ = false;
    for (auto& [k, e] : entries_) e.forShow = false;
}

void PictureCache::BeginScreen() {
    ++epoch_;
    wholeEpoch_ = epoch_;
    forShow_.clear();
    EndFrame();
}

size_t PictureCache::GiveBack(const std::set<std::string>& keep) {
    std::vector<bool> kept(screens_.size(), false);
    for (size_t i = 0; i < screens_.size(); ++i) kept[i] = keep.count(screens_[i]) > 0;
    size_t freed = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto e = it++;
        const Entry& en = e->second;
        // Pictures prepared ahead (not drawn yet) are for the screens that come next.
        if (InUse(en) || !Drawn(en) || (en.screen >= 0 && kept[static_cast<size_t>(en.screen)])) continue;
        freed += en.bytes;
        Drop(e);
    }
    return freed;
}

size_t PictureCache::PackAtRest(Renderer& r) {
    // A picture the screen shows that covers half of it (the backdrop) stays as it is:
    // unpacking it would cost the next press frame most of a frame.
    const size_t big = static_cast<size_t>(std::max(r.OutputWidth(), 0)) * std::max(r.OutputHeight(), 0) * 2;
    std::vector<TexturePtr> all;
    all.reserve(entries_.size() + remembered_.size());
    for (auto& [k, e] : entries_)
        if (e.tex && !(InUse(e) && e.bytes >= big)) all.push_back(e.tex);
    for (auto& [k, s] : remembered_)
        if (s && s->texture()) all.push_back(s->texture());
    return r.PackAtRest(all);
}

size_t PictureCache::HeldBytes() const {
    size_t n = 0;
    for (auto& [k, e] : entries_) n += e.tex ? e.tex->HeldBytes() : 0;
    return n;
}

SpritePtr PictureCache::Remembered(const std::string& key) const {
    auto it = remembered_.find(key);
    return it != remembered_.end() ? it->second : nullptr;
}

size_t PictureCache::RememberedBytes() const {
    size_t n = 0;
    for (auto& [k, s] : remembered_) n += s && s->texture() ? s->texture()->HeldBytes() : 0;
    return n;
}

void PictureCache::TrimMemo() {
    const size_t room = std::max<size_t>(budget_ / 16, 256u << 10);
    for (auto it = memoLru_.begin(); memoBytes_ > room && it != memoLru_.end();) {
        auto e = memo_.find(*it);
        // One still held elsewhere stays: dropping it would free nothing.
        if (e->second.sprite ? e->second.sprite.use_count() > 1 : e->second.text.use_count() > 1) {
            ++it;
            continue;
        }
        memoBytes_ -= e->second.bytes;
        memo_.erase(e);
        it = memoLru_.erase(it);
    }
}

SpritePtr PictureCache::Memo(const std::string& key, const std::function<SpritePtr()>& make) {
    if (auto it = memo_.find(key); it != memo_.end() && it->second.sprite) {
        memoLru_.splice(memoLru_.end(), memoLru_, it->second.pos);
        return it->second.sprite;
    }
    SpritePtr s = make();
    if (!s) return s;
    MemoEntry& e = memo_[key];
    if (e.bytes) {  // a text under the same key: replaced
        memoBytes_ -= e.bytes;
        memoLru_.erase(e.pos);
    }
    e = MemoEntry{s, nullptr, key.size() + s->SourceBytes(), memoLru_.insert(memoLru_.end(), key)};
    memoBytes_ += e.bytes;
    TrimMemo();
    return s;
}

std::shared_ptr<const std::optional<std::string>> PictureCache::MemoText(
    const std::string& key, const std::function<std::optional<std::string>()>& read) {
    const std::string k = "text\n" + key;
    if (auto it = memo_.find(k); it != memo_.end() && it->second.text) {
        memoLru_.splice(memoLru_.end(), memoLru_, it->second.pos);
        return it->second.text;
    }
    auto t = std::make_shared<const std::optional<std::string>>(read());
    MemoEntry& e = memo_[k];
    e = MemoEntry{nullptr, t, k.size() + (*t ? (*t)->size() : 0) + 64, memoLru_.insert(memoLru_.end(), k)};
    memoBytes_ += e.bytes;
    TrimMemo();
    return t;
}

double PictureCache::MsPerMegapixel(const Sprite& s) const {
    // Pictures differ tenfold (a flat panel against a detailed scene); one not made yet
    // is expected to be as slow as the slowest seen so far.
    auto it = speeds_.find(s.name());
    return it != speeds_.end() ? it->second : slowest_;
}

void PictureCache::LearnSpeed(const Sprite& s, double ms, double pixels) {
    if (pixels < 20000) return;  // too small to tell
    const double rate = ms / (pixels * 1e-6);
    auto [it, fresh] = speeds_.emplace(s.name(), rate);
    if (!fresh) it->second = 0.5 * it->second + 0.5 * rate;
    slowest_ = std::max(slowest_ * 0.98, rate);  // forgets a one-off stall slowly
}

// Milliseconds a megapixel of new texture takes (on the calling thread, one after another).
void PictureCache::LearnTextureSpeed(double ms, double pixels) {
    if (pixels >= 100000) textureMsPerMegapixel_ = 0.7 * textureMsPerMegapixel_ + 0.3 * ms / (pixels * 1e-6);
}

// The time a batch of pictures takes: its longest piece of work on the helpers (a big
// SVG's strip), or all of its work and its textures spread over the threads.
struct PictureCache::BatchCost {
    const PictureCache& c;
    double longest = 0, sum = 0, textures = 0;
    static double Threads() { return static_cast<double>(WorkerThreads()); }
    void Of(const SpriteWant& w, double& total, double& piece) const {
        total = static_cast<double>(w.w) * w.h * 1e-6 * c.MsPerMegapixel(*w.sprite);
        const int strips = w.sprite->Tintable() ? 1 : StripsFor(w.w, w.h);
        piece = strips > 1 ? total / std::min(static_cast<double>(strips), Threads()) : total;
    }
    double Texture(const SpriteWant& w) const { return static_cast<double>(w.w) * w.h * 1e-6 * c.textureMsPerMegapixel_; }
    // On one thread, uncut.
    double Alone(const SpriteWant& w) const {
        return static_cast<double>(w.w) * w.h * 1e-6 * c.MsPerMegapixel(*w.sprite) + Texture(w);
    }
    // The calling thread makes the textures of finished pictures while the helpers go on.
    double With(const SpriteWant& w) const {
        double total, piece;
        Of(w, total, piece);
        return std::max(std::max(longest, piece), (sum + total + textures + Texture(w)) / Threads());
    }
    void Add(const SpriteWant& w) {
        double total, piece;
        Of(w, total, piece);
        longest = std::max(longest, piece);
        sum += total;
        textures += Texture(w);
    }
};

void PictureCache::QueueForShow(SpriteWant want) {
    if (!want.sprite || want.sprite->HoldForShow(want.w, want.h, want.mirrored, want.tint)) return;
    for (const SpriteWant& o : forShow_)
        if (o.sprite == want.sprite && o.w == want.w && o.h == want.h && o.mirrored == want.mirrored && o.tint == want.tint)
            return;
    forShow_.push_back(std::move(want));
}

bool PictureCache::PrepareForShow(Renderer& r, double budgetMs) {
    std::erase_if(forShow_, [](const SpriteWant& w) { return w.sprite->Cached(w.w, w.h, w.mirrored, w.tint); });
    if (budgetMs <= 0) return !forShow_.empty();
    auto began = std::chrono::steady_clock::now();
    auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(); };
    // One batch goes whatever it may take only in a slice of about a frame's budget: a
    // frame already spent mostly elsewhere takes only what fits, but the next one after
    // a slice that made nothing goes on anyway.
    bool first = budgetMs >= 6.0 || showStalled_;
    const uint64_t madeBefore = made_;
    while (!forShow_.empty()) {
        // A batch the helpers share: the biggest first, as many as the time left allows
        // (they take about their sum spread over the threads, at least the biggest alone).
        std::stable_sort(forShow_.begin(), forShow_.end(),
                         [](const SpriteWant& a, const SpriteWant& b) { return a.w * a.h > b.w * b.h; });
        double left = budgetMs - spent();
        if (spread_) {
            const Banded b = SpreadFirst(r, forShow_, budgetMs, left, PicturePurpose::Keep);
            if (b == Banded::Partly) break;
            if (b == Banded::Whole) {
                first = false;
                if (spent() >= budgetMs) break;
                continue;
            }
        }
        std::vector<SpriteWant> batch;
        BatchCost cost{*this};
        for (auto it = forShow_.begin(); it != forShow_.end();) {
            if (!(first && batch.empty()) && cost.With(*it) > left) { ++it; continue; }
            // The biggest goes whatever it takes: the helpers make as much beside it, each
            // picture whole, in the time it takes one thread.
            if (batch.empty()) left = std::max(left, cost.Alone(*it));
            cost.Add(*it);
            batch.push_back(std::move(*it));
            it = forShow_.erase(it);
        }
        if (batch.empty()) break;
        first = false;
        Prepare(r, batch, PicturePurpose::Keep);
        if (spent() >= budgetMs) break;
    }
    showStalled_ = !forShow_.empty() && made_ == madeBefore;
    return !forShow_.empty();
}

void PictureCache::QueueAhead(SpriteWant want) {
    if (want.sprite && !want.sprite->texture()) queue_.push_back(std::move(want));
}

bool PictureCache::PrepareAhead(Renderer& r, double budgetMs) {
    auto began = std::chrono::steady_clock::now();
    auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(); };
    const size_t round = WorkerThreads();
    bool first = true;
    // Room: what is free, and what pictures drawn before but not on the screen now take.
    size_t evictable = 0;
    for (auto& [k, e] : entries_)
        if (Drawn(e) && !InUse(e)) evictable += e.bytes;
    while (!queue_.empty()) {
        std::vector<SpriteWant> batch;
        Banded banded = Banded::No;
        size_t room = (budget_ > bytes_ ? budget_ - bytes_ : 0) + evictable;
        BatchCost cost{*this};
        while (!queue_.empty() && batch.size() < round) {
            const SpriteWant& want = queue_.front();
            // Prepared ahead only into free room: it never pushes out what is in use.
            size_t bytes = static_cast<size_t>(want.w) * want.h * 4;
            if (bytes > room || want.sprite->Cached(want.w, want.h, want.mirrored, want.tint)) {
                queue_.pop_front();
                continue;
            }
            if (spread_ && batch.empty()) {
                std::vector<SpriteWant> one{want};
                banded = SpreadFirst(r, one, budgetMs, budgetMs - spent(), PicturePurpose::Prepare);
                if (banded == Banded::Whole) queue_.pop_front();
                if (banded != Banded::No) break;
            }
            if (!(first && batch.empty()) && spent() + cost.With(want) > budgetMs) break;
            cost.Add(want);
            room -= bytes;
            evictable -= std::min(evictable, bytes);
            batch.push_back(std::move(queue_.front()));
            queue_.pop_front();
        }
        if (banded == Banded::Partly) break;
        first = false;
        if (banded == Banded::Whole) {
            if (spent() >= budgetMs) break;
            continue;
        }
        if (batch.empty()) break;
        Prepare(r, batch, PicturePurpose::Prepare);
        if (spent() >= budgetMs) break;
    }
    return !queue_.empty();
}

// ---- pictures made a band of rows at a time ----

namespace {
// Fewer rows a band would cost more in reading the SVG than in drawing it.
constexpr int kMinBandRows = 16;
}  // namespace

bool PictureCache::DefaultSpread() { return WorkerThreads() < 2; }

bool PictureCache::Partly(const std::string& name, int w, int h, uint32_t tint) const {
    return partials_.count(KeyOf(name, w, h, false, tint)) > 0;
}

PictureCache::Banded PictureCache::SpreadFirst(Renderer& r, std::vector<SpriteWant>& list, double sliceMs, double leftMs,
                                               PicturePurpose purpose) {
    BatchCost cost{*this};
    auto begun = [&](const SpriteWant& w) {
        return Partly(w.sprite->name(), w.w, w.h, w.sprite->Tintable() ? w.tint : Sprite::kNoTint);
    };
    auto it = std::find_if(list.begin(), list.end(), begun);
    if (it == list.end())
        it = std::find_if(list.begin(), list.end(), [&](const SpriteWant& w) {
            return w.sprite->RasterAside() && !w.sprite->Tintable() && w.h >= 2 * kMinBandRows &&
                   !w.sprite->Cached(w.w, w.h, w.mirrored, w.tint) && cost.With(w) > sliceMs;
        });
    if (it == list.end()) return Banded::No;
    const Banded b = AdvanceBands(r, *it, leftMs, purpose);
    if (b == Banded::Whole) list.erase(it);
    return b;
}

PictureCache::Banded PictureCache::AdvanceBands(Renderer& r, const SpriteWant& want, double budgetMs,
                                                PicturePurpose purpose) {
    const Sprite& s = *want.sprite;
    const int w = want.w, h = want.h;
    // A painted picture is painted whole (and is cheap); a PNG is read whole.
    if (!s.RasterAside() || !r.RastersAside() || s.Tintable() || w <= 0 || h < 2 * kMinBandRows) return Banded::No;
    const Key key = KeyOf(s.name(), w, h, false, Sprite::kNoTint);
    auto it = partials_.find(key);
    if (it != partials_.end() && s.Cached(w, h, want.mirrored)) {  // made whole meanwhile
        partials_.erase(it);
        return Banded::Whole;
    }
    if (it == partials_.end()) {
        if (PictureDiskCache::On()) return Banded::No;  // read whole from there, or made whole
        if (partials_.size() >= 2) partials_.erase(partials_.begin());  // begun for a screen since left
        Partial p;
        p.source = s.SvgSource();
        auto size = SvgRasterSize(p.source, w, h);
        if (!size || size->first <= 0 || size->second < 2 * kMinBandRows ||
            SvgBand(p.source, size->first, size->second, 0, 1).empty())
            return Banded::No;
        p.out = std::make_unique<Raster>(size->first, size->second);
        it = partials_.emplace(key, std::move(p)).first;
    }
    Partial& p = it->second;
    (want.mirrored ? p.mirrored : p.upright) = true;
    const auto began = std::chrono::steady_clock::now();
    auto since = [](std::chrono::steady_clock::time_point t) {
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
    };
    const int outW = p.out->width, outH = p.out->height;
    do {
        // A band's rows from what the last one took (its SVG read included), the first
        // from the picture's speed so far.
        const double perRow = p.msPerRow > 0 ? p.msPerRow : 1.25 * outW * 1e-6 * MsPerMegapixel(s);
        const int left = outH - p.done;
        int rows = std::clamp(static_cast<int>((budgetMs - since(began)) / std::max(perRow, 1e-6)), kMinBandRows, left);
        if (left - rows < kMinBandRows) rows = left;
        const auto t = std::chrono::steady_clock::now();
        RasterPtr band = s.RasterizeStrip(r, p.source, outW, outH, p.done, rows);
        if (!band) {  // made whole by the caller
            partials_.erase(it);
            return Banded::No;
        }
        std::memcpy(p.out->argb.data() + static_cast<size_t>(p.done) * outW, band->argb.data(),
                    static_cast<size_t>(rows) * outW * 4);
        const double ms = since(t);
        p.ms += ms;
        p.msPerRow = ms / rows;
        p.done += rows;
    } while (p.done < outH && since(began) + p.msPerRow * kMinBandRows < budgetMs);
    if (p.done < outH) return Banded::Partly;
    Partial whole = std::move(p);
    partials_.erase(it);
    LearnSpeed(s, whole.ms, static_cast<double>(w) * h);
    whole.out->Measure();
    RasterPtr mirrored;
    if (whole.mirrored) {
        mirrored = whole.upright ? std::make_unique<Raster>(*whole.out) : std::move(whole.out);
        mirrored->MirrorX();
    }
    if (whole.upright) s.Keep(r.TextureFromRaster(std::move(whole.out)), w, h, false, Sprite::kNoTint, purpose);
    if (whole.mirrored) s.Keep(r.TextureFromRaster(std::move(mirrored)), w, h, true, Sprite::kNoTint, purpose);
    return Banded::Whole;
}

// ---- the functions that reach the one cache ----

void ClearSpriteCache() { PictureCache::Get().Clear(); }
SpritePtr RememberedSprite(const std::string& key) { return PictureCache::Get().Remembered(key); }
void RememberSprite(const std::string& key, SpritePtr sprite) { PictureCache::Get().Remember(key, std::move(sprite)); }
void SetSpriteCacheBudget(size_t bytes) { PictureCache::Get().SetBudget(bytes); }

size_t SpriteCacheBudgetFor(int w, int h) {
    const size_t screen = size_t{4} * std::max(w, 0) * std::max(h, 0);
    return std::clamp<size_t>(6 * screen, 4u << 20, std::max<size_t>(64u << 20, 4 * screen));
}

size_t SpriteCacheBytes() { return PictureCache::Get().Bytes(); }
size_t RememberedSpriteBytes() { return PictureCache::Get().RememberedBytes(); }
uint64_t SpritesMade() { return PictureCache::Get().Made(); }
void BeginSpriteFrame(bool whole) { PictureCache::Get().BeginFrame(whole); }
void EndSpriteFrame() { PictureCache::Get().EndFrame(); }
void BeginSpriteScreen() { PictureCache::Get().BeginScreen(); }
void QueueSpritePreparation(const SpritePtr& s, int w, int h, bool mirrored, uint32_t tint) {
    PictureCache::Get().QueueAhead({s, w, h, mirrored, tint});
}
bool SpritePreparationPending() { return PictureCache::Get().AheadPending(); }
bool PrepareQueuedSprites(Renderer& r, double budgetMs) { return PictureCache::Get().PrepareAhead(r, budgetMs); }
void QueueSpriteForShow(const SpritePtr& s, int w, int h, bool mirrored, uint32_t tint) {
    PictureCache::Get().QueueForShow({s, w, h, mirrored, tint});
}
bool PrepareSpritesForShow(Renderer& r, double budgetMs) { return PictureCache::Get().PrepareForShow(r, budgetMs); }
void PrepareSprites(Renderer& r, const std::vector<SpriteWant>& wanted, PicturePurpose purpose) {
    PictureCache::Get().Prepare(r, wanted, purpose);
}

// ---- the picture ----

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

SpritePtr Sprite::FromBandPainter(const std::string& key, float aspect, BandPainter paint) {
    auto band = std::make_shared<BandPainter>(std::move(paint));
    SpritePtr s = FromPainter(key, aspect, [band](uint32_t* argb, int w, int h) { (*band)(argb, w, h, 0, h); });
    s->bandPainter_ = [band](uint32_t* argb, int w, int h, int y0, int y1) { (*band)(argb, w, h, y0, y1); };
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


bool Sprite::Cached(int w, int h, bool mirrored, uint32_t tint) const {
    if (texture_) return true;
    if (IsPng()) w = h = 0;
    mirrored = mirrored && RasterAside();
    if (!Tintable()) tint = kNoTint;
    return PictureCache::Get().Has(key_, w, h, mirrored, tint);
}

TexturePtr Sprite::TextureAtAnySize(bool mirrored, uint32_t tint) const {
    if (texture_) return texture_;
    mirrored = mirrored && RasterAside();
    if (!Tintable()) tint = kNoTint;
    return PictureCache::Get().FindAnySize(key_, mirrored, tint, true);
}

TexturePtr Sprite::Peek(int w, int h, bool mirrored, uint32_t tint, bool anySize) const {
    if (texture_) return texture_;
    if (IsPng()) w = h = 0;
    mirrored = mirrored && RasterAside();
    if (!Tintable()) tint = kNoTint;
    auto& c = PictureCache::Get();
    TexturePtr t = c.Peek(key_, w, h, mirrored, tint);
    return t || !anySize ? t : c.FindAnySize(key_, mirrored, tint, false);
}

bool Sprite::CachedAtAnySize(bool mirrored, uint32_t tint) const {
    if (texture_) return true;
    mirrored = mirrored && RasterAside();
    if (!Tintable()) tint = kNoTint;
    return PictureCache::Get().FindAnySize(key_, mirrored, tint, false) != nullptr;
}

bool Sprite::HoldForShow(int w, int h, bool mirrored, uint32_t tint) const {
    if (texture_) return true;
    if (IsPng()) w = h = 0;
    mirrored = mirrored && RasterAside();
    if (!Tintable()) tint = kNoTint;
    return PictureCache::Get().Hold(key_, w, h, mirrored, tint);
}

TexturePtr Sprite::Keep(TexturePtr t, int w, int h, bool mirrored, uint32_t tint, PicturePurpose purpose) const {
    auto& c = PictureCache::Get();
    if (!t) {
        c.MarkFailed(key_);
        Log::Error("Cannot load picture " + (path_.empty() ? key_ : path_));
        return nullptr;
    }
    c.Put(key_, w, h, mirrored, tint, t, purpose);
    return t;
}

TexturePtr Sprite::TextureFor(Renderer& r, int w, int h, bool mirrored, uint32_t tint) const {
    return TextureFor(r, w, h, mirrored, tint, PicturePurpose::Show);
}

TexturePtr Sprite::TextureFor(Renderer& r, int w, int h, bool mirrored, uint32_t tint, PicturePurpose purpose) const {
    if (texture_) return texture_;
    if (IsPng()) w = h = 0;  // natural size
    w = std::max(w, 0);
    h = std::max(h, 0);
    mirrored = mirrored && RasterAside();
    if (!Tintable()) tint = kNoTint;
    auto& c = PictureCache::Get();
    if (TexturePtr t = c.Find(key_, w, h, mirrored, tint, purpose)) return t;
    if (c.Failed(key_)) return nullptr;
    if (RasterAside() && r.RastersAside()) {
        const uint64_t content = PictureDiskCache::On() && long(w) * h >= kDiskMinPixels ? ContentHash() : 0;
        RasterPtr px = content ? PictureDiskCache::Load(content, w, h, tint) : nullptr;
        if (!px) {
            px = Rasterize(r, w, h, tint);
            if (px && content) PictureDiskCache::Store(content, w, h, tint, *px);
        }
        if (px && mirrored) px->MirrorX();
        return Keep(r.TextureFromRaster(std::move(px)), w, h, mirrored, tint, purpose);
    }
    return Keep(svg_.empty() ? r.LoadImage(path_, w, h) : r.LoadSvgText(svg_, w, h), w, h, false, kNoTint, purpose);
}

uint64_t Sprite::ContentHash() const {
    if (content_) return *content_;
    content_ = 0;
    if (texture_ || painter_ || IsPng() || !RasterAside()) return 0;
    // The rasteriser's own version is part of the key: a newer one draws anew.
    const std::string text = "orvalis-svg-1\n" + SvgSource();
    if (text.size() > 14) content_ = PictureDiskCache::ContentHash(text) | 1;
    return *content_;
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

void PictureCache::Prepare(Renderer& r, const std::vector<SpriteWant>& wanted, PicturePurpose purpose) {
    // One rasterisation serves both ways round of a picture, size and tint.
    struct Job {
        const Sprite* sprite;
        int w, h;
        uint32_t tint;
        bool upright = false, mirrored = false;
        RasterPtr out, outMirrored;
        std::string source;  // the SVG of a picture cut into strips
        std::vector<RasterPtr> strips;
        std::vector<double> ms;  // each piece's time
        uint64_t content = 0;    // its key on disk (0: not kept there)
        bool loaded = false;     // read from disk
        double cost = 0;         // expected milliseconds on one thread
        std::atomic<int> left{0};  // pieces not yet done
        bool kept = false;       // made into textures
        Renderer::TextureInPlace inPlace;  // a painted picture's texture, painted where it lies
        PixelsMeasure measure;
        int bands = 0;                     // rows painted side by side (in place)
    };
    std::deque<Job> jobs;  // stable addresses: the helpers hold them
    std::map<Key, size_t> taken;
    for (const SpriteWant& want : wanted) {
        const Sprite* s = want.sprite.get();
        if (!s) continue;
        const int w = std::max(want.w, 0), h = std::max(want.h, 0);
        if (!s->RasterAside() || !r.RastersAside()) {
            s->TextureFor(r, w, h, false, Sprite::kNoTint, purpose);
            continue;
        }
        const uint32_t tint = s->Tintable() ? want.tint : Sprite::kNoTint;
        if (s->Cached(w, h, want.mirrored, tint)) continue;
        auto [at, fresh] = taken.emplace(KeyOf(s->name(), w, h, false, tint), jobs.size());
        if (fresh) {
            Job& j = jobs.emplace_back();
            j.sprite = s, j.w = w, j.h = h, j.tint = tint;
        }
        (want.mirrored ? jobs[at->second].mirrored : jobs[at->second].upright) = true;
    }
    if (jobs.empty()) return;
    // Pictures drawn in an earlier run are read, side by side.
    if (PictureDiskCache::On()) {
        for (Job& j : jobs)
            if (long(j.w) * j.h >= kDiskMinPixels) j.content = j.sprite->ContentHash();
        ParallelFor(jobs.size(), [&](size_t i) {
            Job& j = jobs[i];
            if (j.content && (j.out = PictureDiskCache::Load(j.content, j.w, j.h, j.tint))) j.loaded = true;
        });
    }
    // A big SVG is cut into strips only when it alone would keep the others waiting: a
    // strip costs its rasteriser nearly as much as the whole picture's outlines, so with
    // pictures enough for every helper each is made whole.
    const size_t threads = WorkerThreads();
    double total = 0;
    for (Job& j : jobs)
        if (!j.loaded) total += j.cost = static_cast<double>(j.w) * j.h * 1e-6 * MsPerMegapixel(*j.sprite);
    const double share = total / static_cast<double>(threads);
    struct Piece { size_t job; int strip, y0, rows; double cost; };
    std::vector<Piece> pieces;
    // A painted picture is painted straight into its texture where the renderer allows:
    // no picture-sized copy, and only the texture's own memory to touch. A big one is
    // painted in bands of rows side by side.
    for (Job& j : jobs)
        if (j.sprite->Tintable() && j.upright && !j.mirrored && !j.loaded) j.inPlace = r.TextureToWrite(j.w, j.h);
    for (size_t i = 0; i < jobs.size(); ++i) {
        Job& j = jobs[i];
        if (j.loaded) continue;
        if (j.inPlace.pixels && j.sprite->bandPainter_ && threads > 1 && long(j.w) * j.h >= 200000 && j.h >= 16) {
            j.bands = std::clamp(static_cast<int>(long(j.w) * j.h / 100000), 2, static_cast<int>(threads) * 2);
            for (int k = 0; k < j.bands; ++k) {
                int y0 = j.h * k / j.bands, y1 = j.h * (k + 1) / j.bands;
                pieces.push_back({i, k, y0, y1 - y0, j.cost / j.bands});
            }
            continue;
        }
        int n = j.sprite->Tintable() ? 1 : StripsFor(j.w, j.h);
        if (n > 1 && j.cost <= share * 1.25) n = 1;
        else if (n > 1) n = std::min(n, static_cast<int>(std::ceil(j.cost / std::max(share, 1e-3))) + 1);
        if (n > 1) {
            j.source = j.sprite->SvgSource();
            if (SvgBand(j.source, j.w, j.h, 0, 1).empty()) j.source.clear();
        }
        if (n < 2 || j.source.empty()) {
            pieces.push_back({i, -1, 0, j.h, j.cost});
            continue;
        }
        j.strips.resize(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            int y0 = j.h * k / n, y1 = j.h * (k + 1) / n;
            pieces.push_back({i, k, y0, y1 - y0, j.cost / n});
        }
    }
    // The longest first, so that none is left to the end alone.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.cost > b.cost; });
    for (Job& j : jobs) {
        const size_t pieceCount = std::max<size_t>({j.strips.size(), static_cast<size_t>(j.bands), 1});
        j.ms.assign(pieceCount, 0.0);
        j.left = j.loaded ? 0 : static_cast<int>(pieceCount);
    }
    // The helper that ends a picture's last piece finishes it (strips joined, the mirrored
    // copy, the disk); the calling thread makes the finished ones textures meanwhile.
    std::mutex readyLock;
    std::vector<size_t> ready;
    for (size_t i = 0; i < jobs.size(); ++i)
        if (jobs[i].loaded) ready.push_back(i);
    auto finish = [&](size_t i) {
        Job& j = jobs[i];
        if (j.inPlace.pixels && j.bands > 1) j.measure = PixelsMeasure::Of(j.inPlace.pixels, j.w, j.h);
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
                j.strips.clear();
                j.out->Measure();
            } else {
                j.out = j.sprite->Rasterize(r, j.w, j.h, j.tint);  // a strip failed: the whole picture
            }
        }
        if (j.out && j.content && !j.loaded) PictureDiskCache::Store(j.content, j.w, j.h, j.tint, *j.out);
        if (j.out && j.mirrored) {
            if (j.upright) j.outMirrored = std::make_unique<Raster>(*j.out);
            else j.outMirrored = std::move(j.out);
            j.outMirrored->MirrorX();
        }
    };
    auto keep = [&] {
        std::vector<size_t> now;
        {
            std::lock_guard<std::mutex> lock(readyLock);
            now.swap(ready);
        }
        for (size_t i : now) {
            Job& j = jobs[i];
            if (j.kept) continue;
            j.kept = true;
            if (j.loaded) finish(i);
            double ms = 0;
            for (double t : j.ms) ms += t;
            if (!j.loaded) LearnSpeed(*j.sprite, ms, static_cast<double>(j.w) * j.h);
            // Made into textures here, on this thread: a few ms a megapixel, mostly the
            // system's first touch of the new memory.
            const auto made = std::chrono::steady_clock::now();
            if (j.inPlace.texture) {
                r.FinishWritten(j.inPlace, std::move(j.measure));
                j.sprite->Keep(j.inPlace.texture, j.w, j.h, false, j.tint, purpose);
            } else if (j.upright) j.sprite->Keep(r.TextureFromRaster(std::move(j.out)), j.w, j.h, false, j.tint, purpose);
            if (j.mirrored) j.sprite->Keep(r.TextureFromRaster(std::move(j.outMirrored)), j.w, j.h, true, j.tint, purpose);
            LearnTextureSpeed(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - made).count(),
                              static_cast<double>(j.w) * j.h * ((j.upright ? 1 : 0) + (j.mirrored ? 1 : 0)));
        }
    };
    // The rasterisers only read the sprites and the picture files.
    ParallelFor(
        pieces.size(),
        [&](size_t i) {
            const Piece& p = pieces[i];
            Job& j = jobs[p.job];
            const auto began = std::chrono::steady_clock::now();
            if (j.inPlace.pixels && j.bands > 1) {
                j.sprite->bandPainter_(j.inPlace.pixels, j.w, j.h, p.y0, p.y0 + p.rows);
                if (j.tint != Sprite::kNoTint)
                    Raster::TintPixels(j.inPlace.pixels + static_cast<size_t>(p.y0) * j.w, static_cast<size_t>(p.rows) * j.w, j.tint);
            } else if (j.inPlace.pixels) {
                j.sprite->painter_(j.inPlace.pixels, j.w, j.h);
                if (j.tint != Sprite::kNoTint) Raster::TintPixels(j.inPlace.pixels, static_cast<size_t>(j.w) * j.h, j.tint);
                j.measure = PixelsMeasure::Of(j.inPlace.pixels, j.w, j.h);
            } else if (p.strip < 0) j.out = j.sprite->Rasterize(r, j.w, j.h, j.tint);
            else j.strips[static_cast<size_t>(p.strip)] = j.sprite->RasterizeStrip(r, j.source, j.w, j.h, p.y0, p.rows);
            j.ms[p.strip < 0 ? 0 : static_cast<size_t>(p.strip)] =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
            if (--j.left == 0) {
                finish(p.job);
                std::lock_guard<std::mutex> lock(readyLock);
                ready.push_back(p.job);
            }
        },
        keep);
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
