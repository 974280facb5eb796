// SPDX-License-Identifier: MIT
#include "platform/ui/UISystem.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <set>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cmath>
#include <functional>

#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace orv {
namespace {

// Fitting a screen's texts before it is shown: at most this long a slice (at least one).
constexpr double kFitSliceMs = 3.0;
inline void Mix(uint64_t& h, uint64_t v) { h = (h ^ v) * 0x100000001b3ULL; }
inline void MixF(uint64_t& h, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Mix(h, u);
}
inline void Mix2F(uint64_t& h, float a, float b) {
    uint32_t u, w;
    std::memcpy(&u, &a, 4);
    std::memcpy(&w, &b, 4);
    Mix(h, uint64_t(u) << 32 | w);
}
// Whether a box lies wholly outside a rect grown by a margin on every side.
bool Apart(const UISystem::Box& b, const Rect& c, float margin) {
    return b.hi.x < c.x - margin || b.lo.x > c.x + c.width + margin || b.hi.y < c.y - margin || b.lo.y > c.y + c.height + margin;
}
bool PointInQuad(const glm::vec2 q[4], glm::vec2 p) {
    // Works for either winding (mirrored quads wind the other way).
    float sign = 0;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 a = q[i], b = q[(i + 1) % 4];
        float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (std::abs(c) < 1e-6f) continue;
        if (sign == 0) sign = c;
        else if ((c > 0) != (sign > 0)) return false;
    }
    return true;
}
// The room a text has: its rect's size in canvas units along its own axes, the same
// before the element's scale, and output pixels per unscaled unit.
struct TextRoom {
    float w = 0, h = 0, lw = 0, lh = 0, scale = 0;
    glm::vec2 ux{1, 0}, uy{0, 1};
};
TextRoom RoomOf(const UISystem::Item& it, const ScreenMapping& m) {
    TextRoom room;
    room.scale = m.scale * it.pixelScale;
    room.w = glm::length(it.corners[3] - it.corners[0]);
    room.h = glm::length(it.corners[1] - it.corners[0]);
    room.lw = room.w / std::max(it.pixelScale, 1e-4f);
    room.lh = room.h / std::max(it.pixelScale, 1e-4f);
    if (room.w > 0) room.ux = (it.corners[3] - it.corners[0]) / room.w;
    if (room.h > 0) room.uy = (it.corners[1] - it.corners[0]) / room.h;
    return room;
}
TextRequest RequestFor(const Text& t, const TextRoom& room, int px) {
    TextRequest req;
    req.text = t.DisplayText();
    req.bold = t.bold;
    int ai = static_cast<int>(t.alignment);
    req.align = ai % 3 == 0 ? TextAlignH::Left : ai % 3 == 1 ? TextAlignH::Center : TextAlignH::Right;
    req.wrapWidth = t.wrap ? std::max(1, static_cast<int>(room.lw * room.scale)) : 0;
    req.pixelSize = px;
    return req;
}
// What a text's fit depends on but its words.
uint64_t RoomKey(const Text& t, const TextRoom& room) {
    uint64_t h = 1469598103934665603ULL;
    Mix(h, static_cast<uint64_t>(t.fontSize) << 32 | static_cast<uint32_t>(t.minSize));
    Mix(h, (t.bestFit ? 1u : 0u) | (t.wrap ? 2u : 0u) | (t.bold ? 4u : 0u) | static_cast<unsigned>(t.alignment) << 3);
    Mix2F(h, room.lw * room.scale, room.lh * room.scale);
    MixF(h, room.scale);
    return h;
}
uint64_t FitKey(const Text& t, const TextRoom& room) {
    uint64_t h = RoomKey(t, room);
    Mix(h, std::hash<std::string>{}(t.text()));
    return h | 1;  // never 0, the key of a text not yet fitted
}
uint32_t RgbOf(const Color& c) {
    auto byte = [](float f) { return static_cast<uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}
struct Fitted {
    int px;
    glm::ivec2 size{-1, -1};  // at px, when it was measured there
};
// The largest pixel size, from the text's own down to its least, at which it fits its rect.
// A text that changed while shown (a running clock) most likely fits at the size it had:
// it is tried there first, drawn in its colour (the frame then finds it drawn, and the
// text is laid out once, not twice), and one size up only measured.
Fitted BestFit(Renderer& r, const Text& t, const TextRoom& room, std::optional<uint32_t> drawIn = std::nullopt,
               int hint = 0) {
    const int full = std::max(1, static_cast<int>(std::lround(t.fontSize * room.scale)));
    if (!t.bestFit || t.text().empty()) return {full};
    const int least = std::min(full, std::max(1, static_cast<int>(std::lround(t.minSize * room.scale))));
    TextRequest req = RequestFor(t, room, full);
    Fitted last{0};
    auto fits = [&](int px, bool draw) {
        req.pixelSize = px;
        glm::ivec2 sz{-1, -1};
        if (draw && drawIn && req.wrapWidth == 0) {
            req.rgb = *drawIn;
            if (TexturePtr tex = r.RenderText(req)) sz = {tex->width, tex->height};
        }
        if (sz.x < 0) sz = r.MeasureText(req);
        last = {px, sz};
        return sz.y <= room.lh * room.scale + 0.5f && (t.wrap || sz.x <= room.lw * room.scale + 0.5f);
    };
    if (hint >= least && hint <= full && fits(hint, true)) {
        const Fitted at = last;
        if (hint == full || !fits(hint + 1, false)) return at;
    }
    int best = least;
    if (fits(full, false)) best = full;
    else {
        int lo = least, hi = full;  // lo is taken when nothing fits; hi never fits
        // A text's size grows about with its pixel size: the first guess is the size that
        // would just fit, and its neighbour closes the range (each new size tried opens a
        // font and lays out its glyphs).
        const glm::ivec2 at = last.size;
        if (at.x > 0 && at.y > 0 && hi - lo > 1) {
            double k = (room.lh * room.scale + 0.5) / at.y;
            if (!t.wrap) k = std::min(k, (room.lw * room.scale + 0.5) / at.x);
            const int guess = std::clamp(static_cast<int>(std::floor(full * k)), lo + 1, hi - 1);
            if (fits(guess, false)) {
                lo = guess;
                if (hi - lo > 1) {
                    if (fits(lo + 1, false)) lo = lo + 1;
                    else hi = lo + 1;
                }
            } else {
                hi = guess;
                if (hi - lo > 1) {
                    if (fits(hi - 1, false)) lo = hi - 1;
                    else hi = hi - 1;
                }
            }
        }
        while (hi - lo > 1) {
            int mid = (lo + hi) / 2;
            if (fits(mid, false)) lo = mid;
            else hi = mid;
        }
        best = lo;
    }
    return last.px == best ? last : Fitted{best};
}
// A text block of tw x th canvas units placed in its rect by the alignment, in the rect's own axes.
void PlaceText(const UISystem::Item& it, const TextRoom& room, Text::Align align, float tw, float th, glm::vec2 c[4]) {
    int ai = static_cast<int>(align);
    float fx = ai % 3 == 0 ? 0.0f : ai % 3 == 1 ? 0.5f : 1.0f;
    float fy = ai / 3 == 0 ? 1.0f : ai / 3 == 1 ? 0.5f : 0.0f;  // from the bottom
    glm::vec2 base = it.corners[0] + room.ux * ((room.w - tw) * fx) + room.uy * ((room.h - th) * fy);
    c[0] = base;
    c[1] = base + room.uy * th;
    c[2] = base + room.uy * th + room.ux * tw;
    c[3] = base + room.ux * tw;
}
// The active canvases in drawing order, into `out` (its memory kept: built every frame).
void CanvasesInto(std::vector<std::pair<int, GameObject*>>& out) {
    out.clear();
    Engine* e = Engine::Current();
    if (!e) return;
    e->ForEachRoot([&](GameObject* r) {
        if (!r->activeSelf()) return;
        if (auto* c = r->GetComponent<Canvas>()) out.push_back({c->sortingOrder, r});
    });
    // Insertion keeps equal orders as they come, without a stable sort's buffer.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && out[k].first < out[k - 1].first; --k) std::swap(out[k], out[k - 1]);
}
std::vector<std::pair<int, GameObject*>> Canvases() {
    std::vector<std::pair<int, GameObject*>> out;
    CanvasesInto(out);
    return out;
}
}  // namespace

GameObject* Canvas::CreateRoot(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::CreateUI(name, nullptr);
    auto* c = o->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    RectTransform* rt = o->rect();
    rt->Stretch();
    return o;
}

// For code that needs up-to-date rects before the next frame. Without a running engine or a
// UISystem in it, nothing happens.
void ForceRebuildLayout() {
    if (auto* e = Engine::Current())
        if (auto* ui = e->GetSystem<UISystem>()) ui->Layout();
}

// Lays out one element and then its active children. `pw` is the parent's transform to canvas
// space, `clip` an index into clips_ or -1 for none. With layoutOnly, nothing is listed and `box`
// is null; otherwise `box` collects the area this subtree covers, for the parent's record of what
// reaches past it.
void UISystem::Visit(GameObject* o, const Affine& pw, const Rect& parentRect, int clip, bool layoutOnly, Box* box) {
    RectTransform* rt = o->rect();
    // An object without a RectTransform ends the walk: its children are not laid out or drawn
    // either.
    if (!rt) return;
    LayoutGroup* group = nullptr;
    ContentSizeFitter* fit = nullptr;
    bool mask = false, graphics = false, watch = false;
    // One pass over the roles decides what the element needs, so plain elements skip the steps
    // below and no dynamic casts are made here.
    for (auto& c : o->components()) {
        uint8_t role = c->uiRole();
        if (!role) continue;
        if (role & Component::RoleLayoutGroup) group = static_cast<LayoutGroup*>(c.get());
        else if (role & Component::RoleFitter) fit = static_cast<ContentSizeFitter*>(c.get());
        else if (role & Component::RoleMask) mask = true;
        else if (role & Component::RoleSizeWatch) watch = true;
        else graphics = true;
    }
    // The size before this pass, compared below to find out whether watchers must hear of a
    // change.
    const glm::vec2 before = rt->size();
    // A first layout counts as a change even if the size happens to be equal, so watchers get at
    // least one call.
    const bool first = !rt->laidOut_;
    rt->laidOut_ = true;
    rt->ComputeFromParent(parentRect);
    if (fit && group) {
        // The group is asked after the first ComputeFromParent, so it sees a current rect; the
        // changed sizeDelta then needs the second one.
        glm::vec2 pref = group->PreferredSize(*rt);
        glm::vec2 psize{parentRect.width, parentRect.height};
        // Takes away what the anchors already stretch. For a preferred width of 300 in a parent of
        // 400, anchors spanning the whole parent give -100 and anchors at one point give 300.
        if (fit->horizontalFit) rt->sizeDelta.x = pref.x - psize.x * (rt->anchorMax.x - rt->anchorMin.x);
        if (fit->verticalFit) rt->sizeDelta.y = pref.y - psize.y * (rt->anchorMax.y - rt->anchorMin.y);
        rt->ComputeFromParent(parentRect);
    }
    // Local affine from position, rotation (flattened onto the canvas) and scale.
    glm::vec2 lx{rt->localScale.x, 0.0f}, ly{0.0f, rt->localScale.y};
    const glm::quat& q = rt->localRotation;
    // Unrotated elements skip the matrix. Dropping the third coordinate of the rotated axes is
    // what flattens them: 60 degrees about the vertical axis halves the width, 180 makes it run
    // backwards, which Mirrored looks for.
    if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {
        glm::mat3 rot = glm::mat3_cast(q);
        lx = glm::vec2(rot[0]) * rt->localScale.x;
        ly = glm::vec2(rot[1]) * rt->localScale.y;
    }
    glm::vec2 lt{rt->localPosition.x, rt->localPosition.y};
    // The parent's transform applied to the local one: the axes are turned and scaled, the origin
    // is also moved.
    Affine world{pw.x * lx.x + pw.y * lx.y, pw.x * ly.x + pw.y * ly.y, pw.x * lt.x + pw.y * lt.y + pw.t};
    const Rect& r = rt->rect();
    glm::vec2 wc[4];
    Box own;
    if (!layoutOnly) {
        // Lower left, upper left, upper right, lower right before rotation. RoomOf, PictureSize,
        // Mirrored and the texture coordinates in DrawImage and DrawText rely on this order.
        glm::vec2 lc[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
        for (int i = 0; i < 4; ++i) {
            wc[i] = world.x * lc[i].x + world.y * lc[i].y + world.t;
            own.Add(wc[i]);
        }
    }
    // Scrolled wholly out of its clip, with nothing of it reaching past its rect when it
    // was last laid out, and no text inside (texts are fitted with their rows, wherever
    // they are): only the element itself is kept (what finds buttons sees it), what it
    // holds waits until it comes back into view.
    const bool keep = skipHidden_ && !layoutOnly && clip >= 0 && rt->kept_.inside &&
                      rt->kept_.changes == GameObject::HierarchyChanges() && rt->kept_.size == rt->size() &&
                      before == rt->size() && Apart(own, clips_[clip], kHiddenMargin);
    // Arranged before the children are visited below, so they are computed from their new places
    // in the same pass. A hidden element skips this, as its children are not visited.
    if (!keep && group && group->enabled()) group->Arrange(*rt);
    // Watchers run once the size is final but before the items are listed and the children
    // visited, so what they change below this element still counts in this pass.
    if (watch && (first || before != rt->size()))
        for (auto& c : o->components())
            if ((c->uiRole() & Component::RoleSizeWatch) && c->enabled()) c->OnRectSizeChanged();
    if (!layoutOnly && (graphics || mask)) {
        if (graphics) {
            // The length of the x axis stands for the element's whole scale, including that of its
            // ancestors; texts take their pixel size from it.
            float sx = glm::length(world.x);
            for (auto& c : o->components()) {
                uint8_t role = c->uiRole();
                if (!(role & (Component::RoleImage | Component::RoleText | Component::RoleLine)) || !c->enabled()) continue;
                // Goes up with the box and keeps the ancestors from being marked as skippable.
                if (role & Component::RoleText) own.texts = true;
                items_.push_back(Item{static_cast<Graphic*>(c.get()), {wc[0], wc[1], wc[2], wc[3]}, clip, sx});
            }
        }
        // The element's own graphics were listed above with the outer clip; only the children get
        // the new one. A rotated mask clips to its upright bounding box.
        if (mask && !keep) {
            Rect cr{own.lo.x, own.lo.y, own.hi.x - own.lo.x, own.hi.y - own.lo.y};
            if (clip >= 0) {
                // Nested masks intersect: 0 to 100 around 80 to 150 leaves 80 to 100. Masks that
                // do not meet leave a size of 0, not a negative one.
                const Rect& pc = clips_[clip];
                float x0 = std::max(cr.x, pc.x), y0 = std::max(cr.y, pc.y);
                float x1 = std::min(cr.x + cr.width, pc.x + pc.width), y1 = std::min(cr.y + cr.height, pc.y + pc.height);
                cr = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            // Items hold indexes, not pointers, because this vector may move its contents as it
            // grows.
            clips_.push_back(cr);
            clip = static_cast<int>(clips_.size()) - 1;
        }
    }
    // The record in kept_ stays as it is: it still describes the children as they were last laid
    // out.
    if (keep) {
        if (box) box->Add(own);
        return;
    }
    Box inner;
    for (auto& ch : o->children())
        if (ch->activeSelf()) Visit(ch.get(), world, r, clip, layoutOnly, layoutOnly ? nullptr : &inner);
    // A layout-only pass computes no corners, so it must not write a record of what reaches past
    // the rect.
    if (layoutOnly) return;
    const float e = 0.5f;  // rounding in the corners' sums
    // The count of hierarchy changes and the size date the record: once either differs, the next
    // build visits the children again even if they are out of view.
    rt->kept_ = RectTransform::Kept{GameObject::HierarchyChanges(), rt->size(),
                                    !inner.texts && (inner.Empty() || (inner.lo.x >= own.lo.x - e && inner.lo.y >= own.lo.y - e &&
                                                                       inner.hi.x <= own.hi.x + e && inner.hi.y <= own.hi.y + e))};
    if (box) {
        box->Add(own);
        box->Add(inner);
    }
}

void UISystem::Layout() {
    Rect screen{0, 0, Canvas::kWidth, Canvas::Height()};
    for (auto& [order, root] : Canvases()) Visit(root, Affine{}, screen, -1, true, nullptr);
}

void UISystem::Build(bool withSignature, bool whole) {
    items_.clear();
    clips_.clear();
    skipHidden_ = !whole;
    Rect screen{0, 0, Canvas::kWidth, Canvas::Height()};
    // Its own list: what a visit calls may lay out (which takes another).
    std::vector<std::pair<int, GameObject*>> canvases;
    canvases.swap(canvases_);
    CanvasesInto(canvases);
    for (auto& [order, root] : canvases) Visit(root, Affine{}, screen, -1, false, nullptr);
    canvases_.swap(canvases);
    FillScreen();
    built_ = true;
    if (!withSignature) return;
    // Fitting measures text: done for the frames that are drawn, not for hit tests or a look ahead.
    if (Engine* e = Engine::Current())
        if (Renderer* r = e->renderer(); r && e->renderEnabled) FitTexts(*r);
    uint64_t h = 1469598103934665603ULL;
    itemHashes_.clear();
    for (auto& it : items_) {
        // Each element's own hash (to find what changed), folded into the whole.
        uint64_t e = 1469598103934665603ULL;
        Graphic* g = it.graphic;
        Mix(e, reinterpret_cast<uintptr_t>(g));
        for (auto& c : it.corners) Mix2F(e, c.x, c.y);
        Color col = g->color * g->tint;
        Mix2F(e, col.r, col.g);
        Mix2F(e, col.b, col.a);
        if (g->uiRole() & Component::RoleImage) {
            auto* img = static_cast<Image*>(g);
            Mix(e, reinterpret_cast<uintptr_t>(img->sprite.get()));
            MixF(e, img->filled ? img->fillAmount : 1.0f);
        } else if (g->uiRole() & Component::RoleText) {
            auto* t = static_cast<Text*>(g);
            Mix(e, std::hash<std::string>{}(t->text()));
            Mix(e, static_cast<uint64_t>(t->fontSize) << 32 | static_cast<uint32_t>(t->fit_.shownPx));
        }
        Mix(e, it.clip + 7);
        itemHashes_.push_back(e);
        Mix(h, e);
    }
    for (auto& c : clips_) { MixF(h, c.x); MixF(h, c.y); MixF(h, c.width); MixF(h, c.height); }
    Mix(h, outW_);
    Mix(h, outH_);
    signature_ = h;
    built_ = true;
}

void UISystem::FillScreen() {
    Engine* e = Engine::Current();
    if (!e || !e->renderer()) return;
    const glm::ivec2 s = e->renderer()->ScreenSize();
    const ScreenMapping m = ScreenMapping::For(s.x, s.y);
    const glm::vec2 lo = m.ToCanvas({0.0f, float(s.y)}), hi = m.ToCanvas({float(s.x), 0.0f});
    const float e1 = 0.5f;
    if (lo.x > -e1 && lo.y > -e1 && hi.x < Canvas::kWidth + e1 && hi.y < m.height + e1) return;
    for (auto& it : items_) {
        if (it.clip >= 0 || !(it.graphic->uiRole() & Component::RoleImage) || !static_cast<Image*>(it.graphic)->fillsScreen)
            continue;
        glm::vec2 a = it.corners[0], b = it.corners[0];
        for (auto& c : it.corners) { a = glm::min(a, c); b = glm::max(b, c); }
        if (a.x > e1 || a.y > e1 || b.x < Canvas::kWidth - e1 || b.y < m.height - e1) continue;
        it.corners[0] = lo;
        it.corners[1] = {lo.x, hi.y};
        it.corners[2] = hi;
        it.corners[3] = {hi.x, lo.y};
    }
}

void UISystem::FitTexts(Renderer& r) {
    ScreenMapping m = ScreenMapping::For(r.OutputWidth(), r.OutputHeight());
    ++fitPass_;
    // On one thread a screen not shown yet fits its texts a few milliseconds a slice (each
    // new size lays out glyphs anew), so that making it never holds one frame long.
    Engine* e = Engine::Current();
    const bool slices = e && e->settling() && e->spreadLoads;
    const auto began = std::chrono::steady_clock::now();
    int fitted = 0;
    textsLeft_ = false;
    for (auto& it : items_) {
        if (!(it.graphic->uiRole() & Component::RoleText)) continue;
        auto* t = static_cast<Text*>(it.graphic);
        TextRoom room = RoomOf(it, m);
        if (room.scale <= 0.0f) continue;
        uint64_t key = FitKey(*t, room);
        if (key != t->fit_.key && slices && fitted > 0 &&
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() >= kFitSliceMs) {
            textsLeft_ = true;
            continue;
        }
        if (key != t->fit_.key) {
            ++fitted;
            // A text whose words change while it is shown (a running clock) is drawn right away.
            const uint64_t roomKey = RoomKey(*t, room);
            std::optional<uint32_t> drawIn;
            Color col = t->color * t->tint;
            const bool shown = t->fit_.key != 0 && t->fit_.roomKey == roomKey && col.a > 0.001f && !OutsideClip(it);
            if (shown) drawIn = RgbOf(col);
            Fitted f = BestFit(r, *t, room, drawIn, shown ? t->fit_.ownPx : 0);
            t->fit_.key = key;
            t->fit_.roomKey = roomKey;
            t->fit_.ownPx = f.px;
            t->fit_.ownSize = f.size;
            t->fit_.shownPx = 0;
        }
        if (TextSizeGroup* g = t->sizeGroup.get()) {
            float units = t->fit_.ownPx / room.scale;
            if (g->pass_ != fitPass_) {
                g->pass_ = fitPass_;
                g->units_ = units;
            } else g->units_ = std::min(g->units_, units);
        }
    }
    for (auto& it : items_) {
        if (!(it.graphic->uiRole() & Component::RoleText)) continue;
        auto* t = static_cast<Text*>(it.graphic);
        TextRoom room = RoomOf(it, m);
        if (room.scale <= 0.0f) continue;
        int px = t->fit_.ownPx;
        if (TextSizeGroup* g = t->sizeGroup.get())
            px = std::min(px, std::max(1, static_cast<int>(std::lround(g->units_ * room.scale))));
        if (px != t->fit_.shownPx) {
            t->fit_.shownPx = px;
            if (t->text().empty()) t->fit_.shownSize = glm::ivec2(0);
            else if (px == t->fit_.ownPx && t->fit_.ownSize.x >= 0) t->fit_.shownSize = t->fit_.ownSize;
            else t->fit_.shownSize = r.MeasureText(RequestFor(*t, room, px));
        }
        glm::vec2 c[4];
        PlaceText(it, room, t->alignment, t->fit_.shownSize.x / m.scale, t->fit_.shownSize.y / m.scale, c);
        t->fit_.lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
        t->fit_.hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    }
}

void UISystem::PrepareFrame() {
    Build(true);
    GiveBackAtRest();
    // The size has rested: what was drawn scaled is drawn again sharp, all of it.
    if (scaledShown_ && !Resizing()) {
        scaledShown_ = false;
        ++sharpened_;
        drawnValid_ = false;
    }
}

bool UISystem::CoversTarget(Renderer& r) const {
    // An opaque picture over the whole screen (a backdrop) leaves nothing of a clear to
    // see: at 1440 x 2560 the clear is a tenth of a frame.
    if (!built_) return false;
    const int W = r.OutputWidth(), H = r.OutputHeight();
    const ScreenMapping m = ScreenMapping::For(W, H);
    const bool resizing = Resizing();
    for (const Item& it : items_) {
        if (!(it.graphic->uiRole() & Component::RoleImage) || it.clip >= 0) continue;
        const auto* img = static_cast<const Image*>(it.graphic);
        if (!img->sprite || img->preserveAspect || (img->filled && img->fillAmount < 1.0f)) continue;
        if ((img->color * img->tint).a < 1.0f) continue;
        glm::vec2 p[4];
        for (int i = 0; i < 4; ++i) p[i] = m.ToPixels(it.corners[i]);
        // Upright, from the top left corner to the bottom right one (whole pixels as drawn).
        if (std::abs(p[0].x - p[1].x) > 0.01f || std::abs(p[1].y - p[2].y) > 0.01f || std::abs(p[3].x - p[2].x) > 0.01f)
            continue;
        const float x0 = std::min(p[0].x, p[3].x), x1 = std::max(p[0].x, p[3].x);
        const float y0 = std::min(p[0].y, p[1].y), y1 = std::max(p[0].y, p[1].y);
        if (x0 > 0.01f || y0 > 0.01f || x0 <= -1.0f || y0 <= -1.0f || x1 < W - 0.01f || y1 < H - 0.01f) continue;
        const glm::ivec2 px = PictureSize(it, m);
        const bool mirrored = Mirrored(it) && img->sprite->RasterAside();
        TexturePtr t = img->sprite->Peek(px.x, px.y, mirrored, TintOf(*img), false);
        const bool exact = t && t->width >= W && t->height >= H;
        if (!exact && resizing) t = img->sprite->Peek(px.x, px.y, mirrored, TintOf(*img), true);
        if (t && t->opaque && !t->blank && (exact || resizing)) return true;
    }
    return false;
}

bool UISystem::Resizing() const {
    return drawnW_ > 0 && std::chrono::steady_clock::now() - resizedAt_ <
                              std::chrono::duration<double>(kResizeRestSeconds);
}

void UISystem::GiveBackAtRest() {
    Engine* e = Engine::Current();
    if (!e || giveBackAt_ <= 0 || e->timeD() < giveBackAt_) return;
    giveBackAt_ = 0;
    // What the player can reach in one step keeps its pictures; the rest is drawn again
    // if the player goes back there.
    std::set<std::string> keep{e->sceneName()};
    for (const std::string& n : Engine::NextScenesOf(e->sceneName())) keep.insert(n);
    size_t freed = PictureCache::Get().GiveBack(keep);
    // What stays is packed until it is drawn again (the screen keeps what it shows).
    if (Renderer* r = e->renderer()) freed += PictureCache::Get().PackAtRest(*r);
    if (freed > 0) {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
}

// Builds again first, so the answer fits the elements as they are now. Going backwards finds the
// topmost graphic first. It takes the hit even if it has no handler, so nothing beneath it is
// reached.
Graphic* UISystem::HitTest(glm::vec2 p) {
    Build(false);
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (!it->graphic->raycastTarget) continue;
        // The part of an element cut off by its mask cannot be touched.
        if (it->clip >= 0 && !clips_[it->clip].Contains(p)) continue;
        if (PointInQuad(it->corners, p)) return it->graphic;
    }
    return nullptr;
}

// The nearest suitable handler wins, starting with the object itself. Each kind of event is looked
// up apart, so a press on a button in a scrolling list can click the button and drag the list.
PointerHandler* UISystem::FindHandler(GameObject* from, bool (PointerHandler::*pred)() const) const {
    for (GameObject* o = from; o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && c->IsActiveAndEnabled() && (h->*pred)()) return h;
        }
    }
    return nullptr;
}

void UISystem::OnSceneUnload() {
    // The outgoing screen's pictures stay on the window only until the new one is drawn.
    BeginSpriteScreen();
    // The next frame has nothing to compare with, so DirtyRegion asks for a full redraw.
    drawnValid_ = false;
    down_ = dragging_ = false;
    // These are plain pointers into the outgoing scene, as are those in items_; a press still held
    // does not carry over to the next screen.
    clickTarget_ = dragTarget_ = nullptr;
    clickComp_ = dragComp_ = nullptr;
    items_.clear();
    clips_.clear();
}

void UISystem::HandleInput(const InputFrame& in) {
    Engine* e = Engine::Current();
    auto alive = [e](Component* c) { return c && e && e->IsAlive(c); };
    PointerEvent ev{in.pointer, in.pointerDelta, pressPos_};
    if (in.pointerPressed) {
        Graphic* hit = HitTest(in.pointer);
        GameObject* obj = hit ? hit->gameObject() : nullptr;
        down_ = true;
        dragging_ = false;
        pressPos_ = in.pointer;
        ev.pressPosition = pressPos_;
        clickTarget_ = obj ? FindHandler(obj, &PointerHandler::HandlesClick) : nullptr;
        dragTarget_ = obj ? FindHandler(obj, &PointerHandler::HandlesDrag) : nullptr;
        // A finger that stops a coasting list presses nothing in it.
        if (dragTarget_ && dragTarget_ != clickTarget_ && dragTarget_->CatchPress()) clickTarget_ = nullptr;
        clickComp_ = dynamic_cast<Component*>(clickTarget_);
        dragComp_ = dynamic_cast<Component*>(dragTarget_);
        if (clickTarget_) clickTarget_->OnPointerDown(ev);
        if (dragTarget_ && dragTarget_ != clickTarget_) dragTarget_->OnPointerDown(ev);
    }
    if (down_ && in.pointerHeld && !in.pointerPressed && glm::length(in.pointerDelta) > 0.0f) {
        if (dragTarget_ && alive(dragComp_)) {
            if (!dragging_ && (!dragTarget_->DragCancelsClick() || glm::length(in.pointer - pressPos_) > kDragThreshold)) {
                dragging_ = true;
                dragTarget_->OnBeginDrag(ev);
                if (dragTarget_->DragCancelsClick() && clickTarget_ && clickTarget_ != dragTarget_) {
                    if (alive(clickComp_)) clickTarget_->OnPointerUp(ev);
                    clickTarget_ = nullptr;
                    clickComp_ = nullptr;
                }
            }
            if (dragging_) dragTarget_->OnDrag(ev);
        }
    }
    if (in.pointerReleased && down_) {
        down_ = false;
        if (dragging_ && dragTarget_ && alive(dragComp_)) dragTarget_->OnEndDrag(ev);
        dragging_ = false;
        Graphic* hit = HitTest(in.pointer);
        PointerHandler* releaseClick = hit ? FindHandler(hit->gameObject(), &PointerHandler::HandlesClick) : nullptr;
        bool same = clickTarget_ && releaseClick == clickTarget_ && alive(clickComp_);
        if (clickTarget_ && alive(clickComp_)) clickTarget_->OnPointerUp(ev);
        if (dragTarget_ && dragTarget_ != clickTarget_ && alive(dragComp_)) dragTarget_->OnPointerUp(ev);
        if (same) clickTarget_->OnPointerClick(ev);
        clickTarget_ = dragTarget_ = nullptr;
        clickComp_ = dragComp_ = nullptr;
    }
    if (in.wheel != 0.0f) {
        Graphic* hit = HitTest(in.pointer);
        if (hit)
            if (auto* h = FindHandler(hit->gameObject(), &PointerHandler::HandlesScroll)) h->OnScroll(in.wheel);
    }
}

// The pixel size a picture is drawn at, as the cache keys it.
glm::ivec2 UISystem::PictureSize(const Item& it, const ScreenMapping& m) {
    // Preparing and drawing must both get their sizes here: one pixel of difference would be
    // another cache key, and the prepared picture would not be found.
    auto* img = static_cast<Image*>(it.graphic);
    glm::vec2 p0 = m.ToPixels(it.corners[0]), p1 = m.ToPixels(it.corners[1]), p3 = m.ToPixels(it.corners[3]);
    int pw = static_cast<int>(std::lround(glm::length(p3 - p0)));
    int ph = static_cast<int>(std::lround(glm::length(p1 - p0)));
    if (img->preserveAspect && img->sprite) {
        float a = img->sprite->Aspect();
        // Shrinks the side that is too long. A 200 x 100 rect with a square picture gives 100 x
        // 100; a 100 x 200 one does as well.
        if (ph > 0 && static_cast<float>(pw) / ph > a) pw = static_cast<int>(std::lround(ph * a));
        else if (a > 0) ph = static_cast<int>(std::lround(pw / a));
    }
    return {std::max(pw, 1), std::max(ph, 1)};
}

// Whether the picture shows left and right swapped on the screen (turned about its
// vertical axis): it is then drawn upright from a mirrored texture.
bool UISystem::Mirrored(const Item& it) { return it.corners[3].x < it.corners[0].x; }

// A painted picture's colour as a tint baked into its texture (kNoTint: drawn tinted).
uint32_t UISystem::TintOf(const Image& img) {
    // Alpha is left out and stays in the drawing colour, so fading does not need a new picture for
    // each step. Full white comes out as kNoTint itself.
    if (!img.sprite || !img.sprite->Tintable()) return Sprite::kNoTint;
    Color c = img.color * img.tint;
    auto ch = [](float f) { return static_cast<uint32_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
}

// Compares the upright box around the item. One that only touches the clip's edge is outside, as
// no area of it would show. An item without a clip is never outside, even off the screen.
bool UISystem::OutsideClip(const Item& it) const {
    if (it.clip < 0) return false;
    const Rect& c = clips_[it.clip];
    glm::vec2 lo = glm::min(glm::min(it.corners[0], it.corners[1]), glm::min(it.corners[2], it.corners[3]));
    glm::vec2 hi = glm::max(glm::max(it.corners[0], it.corners[1]), glm::max(it.corners[2], it.corners[3]));
    return hi.x <= c.x || lo.x >= c.x + c.width || hi.y <= c.y || lo.y >= c.y + c.height;
}

void UISystem::QueueAhead(Renderer& r) {
    Build(false);
    ScreenMapping m = ScreenMapping::For(r.OutputWidth(), r.OutputHeight());
    for (auto& it : items_) {
        // Rows scrolled out of view are not queued. Fully transparent images are, as they may fade
        // in later.
        if (!(it.graphic->uiRole() & Component::RoleImage) || OutsideClip(it)) continue;
        auto* img = static_cast<Image*>(it.graphic);
        if (!img->sprite) continue;
        glm::ivec2 px = PictureSize(it, m);
        QueueSpritePreparation(img->sprite, px.x, px.y, Mirrored(it), TintOf(*img));
    }
    // The list was only for this look ahead: clearing built_ makes the next frame build its own.
    items_.clear();
    clips_.clear();
    built_ = false;
}

bool UISystem::PrepareAhead(Renderer& r, double budgetMs) { return PrepareQueuedSprites(r, budgetMs); }

// The pictures, then the texts, of the frame about to be drawn (after PrepareFrame).
bool UISystem::PrepareShown(Renderer& r, double budgetMs) {
    auto began = std::chrono::steady_clock::now();
    auto spent = [&] { return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count(); };
    if (!built_) Build(true);
    ScreenMapping m = ScreenMapping::For(r.OutputWidth(), r.OutputHeight());
    for (auto& it : items_) {
        if (!(it.graphic->uiRole() & Component::RoleImage) || OutsideClip(it)) continue;
        auto* img = static_cast<Image*>(it.graphic);
        if (!img->sprite || (img->color * img->tint).a <= 0.001f) continue;
        glm::ivec2 px = PictureSize(it, m);
        QueueSpriteForShow(img->sprite, px.x, px.y, Mirrored(it), TintOf(*img));
    }
    if (PrepareSpritesForShow(r, budgetMs)) return true;
    // A text met first is drawn into the renderer's cache, where the frame finds it.
    for (auto& it : items_) {
        if (!(it.graphic->uiRole() & Component::RoleText) || OutsideClip(it)) continue;
        if (spent() >= budgetMs) return true;
        TextRequest req;
        Color col;
        if (TextRequestOf(r, it, m, req, col)) r.RenderText(req);
    }
    return textsLeft_;
}

// The canvas box an item covers, within its clip.
Rect UISystem::Bounds(const Item& it) const {
    glm::vec2 lo = glm::min(glm::min(it.corners[0], it.corners[1]), glm::min(it.corners[2], it.corners[3]));
    glm::vec2 hi = glm::max(glm::max(it.corners[0], it.corners[1]), glm::max(it.corners[2], it.corners[3]));
    if (it.clip >= 0) {
        const Rect& c = clips_[it.clip];
        lo = glm::max(lo, glm::vec2(c.x, c.y));
        hi = glm::min(hi, glm::vec2(c.x + c.width, c.y + c.height));
    }
    // An item wholly outside its clip gets a size of 0 instead of a negative one.
    return Rect{lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

// Same elements in the same order, some changed: the pixels of the changed ones,
// before and after. Texts may spill past their rects, lines are drawn by their owner:
// a change of either redraws everything.
std::optional<PixelRect> UISystem::DirtyRegion(Renderer& r) const {
    if (!drawnValid_ || itemHashes_.size() != items_.size() || drawnClips_.size() != clips_.size()) return std::nullopt;
    for (size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].x != drawnClips_[i].x || clips_[i].y != drawnClips_[i].y || clips_[i].width != drawnClips_[i].width ||
            clips_[i].height != drawnClips_[i].height)
            return std::nullopt;
    bool any = false;
    glm::vec2 lo{1e9f}, hi{-1e9f};
    auto add = [&](const Rect& b) {
        if (b.width <= 0 || b.height <= 0) return;
        lo = glm::min(lo, glm::vec2(b.x, b.y));
        hi = glm::max(hi, glm::vec2(b.x + b.width, b.y + b.height));
        any = true;
    };
    // What came or went between the same items before and after it (a banner shown, a
    // panel hidden) is redrawn where it is or was, like an item that changed.
    const size_t n = items_.size(), d = drawn_.size();
    size_t pre = 0, post = 0;
    while (pre < n && pre < d && drawn_[pre].graphic == items_[pre].graphic) ++pre;
    while (post < n - pre && post < d - pre && drawn_[d - 1 - post].graphic == items_[n - 1 - post].graphic) ++post;
    for (size_t i = pre; i < d - post; ++i) {
        if (drawn_[i].line) return std::nullopt;
        add(drawn_[i].bounds);
    }
    for (size_t i = pre; i < n - post; ++i) {
        if (items_[i].graphic->uiRole() & Component::RoleLine) return std::nullopt;
        add(Bounds(items_[i]));
    }
    for (size_t i = 0; i < n; ++i) {
        if (i >= pre && i < n - post) continue;
        const Drawn& was = drawn_[i < pre ? i : i + d - n];
        if (was.hash == itemHashes_[i]) continue;
        if (items_[i].graphic->uiRole() & Component::RoleLine) return std::nullopt;
        add(was.bounds);
        add(Bounds(items_[i]));
    }
    ScreenMapping m = ScreenMapping::For(r.OutputWidth(), r.OutputHeight());
    if (!any) return PixelRect{0, 0, 0, 0};
    glm::vec2 a = m.ToPixels({lo.x, hi.y}), b = m.ToPixels({hi.x, lo.y});
    // A margin for antialiased edges and text that reaches past its box.
    const int pad = 2 + static_cast<int>(std::ceil(4 * m.scale));
    int x0 = std::max(0, static_cast<int>(std::floor(a.x)) - pad), y0 = std::max(0, static_cast<int>(std::floor(a.y)) - pad);
    int x1 = std::min(r.OutputWidth(), static_cast<int>(std::ceil(b.x)) + pad);
    int y1 = std::min(r.OutputHeight(), static_cast<int>(std::ceil(b.y)) + pad);
    if (x1 <= x0 || y1 <= y0) return PixelRect{0, 0, 0, 0};
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

void UISystem::Render(Renderer& r) {
    if (!built_) Build(true);
    ScreenMapping m = ScreenMapping::For(r.OutputWidth(), r.OutputHeight());
    // A frame that redraws only a region skips what lies wholly outside it.
    std::optional<Rect> region;
    if (auto fc = r.FrameClip()) {
        glm::vec2 a = m.ToCanvas({static_cast<float>(fc->x), static_cast<float>(fc->y + fc->h)});
        glm::vec2 b = m.ToCanvas({static_cast<float>(fc->x + fc->w), static_cast<float>(fc->y)});
        region = Rect{a.x, a.y, b.x - a.x, b.y - a.y};
    }
    // What a partial frame skips is still on the screen as the last whole frame drew it.
    // (The budget first: what the last frame drew is still on the screen while it applies.)
    SetSpriteCacheBudget(SpriteCacheBudgetFor(r.OutputWidth(), r.OutputHeight()));
    BeginSpriteFrame(!region);
    if (r.OutputWidth() != drawnW_ || r.OutputHeight() != drawnH_) {
        if (drawnW_ > 0) resizedAt_ = std::chrono::steady_clock::now();
        drawnW_ = r.OutputWidth();
        drawnH_ = r.OutputHeight();
    }
    const bool resizing = Resizing();
    r.SetQuickScaling(resizing);
    std::vector<const Item*> shown;
    std::vector<SpriteWant> pictures;
    for (auto& it : items_) {
        // Scrolled out of view: nothing of it would show.
        if (OutsideClip(it)) continue;
        if (region && !(it.graphic->uiRole() & Component::RoleLine)) {
            Rect b = Bounds(it);
            // Texts may reach a little past their rects.
            const float pad = (it.graphic->uiRole() & Component::RoleText) ? 8.0f : 1.0f;
            if (b.x - pad >= region->x + region->width || b.x + b.width + pad <= region->x ||
                b.y - pad >= region->y + region->height || b.y + b.height + pad <= region->y)
                continue;
        }
        shown.push_back(&it);
        if (it.graphic->uiRole() & Component::RoleImage) {
            auto* img = static_cast<Image*>(it.graphic);
            if (!img->sprite || !img->sprite->RasterAside() || (img->color * img->tint).a <= 0.001f) continue;
            glm::ivec2 px = PictureSize(it, m);
            if (img->sprite->Cached(px.x, px.y, Mirrored(it), TintOf(*img))) continue;
            // Made at another size: drawn from that one until the size rests.
            if (resizing && img->sprite->CachedAtAnySize(Mirrored(it), TintOf(*img))) continue;
            pictures.push_back({img->sprite, px.x, px.y, Mirrored(it), TintOf(*img)});
        }
    }
    // A new screen's pictures all at once, side by side (a big one in strips), before the
    // first is drawn.
    if (!pictures.empty()) PrepareSprites(r, pictures);
    int lastClip = -2;
    for (const Item* item : shown) {
        const Item& it = *item;
        if (it.clip != lastClip) {
            if (it.clip < 0) r.SetClip(std::nullopt);
            else {
                const Rect& c = clips_[it.clip];
                glm::vec2 a = m.ToPixels({c.x, c.y + c.height});
                glm::vec2 b = m.ToPixels({c.x + c.width, c.y});
                r.SetClip(PixelRect{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                                    static_cast<int>(std::ceil(b.x - a.x)), static_cast<int>(std::ceil(b.y - a.y))});
            }
            lastClip = it.clip;
        }
        if (it.graphic->uiRole() & Component::RoleImage) DrawImage(r, it, m);
        else if (it.graphic->uiRole() & Component::RoleText) DrawText(r, it, m);
        else if (it.graphic->uiRole() & Component::RoleLine) it.graphic->DrawOnCanvas(r, m);
    }
    r.SetClip(std::nullopt);
    r.SetQuickScaling(false);
    EndSpriteFrame();
    // Once the screen has rested a while, pictures of screens out of reach go.
    if (Engine* e = Engine::Current()) {
        giveBackAt_ = e->timeD() + kGiveBackSeconds;
        e->WakeAt(giveBackAt_);
        if (scaledShown_) e->WakeAt(e->timeD() + kResizeRestSeconds + 0.01);
    }
    drawn_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        drawn_.push_back(Drawn{items_[i].graphic, i < itemHashes_.size() ? itemHashes_[i] : 0, Bounds(items_[i]),
                               (items_[i].graphic->uiRole() & Component::RoleLine) != 0});
    drawnClips_ = clips_;
    drawnValid_ = itemHashes_.size() == items_.size();
}

void UISystem::DrawImage(Renderer& r, const Item& it, const ScreenMapping& m) {
    auto* img = static_cast<Image*>(it.graphic);
    Color col = img->color * img->tint;
    if (col.a <= 0.001f) return;
    glm::vec2 c[4];
    for (int i = 0; i < 4; ++i) c[i] = it.corners[i];
    glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    if (img->preserveAspect && img->sprite) {
        float w = glm::length(c[3] - c[0]), h = glm::length(c[1] - c[0]);
        float a = img->sprite->Aspect();
        if (w > 0 && h > 0) {
            float fw = w, fh = h;
            if (w / h > a) fw = h * a; else fh = w / a;
            glm::vec2 ux = (c[3] - c[0]) / w, uy = (c[1] - c[0]) / h;
            glm::vec2 center = (c[0] + c[2]) * 0.5f;
            c[0] = center - ux * fw * 0.5f - uy * fh * 0.5f;
            c[1] = center - ux * fw * 0.5f + uy * fh * 0.5f;
            c[2] = center + ux * fw * 0.5f + uy * fh * 0.5f;
            c[3] = center + ux * fw * 0.5f - uy * fh * 0.5f;
        }
    }
    if (img->filled && img->fillAmount < 1.0f) {
        float f = std::clamp(img->fillAmount, 0.0f, 1.0f);
        if (f <= 0.0f) return;
        if (img->fillMethod == Image::FillMethod::Horizontal) {
            if (img->fillOrigin == 0) {
                c[2] = c[1] + (c[2] - c[1]) * f; c[3] = c[0] + (c[3] - c[0]) * f;
                uv[2].x = uv[3].x = f;
            } else {
                c[1] = c[2] + (c[1] - c[2]) * f; c[0] = c[3] + (c[0] - c[3]) * f;
                uv[0].x = uv[1].x = 1.0f - f;
            }
        } else {
            if (img->fillOrigin == 0) {
                c[1] = c[0] + (c[1] - c[0]) * f; c[2] = c[3] + (c[2] - c[3]) * f;
                uv[1].y = uv[2].y = 1.0f - f;
            } else {
                c[0] = c[1] + (c[0] - c[1]) * f; c[3] = c[2] + (c[3] - c[2]) * f;
                uv[0].y = uv[3].y = f;
            }
        }
    }
    const Texture* tex = nullptr;
    TexturePtr holder;
    if (img->sprite) {
        glm::ivec2 px = PictureSize(it, m);
        const bool mirrored = Mirrored(it) && img->sprite->RasterAside();
        const uint32_t tint = TintOf(*img);
        if (Resizing() && !img->sprite->Cached(px.x, px.y, mirrored, tint))
            if ((holder = img->sprite->TextureAtAnySize(mirrored, tint))) scaledShown_ = true;
        if (!holder) holder = img->sprite->TextureFor(r, px.x, px.y, mirrored, tint);
        // The tint is in the picture's own colours.
        if (tint != Sprite::kNoTint) col.r = col.g = col.b = 1.0f;
        tex = holder.get();
        if (!tex || tex->blank) return;
        // The mirrored texture read the other way round is the same picture, now upright.
        if (mirrored)
            for (auto& u : uv) u.x = 1.0f - u.x;
    }
    Vertex v[4];
    for (int i = 0; i < 4; ++i) v[i] = Vertex{m.ToPixels(c[i]), col, uv[i]};
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawTriangles(tex, v, 4, idx, 6);
}

// The one place where a text's request is made for drawing, shared by PrepareShown and DrawText:
// both must ask for exactly the same text, or the prepared one would not be found. False when
// nothing would show.
bool UISystem::TextRequestOf(Renderer& r, const Item& it, const ScreenMapping& m, TextRequest& req, Color& col) {
    auto* t = static_cast<Text*>(it.graphic);
    col = t->color * t->tint;
    if (col.a <= 0.001f || t->text().empty()) return false;
    TextRoom room = RoomOf(it, m);
    if (room.scale <= 0.0f) return false;
    // Fitted by the layout pass; a text drawn without one fits itself alone.
    int px = t->fit_.shownPx > 0 && t->fit_.key == FitKey(*t, room) ? t->fit_.shownPx : BestFit(r, *t, room).px;
    req = RequestFor(*t, room, px);
    req.rgb = RgbOf(col);
    // The colour is already in the request, so the quad is drawn white and carries only the alpha:
    // a text can fade without being rendered again.
    col = Color{1, 1, 1, col.a};
    return true;
}

void UISystem::DrawText(Renderer& r, const Item& it, const ScreenMapping& m) {
    auto* t = static_cast<Text*>(it.graphic);
    TextRequest req;
    Color col;
    if (!TextRequestOf(r, it, m, req, col)) return;
    TextRoom room = RoomOf(it, m);
    TexturePtr tex = r.RenderText(req);
    if (!tex) return;
    // While the size changes a text kept at a near size may stand in (a renderer's
    // choice): the sharp redraw once the size rests draws it at its own.
    if (Resizing()) scaledShown_ = true;
    glm::vec2 c[4];
    PlaceText(it, room, t->alignment, tex->width / room.scale * it.pixelScale, tex->height / room.scale * it.pixelScale, c);
    glm::vec2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = m.ToPixels(c[i]);
        v[i] = Vertex{p, col, uv[i]};
    }
    // Snap to whole pixels when upright, so text stays crisp.
    if (std::abs(room.ux.y) < 1e-4f && room.ux.x > 0) {
        glm::vec2 d = glm::round(v[1].position) - v[1].position;
        for (auto& vv : v) vv.position += d;
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    r.DrawTriangles(tex.get(), v, 4, idx, 6);
}

}  // namespace orv
