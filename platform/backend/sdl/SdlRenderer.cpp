// SPDX-License-Identifier: MIT
#include "platform/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <set>
#include <utility>

#include "platform/backend/sdl/GpuDepth.h"
#include "platform/backend/sdl/Libraries.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "platform/core/PixelRuns.h"
#include "platform/core/Workers.h"

namespace orv::sdl {

std::string FontPath(bool bold) {
    const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/local/share/fonts/truetype/dejavu/",
                            "/usr/share/fonts/dejavu/", "/usr/share/fonts/TTF/"}) {
        std::string p = std::string(dir) + name;
        if (Files::Exists(p)) return p;
    }
    std::string bundled = Files::AssetPath(std::string("fonts/") + name);
    if (Files::Exists(bundled)) return bundled;
    throw std::runtime_error(std::string("Font file ") + name +
                             " not found (install the Debian package fonts-dejavu-core)");
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Surface* surface) : r_(r), surface_(surface) {
    // The SVG reader may set SDL's error text on a helper thread; SDL keeps it per thread.
    SetHelperCleanup(&SDL_TLSCleanup);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r_, &info) == 0 && info.name) software_ = std::string(info.name) == "software";
    if (!software_) gpuDepth_ = GpuDepth::For(r_);
    // In software a picture in the screen's own format is copied without converting.
    if (software_) {
        Uint32 f = SDL_PIXELFORMAT_UNKNOWN;
        if (surface_) f = surface_->format->format;
        else if (SDL_Window* win = SDL_RenderGetWindow(r_)) f = SDL_GetWindowPixelFormat(win);
        Uint32 rm = 0, gm = 0, bm = 0, am = 0;
        int bpp = 0;
        if (f != SDL_PIXELFORMAT_UNKNOWN && SDL_PixelFormatEnumToMasks(f, &bpp, &rm, &gm, &bm, &am) && bpp == 32 &&
            rm == 0x00ff0000u && gm == 0x0000ff00u && bm == 0x000000ffu) {
            frameFormat_ = SDL_PIXELFORMAT_ARGB8888;
            opaqueFrameFormat_ = f;
        }
    }
}

bool SdlRenderer::SupportsPartialRedraw() const { return software_ || keepsScreen_; }

bool SdlRenderer::DrawDepthTested(const PixelRect& clip, const DepthVertex* v, int count, int opaqueCount) {
    if (!gpuDepth_ || target_) return false;
    PixelRect c = clip;
    if (frameClip_) {
        const int x0 = std::max(c.x, frameClip_->x), y0 = std::max(c.y, frameClip_->y);
        const int x1 = std::min(c.x + c.w, frameClip_->x + frameClip_->w);
        const int y1 = std::min(c.y + c.h, frameClip_->y + frameClip_->h);
        if (x1 <= x0 || y1 <= y0) return true;  // nothing of it is drawn this frame
        c = {x0, y0, x1 - x0, y1 - y0};
    }
    const bool drawn = gpuDepth_->Draw(r_, c, v, count, opaqueCount);
    SetClip(std::nullopt);
    return drawn;
}

void SdlRenderer::SetFrameClip(const std::optional<PixelRect>& clip) {
    frameClip_ = clip;
    SetClip(std::nullopt);
}

SdlRenderer::~SdlRenderer() {
    gpuDepth_.reset();
    textCache_.clear();
    target_.reset();
    frameTexture_.reset();
    for (auto& [k, f] : fonts_) Texts()->CloseFont(f.font);
    if (owns_) {
        SDL_DestroyRenderer(r_);
        if (surface_) SDL_FreeSurface(surface_);
    }
}

int SdlRenderer::OutputWidth() const {
    if (target_) return target_->width;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return w;
}

int SdlRenderer::OutputHeight() const {
    if (target_) return target_->height;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return h;
}

glm::ivec2 SdlRenderer::ScreenSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    return {w, h};
}

void SdlRenderer::Clear(const Color& c) {
    SDL_SetRenderDrawColor(r_, Uint8(c.r * 255), Uint8(c.g * 255), Uint8(c.b * 255), Uint8(c.a * 255));
    if (frameClip_ && !target_) {
        // A clear ignores the clip: fill the region instead.
        SDL_Rect rc{frameClip_->x, frameClip_->y, frameClip_->w, frameClip_->h};
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(r_, &rc);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        return;
    }
    SDL_RenderClear(r_);
}

// Upright quads (most of the UI) are drawn as rectangle copies, much faster than
// triangles in the software renderer; anything rotated or sheared goes as triangles.
static bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

bool SdlRenderer::DrawUprightQuad(const Texture* tex, const Vertex* v) {
    constexpr float e = 0.01f;
    // Corners: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right (as the UI emits them).
    if (std::abs(v[0].position.x - v[1].position.x) > e || std::abs(v[3].position.x - v[2].position.x) > e ||
        std::abs(v[1].position.y - v[2].position.y) > e || std::abs(v[0].position.y - v[3].position.y) > e)
        return false;
    if (!SameColor(v[0].color, v[1].color) || !SameColor(v[0].color, v[2].color) || !SameColor(v[0].color, v[3].color))
        return false;
    float left = std::min(v[0].position.x, v[3].position.x), right = std::max(v[0].position.x, v[3].position.x);
    float top = std::min(v[0].position.y, v[1].position.y), bottom = std::max(v[0].position.y, v[1].position.y);
    SDL_FRect dst{left, top, right - left, bottom - top};
    const Color& c = v[0].color;
    auto ch = [](float f) { return Uint8(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    if (!tex) {
        SDL_SetRenderDrawColor(r_, ch(c.r), ch(c.g), ch(c.b), ch(c.a));
        // A fill with its edges on whole pixels: the software renderer truncates the corner
        // and the size apart, which left the last row of a strip (a banner at 518 x 921) unfilled.
        SDL_FRect edges{std::round(left), std::round(top), 0.0f, 0.0f};
        edges.w = std::max(std::round(right) - edges.x, dst.w > 0.0f ? 1.0f : 0.0f);
        edges.h = std::max(std::round(bottom) - edges.y, dst.h > 0.0f ? 1.0f : 0.0f);
        // An opaque fill needs no blending (a plain fill is far cheaper in software).
        bool opaque = c.a >= 0.999f;
        if (opaque) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(r_, &edges);
        if (opaque) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        return true;
    }
    SDL_Texture* t = Native(tex);
    if (!t) return true;
    glm::vec2 uvTL = v[1].uv, uvBR = v[3].uv;
    float u0 = std::min(uvTL.x, uvBR.x), u1 = std::max(uvTL.x, uvBR.x);
    float w0 = std::min(uvTL.y, uvBR.y), w1 = std::max(uvTL.y, uvBR.y);
    SDL_Rect src{int(std::lround(u0 * tex->width)), int(std::lround(w0 * tex->height)),
                 int(std::lround((u1 - u0) * tex->width)), int(std::lround((w1 - w0) * tex->height))};
    if (src.w <= 0 || src.h <= 0) return true;
    bool mirroredX = v[3].position.x < v[0].position.x;
    bool uvReversedX = uvBR.x < uvTL.x;
    bool mirroredY = v[1].position.y > v[0].position.y;
    bool uvReversedY = uvTL.y > uvBR.y;
    int flip = SDL_FLIP_NONE;
    if (mirroredX != uvReversedX) flip |= SDL_FLIP_HORIZONTAL;
    if (mirroredY != uvReversedY) flip |= SDL_FLIP_VERTICAL;
    // Only the part with visible pixels is drawn: blending transparent margins costs as
    // much as blending the picture.
    SDL_Rect part = src;
    if (flip == SDL_FLIP_NONE && tex->visible.w > 0) {
        const PixelRect& vis = tex->visible;
        int x0 = std::max(src.x, vis.x), y0 = std::max(src.y, vis.y);
        int x1 = std::min(src.x + src.w, vis.x + vis.w), y1 = std::min(src.y + src.h, vis.y + vis.h);
        if (x1 <= x0 || y1 <= y0) return true;
        part = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    }
    SDL_SetTextureColorMod(t, ch(c.r), ch(c.g), ch(c.b));
    SDL_SetTextureAlphaMod(t, ch(c.a));
    const bool fade = tex->opaque && ch(c.a) < 255;
    if (fade) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    // The software renderer's flipped copy goes through a slow path: plain copies when upright.
    // (Read when the queued copy is carried out, so set for every copy that may scale.)
    const SDL_ScaleMode scale = quickScaling_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
    if (flip != SDL_FLIP_NONE) {
        SDL_SetTextureScaleMode(t, scale);
        SDL_RenderCopyExF(r_, t, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    } else if (std::abs(dst.w - src.w) < 1.0f && std::abs(dst.h - src.h) < 1.0f) {
        // Made for this size: a copy pixel for pixel, on whole pixels, is several times
        // cheaper in software than a copy scaled by a fraction of a pixel.
        // (Whole pixels as SDL takes a fractional rect: truncated.)
        const int ox = static_cast<int>(dst.x) - src.x, oy = static_cast<int>(dst.y) - src.y;
        if (!tex->parts.empty() && ch(c.a) == 255) {
            // Its opaque regions copied, its mixed ones blended, its clear inside skipped.
            for (const PicturePart& p : tex->parts) {
                const int x0 = std::max(p.rect.x, src.x), y0 = std::max(p.rect.y, src.y);
                const int x1 = std::min(p.rect.x + p.rect.w, src.x + src.w), y1 = std::min(p.rect.y + p.rect.h, src.y + src.h);
                if (x1 <= x0 || y1 <= y0) continue;
                SDL_Rect from{x0, y0, x1 - x0, y1 - y0}, to{x0 + ox, y0 + oy, x1 - x0, y1 - y0};
                if (p.opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(r_, t, &from, &to);
                if (p.opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            }
        } else {
            SDL_Rect whole{part.x + ox, part.y + oy, part.w, part.h};
            SDL_RenderCopy(r_, t, &part, &whole);
        }
    } else {
        const float kx = dst.w / src.w, ky = dst.h / src.h;
        t = InScreenFormat(tex);
        SDL_SetTextureScaleMode(t, scale);
        auto X = [&](int x) { return static_cast<int>(std::lround(dst.x + (x - src.x) * kx)); };
        auto Y = [&](int y) { return static_cast<int>(std::lround(dst.y + (y - src.y) * ky)); };
        if (quickScaling_ && !tex->parts.empty() && ch(c.a) == 255) {
            // Nearest pixels need no neighbours across a part's edge: its opaque regions
            // copied, its mixed ones blended, its clear inside skipped. The edges are
            // rounded alike for the parts either side, so they meet without a seam.
            for (const PicturePart& p : tex->parts) {
                const int x0 = std::max(p.rect.x, src.x), y0 = std::max(p.rect.y, src.y);
                const int x1 = std::min(p.rect.x + p.rect.w, src.x + src.w), y1 = std::min(p.rect.y + p.rect.h, src.y + src.h);
                if (x1 <= x0 || y1 <= y0) continue;
                SDL_Rect from{x0, y0, x1 - x0, y1 - y0}, to{X(x0), Y(y0), X(x1) - X(x0), Y(y1) - Y(y0)};
                if (to.w <= 0 || to.h <= 0) continue;
                if (p.opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
                SDL_RenderCopy(r_, t, &from, &to);
                if (p.opaque) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            }
        } else if (quickScaling_) {
            // On whole pixels, its edges rounded: a backdrop reaches the screen's last row.
            SDL_Rect to{X(part.x), Y(part.y), X(part.x + part.w) - X(part.x), Y(part.y + part.h) - Y(part.y)};
            if (to.w > 0 && to.h > 0) SDL_RenderCopy(r_, t, &part, &to);
        } else {
            SDL_FRect to{dst.x + (part.x - src.x) * kx, dst.y + (part.y - src.y) * ky, part.w * kx, part.h * ky};
            SDL_RenderCopyF(r_, t, &part, &to);
        }
    }
    if (fade) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    return true;
}

void SdlRenderer::DrawTriangles(const Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) {
    if (count == 4 && indexCount == 6 && indices[0] == 0 && indices[1] == 1 && indices[2] == 2 && indices[3] == 0 &&
        indices[4] == 2 && indices[5] == 3 && DrawUprightQuad(tex, v))
        return;
    static thread_local std::vector<SDL_Vertex> sv;
    sv.resize(count);
    // Untextured and fully opaque: blending changes nothing, and without it the software
    // renderer fills each triangle in place instead of through a temporary surface.
    bool opaque = !tex;
    for (int i = 0; i < count; ++i) {
        sv[i].position = SDL_FPoint{v[i].position.x, v[i].position.y};
        auto ch = [](float f) { return Uint8(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
        sv[i].color = SDL_Color{ch(v[i].color.r), ch(v[i].color.g), ch(v[i].color.b), ch(v[i].color.a)};
        sv[i].tex_coord = SDL_FPoint{v[i].uv.x, v[i].uv.y};
        if (sv[i].color.a != 255) opaque = false;
    }
    SDL_Texture* t = tex ? Native(tex) : nullptr;
    if (tex && !t) return;
    if (opaque) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(r_, t, sv.data(), count, indices, indexCount);
    if (opaque) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::SetClip(const std::optional<PixelRect>& clip) {
    std::optional<PixelRect> c = clip;
    if (frameClip_ && !target_) {
        if (!c) c = frameClip_;
        else {
            int x0 = std::max(c->x, frameClip_->x), y0 = std::max(c->y, frameClip_->y);
            int x1 = std::min(c->x + c->w, frameClip_->x + frameClip_->w);
            int y1 = std::min(c->y + c->h, frameClip_->y + frameClip_->h);
            c = PixelRect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        }
    }
    if (!c) { SDL_RenderSetClipRect(r_, nullptr); return; }
    SDL_Rect rc{c->x, c->y, std::max(c->w, 0), std::max(c->h, 0)};
    SDL_RenderSetClipRect(r_, &rc);
}

TexturePtr SdlRenderer::CreateTarget(int w, int h) {
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) {
        Log::Error(std::string("Cannot create a render target: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<SdlTexture>(t, w, h);
}

TexturePtr SdlRenderer::CopyOfTarget() {
    // In software a read-back is a copy in memory, and it tells which pixels are opaque.
    if (software_ || !target_) return nullptr;
    TexturePtr source = target_;
    TexturePtr copy = CreateTarget(source->width, source->height);
    if (!copy) return nullptr;
    SDL_Texture* src = static_cast<SdlTexture*>(source.get())->tex;
    SDL_SetRenderTarget(r_, static_cast<SdlTexture*>(copy.get())->tex);
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(r_, src, nullptr, nullptr);
    SDL_SetTextureBlendMode(src, SDL_BLENDMODE_BLEND);
    SetTarget(source);
    return copy;
}

void SdlRenderer::SetTarget(const TexturePtr& target) {
    target_ = target;
    SDL_SetRenderTarget(r_, target ? static_cast<SdlTexture*>(target.get())->tex : nullptr);
    SetClip(std::nullopt);
}

std::vector<uint8_t> SdlRenderer::ReadPixels() {
    int w = OutputWidth(), h = OutputHeight();
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ABGR8888, px.data(), w * 4) != 0)
        Log::Error(std::string("Cannot read pixels: ") + SDL_GetError());
    return px;
}

TexturePtr SdlRenderer::CreateTexture(int w, int h, const std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * h * 4) return nullptr;
    std::shared_ptr<SdlTexture> out = NewTexture(SDL_PIXELFORMAT_ABGR8888, w, h, rgba.data(), w * 4);
    if (!out) return nullptr;
    SDL_Texture* t = out->tex;
    // Read back from a target cleared to a solid colour, every pixel is opaque: copied,
    // not blended (several times faster in software, the same picture).
    const size_t n = static_cast<size_t>(w) * h;
    uint32_t all = rgba.size() >= n * 4 ? 0xffffffffu : 0u;
    for (size_t i = 0; i < n && all; i += 1024) {
        const size_t end = std::min(n, i + 1024);
        for (size_t k = i; k < end; ++k) all &= rgba[k * 4 + 3];
    }
    const bool opaque = all == 0xff;
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    out->opaque = opaque;
    return out;
}

Renderer::FramePixels SdlRenderer::LockFrameTexture(int w, int h, const PixelRect& part, bool opaque) {
    // A GPU may still be drawing from last frame's pixels: writing them then costs a copy
    // of the whole texture (WebGL through ANGLE took twice the frame), where a new small
    // one costs little. Software drawing is what pays for a new texture each frame.
    if (!software_) return {};
    if (w <= 0 || h <= 0 || part.x < 0 || part.y < 0 || part.w <= 0 || part.h <= 0 || part.x + part.w > w ||
        part.y + part.h > h)
        return {};
    if (frameLocked_) UnlockFrameTexture();
    const Uint32 format = opaque ? opaqueFrameFormat_ : frameFormat_;
    if (!frameTexture_ || frameTexture_->width != w || frameTexture_->height != h || frameTextureFormat_ != format) {
        frameTexture_.reset();
        SDL_Texture* t = SDL_CreateTexture(r_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!t) return {};
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        frameTexture_ = std::make_unique<SdlTexture>(t, w, h);
        frameTextureFormat_ = format;
    }
    SDL_SetTextureBlendMode(frameTexture_->tex, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    frameTexture_->opaque = opaque;
    // SDL draws what is queued with the texture before its pixels change; in software
    // the memory is the texture's own, so nothing is copied.
    SDL_Rect rc{part.x, part.y, part.w, part.h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(frameTexture_->tex, &rc, &pixels, &pitch) != 0) return {};
    frameLocked_ = true;
    return {static_cast<uint8_t*>(pixels), pitch, format != SDL_PIXELFORMAT_ABGR8888};
}

const Texture* SdlRenderer::UnlockFrameTexture() {
    if (!frameTexture_ || !frameLocked_) return nullptr;
    frameLocked_ = false;
    SDL_UnlockTexture(frameTexture_->tex);
    return frameTexture_.get();
}

TexturePtr SdlRenderer::FromSurface(SDL_Surface* s) {
    if (!s) return nullptr;
    // One pixel format everywhere keeps software blits on their fast path.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (c) {
            SDL_FreeSurface(s);
            s = c;
        }
    }
    std::shared_ptr<SdlTexture> out;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888 && SDL_LockSurface(s) == 0) {
        out = NewTexture(SDL_PIXELFORMAT_ARGB8888, s->w, s->h, s->pixels, s->pitch);
        SDL_UnlockSurface(s);
    } else if (SDL_Texture* t = SDL_CreateTextureFromSurface(r_, s)) {
        out = std::make_shared<SdlTexture>(t, s->w, s->h);
    }
    SDL_FreeSurface(s);
    if (!out) return nullptr;
    SDL_SetTextureBlendMode(out->tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out->tex, SDL_ScaleModeLinear);
    return out;
}

std::shared_ptr<SdlTexture> SdlRenderer::NewTexture(Uint32 format, int w, int h, const void* px, int pitch) {
    // In software a streaming texture is the same surface as a static one, drawn as fast,
    // and its pixels can be read where they lie (to pack them at rest).
    SDL_Texture* t = SDL_CreateTexture(r_, format, software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    if (SDL_UpdateTexture(t, nullptr, px, pitch) != 0) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    auto out = std::make_shared<SdlTexture>(t, w, h);
    out->packable = software_;
    out->format = format;
    return out;
}

SDL_Texture* SdlRenderer::InScreenFormat(const Texture* tex) {
    auto* t = const_cast<SdlTexture*>(static_cast<const SdlTexture*>(tex));
    // Scaled in another format, each pixel is converted on the way (three times the
    // cost): an opaque picture painted in place moves into the screen's format once.
    if (!software_ || !t->tex || !t->packable || !t->opaque || t->format != SDL_PIXELFORMAT_ARGB8888 ||
        frameFormat_ != SDL_PIXELFORMAT_ARGB8888 || opaqueFrameFormat_ == SDL_PIXELFORMAT_ARGB8888)
        return t->tex;
    void* px = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t->tex, nullptr, &px, &pitch) != 0) return t->tex;
    SDL_Texture* moved = SDL_CreateTexture(r_, opaqueFrameFormat_, SDL_TEXTUREACCESS_STREAMING, t->width, t->height);
    const bool ok = moved && SDL_UpdateTexture(moved, nullptr, px, pitch) == 0;
    SDL_UnlockTexture(t->tex);
    if (!ok) {
        if (moved) SDL_DestroyTexture(moved);
        return t->tex;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(t->tex, &blend);
    SDL_SetTextureBlendMode(moved, blend);
    SDL_DestroyTexture(t->tex);
    t->tex = moved;
    t->format = opaqueFrameFormat_;
    return moved;
}

SDL_Texture* SdlRenderer::Native(const Texture* tex) {
    auto* t = const_cast<SdlTexture*>(static_cast<const SdlTexture*>(tex));
    if (t->tex || t->packed.empty()) return t->tex;
    // Packed at rest: made again from its runs, straight into the new texture's memory.
    SDL_Texture* made = SDL_CreateTexture(r_, t->format, SDL_TEXTUREACCESS_STREAMING, t->width, t->height);
    void* px = nullptr;
    int pitch = 0;
    const size_t n = static_cast<size_t>(t->width) * t->height;
    bool ok = made && SDL_LockTexture(made, nullptr, &px, &pitch) == 0;
    if (ok) {
        if (pitch == t->width * 4) ok = UnpackPixelRuns(t->packed.data(), t->packed.size(), static_cast<uint32_t*>(px), n);
        else {
            std::vector<uint32_t> rows(n);
            ok = UnpackPixelRuns(t->packed.data(), t->packed.size(), rows.data(), n);
            for (int y = 0; ok && y < t->height; ++y)
                std::memcpy(static_cast<uint8_t*>(px) + static_cast<size_t>(y) * pitch, rows.data() + static_cast<size_t>(y) * t->width,
                            static_cast<size_t>(t->width) * 4);
        }
        SDL_UnlockTexture(made);
    }
    if (!ok) {
        if (made) SDL_DestroyTexture(made);
        Log::Error("Cannot unpack a picture kept at rest");
        return nullptr;
    }
    SDL_SetTextureBlendMode(made, t->blend);
    SDL_SetTextureScaleMode(made, t->scale);
    t->tex = made;
    t->packed = std::vector<uint32_t>();
    return made;
}

size_t SdlRenderer::PackAtRest(const std::vector<TexturePtr>& pictures) {
    if (!software_) return 0;
    std::vector<SdlTexture*> todo;
    std::set<const Texture*> seen;
    auto add = [&](Texture* tex) {
        auto* t = static_cast<SdlTexture*>(tex);
        if (t && t->tex && t->packable && t != target_.get() && seen.insert(t).second) todo.push_back(t);
    };
    for (const TexturePtr& p : pictures) add(p.get());
    for (auto& [k, e] : textCache_) add(e.tex.get());
    measureCache_.clear();
    // The open sizes hold their faces and glyphs; the next new text opens its own again.
    for (auto& [k, f] : fonts_) Texts()->CloseFont(f.font);
    fonts_.clear();
    // Read where they lie, packed side by side, then freed.
    std::vector<const uint32_t*> pixels(todo.size(), nullptr);
    for (size_t i = 0; i < todo.size(); ++i) {
        void* px = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(todo[i]->tex, nullptr, &px, &pitch) == 0 && pitch == todo[i]->width * 4)
            pixels[i] = static_cast<const uint32_t*>(px);
    }
    std::vector<std::vector<uint32_t>> packed(todo.size());
    ParallelFor(todo.size(), [&](size_t i) {
        if (pixels[i]) packed[i] = PackPixelRuns(pixels[i], static_cast<size_t>(todo[i]->width) * todo[i]->height);
    });
    size_t freed = 0;
    for (size_t i = 0; i < todo.size(); ++i) {
        SdlTexture& t = *todo[i];
        SDL_UnlockTexture(t.tex);
        const size_t bytes = t.HeldBytes();
        // Worth it only when it packs well (a photo-like picture stays as it is).
        if (!pixels[i] || packed[i].size() * 4 > bytes / 2) continue;
        SDL_GetTextureBlendMode(t.tex, &t.blend);
        SDL_GetTextureScaleMode(t.tex, &t.scale);
        SDL_DestroyTexture(t.tex);
        t.tex = nullptr;
        packed[i].shrink_to_fit();
        t.packed = std::move(packed[i]);
        freed += bytes - t.HeldBytes();
    }
    return freed;
}

size_t SdlRenderer::TextCacheBytes() const {
    size_t n = 0;
    for (auto& [k, e] : textCache_) n += e.tex->HeldBytes();
    return n;
}

namespace {

// An SVG rasterised, in the reader's own pixel format (the callers convert it on their
// way). SDL_image's SVG reader and surface conversion keep no shared state, so this runs
// on any thread.
SDL_Surface* SvgSurface(SDL_RWops* rw, int w, int h) {
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    SDL_RWclose(rw);
    return s;
}

// The surface's pixels in a raster of their own (the surface is freed). The SVG reader's
// bytes in RGBA order are swapped into place while copied: a conversion first would be
// one more picture-sized copy in memory not yet touched.
RasterPtr MakeRaster(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 && s->format->format != SDL_PIXELFORMAT_ABGR8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
        if (!s) return nullptr;
    }
    RasterPtr out;
    if (s->w > 0 && s->h > 0) {
        out = std::make_unique<Raster>(s->w, s->h);
        const bool swap = s->format->format == SDL_PIXELFORMAT_ABGR8888;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            uint32_t* to = out->argb.data() + static_cast<size_t>(y) * s->w;
            const auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
            if (!swap) {
                std::memcpy(to, from, static_cast<size_t>(s->w) * 4);
                continue;
            }
            for (int x = 0; x < s->w; ++x) {
                const uint32_t p = from[x];
                to[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
            }
        }
        SDL_UnlockSurface(s);
    }
    SDL_FreeSurface(s);
    return out;
}

}  // namespace

TexturePtr SdlRenderer::LoadImage(const std::string& path, int w, int h) {
    bool svg = path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
    if (svg) return FromSurface(SvgSurface(SDL_RWFromFile(path.c_str(), "rb"), w, h));
    const ImageLibrary* img = Images();
    return img ? FromSurface(img->Load(path.c_str())) : nullptr;
}

TexturePtr SdlRenderer::LoadSvgText(const std::string& svg, int w, int h) {
    return FromSurface(SvgSurface(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), w, h));
}

RasterPtr SdlRenderer::RasterizeSvgFile(const std::string& path, int w, int h) const {
    return MakeRaster(SvgSurface(SDL_RWFromFile(path.c_str(), "rb"), w, h));
}

RasterPtr SdlRenderer::RasterizeSvgText(const std::string& svg, int w, int h) const {
    return MakeRaster(SvgSurface(SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size())), w, h));
}

TexturePtr SdlRenderer::TextureFromRaster(RasterPtr raster) {
    if (!raster || raster->width <= 0 || raster->height <= 0) return nullptr;
    // An opaque picture in the screen's own format (the same bytes, its alpha unread) is
    // copied to it as it lies, and scaled without converting each pixel.
    const Uint32 format = software_ && raster->opaque && frameFormat_ == SDL_PIXELFORMAT_ARGB8888
                              ? opaqueFrameFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    std::shared_ptr<SdlTexture> out = NewTexture(format, raster->width, raster->height, raster->argb.data(), raster->width * 4);
    if (!out) return nullptr;
    SDL_Texture* t = out->tex;
    // An opaque picture is copied, not blended (several times faster in software);
    // a draw that fades it turns blending on for itself.
    SDL_SetTextureBlendMode(t, raster->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    out->opaque = raster->opaque;
    out->blank = raster->blank;
    if (raster->visible.w * raster->visible.h < raster->width * raster->height) out->visible = raster->visible;
    out->parts = std::move(raster->parts);
    return out;
}

Renderer::TextureInPlace SdlRenderer::TextureToWrite(int w, int h) {
    // Only software drawing keeps a texture's pixels in memory of its own to give out; a
    // GPU's would be a copy uploaded later.
    if (!software_ || w <= 0 || h <= 0) return {};
    SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!t) return {};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0 || !pixels || pitch != w * 4) {
        SDL_DestroyTexture(t);
        return {};
    }
    auto out = std::make_shared<SdlTexture>(t, w, h);
    out->packable = true;
    out->format = SDL_PIXELFORMAT_ARGB8888;
    return {out, static_cast<uint32_t*>(pixels)};
}

void SdlRenderer::FinishWritten(TextureInPlace& t, PixelsMeasure m) {
    auto* tex = static_cast<SdlTexture*>(t.texture.get());
    if (!tex || !t.pixels) return;
    SDL_UnlockTexture(tex->tex);
    t.pixels = nullptr;
    SDL_SetTextureBlendMode(tex->tex, m.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex->tex, SDL_ScaleModeLinear);
    tex->opaque = m.opaque;
    tex->blank = m.blank;
    if (m.visible.w * m.visible.h < tex->width * tex->height) tex->visible = m.visible;
    tex->parts = std::move(m.parts);
}

TTF_Font* SdlRenderer::Font(int px, bool bold) {
    px = std::clamp(px, 4, 400);
    auto key = std::make_pair(px, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        it->second.used = ++fontUses_;
        return it->second.font;
    }
    // The text library opens with the first font (the reason is logged when it cannot).
    const TextLibrary* ttf = Texts();
    if (!ttf || (!ttf->WasInit() && ttf->Init() != 0)) {
        if (ttf && !fontError_) Log::Error(std::string("Cannot start the text library: ") + SDL_GetError());
        fontError_ = true;
        return nullptr;
    }
    // Each open size holds its face and glyphs (about 200 kB), and fitting a text to
    // its box tries many sizes: the least recently used goes.
    if (fonts_.size() >= kMaxOpenFonts) {
        auto lru = std::min_element(fonts_.begin(), fonts_.end(),
                                    [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
        ttf->CloseFont(lru->second.font);
        fonts_.erase(lru);
    }
    TTF_Font* f = nullptr;
    try {
        std::string& path = fontPaths_[bold ? 1 : 0];
        if (path.empty()) path = FontPath(bold);
        f = ttf->OpenFont(path.c_str(), px);
    } catch (const std::exception& e) {
        if (!fontError_) Log::Error(e.what());
        fontError_ = true;
        return nullptr;
    }
    if (!f) {
        if (!fontError_) Log::Error(std::string("Cannot open font: ") + SDL_GetError());
        fontError_ = true;
        return nullptr;
    }
    ttf->SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = OpenFont{f, ++fontUses_};
    return f;
}

static int WrapAlign(TextAlignH a) {
    return a == TextAlignH::Center ? TTF_WRAPPED_ALIGN_CENTER : a == TextAlignH::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                                          : TTF_WRAPPED_ALIGN_LEFT;
}

glm::ivec2 SdlRenderer::MeasureText(const TextRequest& req) {
    auto key = std::make_tuple(req.text, req.pixelSize, req.wrapWidth, static_cast<int>(req.align), req.bold);
    auto it = measureCache_.find(key);
    if (it != measureCache_.end()) return it->second;
    TTF_Font* f = Font(req.pixelSize, req.bold);
    glm::ivec2 out{0, 0};
    if (f && req.wrapWidth <= 0 && !req.text.empty() && req.text.find('\n') == std::string::npos) {
        // One line: its size without drawing it (the same numbers, far cheaper; best fit
        // measures a text at several sizes).
        if (Texts()->SizeUTF8(f, req.text.c_str(), &out.x, &out.y) != 0) out = {0, 0};
    } else if (f) {
        SDL_Surface* s = req.wrapWidth > 0
                             ? Texts()->RenderUTF8_Blended_Wrapped(f, req.text.c_str(), SDL_Color{255, 255, 255, 255}, req.wrapWidth)
                             : Texts()->RenderUTF8_Blended_Wrapped(f, req.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
        if (s) { out = {s->w, s->h}; SDL_FreeSurface(s); }
    }
    if (measureCache_.size() > 4000) measureCache_.clear();
    measureCache_[key] = out;
    return out;
}

TexturePtr SdlRenderer::RenderText(const TextRequest& req) {
    auto key = std::make_tuple(req.text, req.pixelSize, req.wrapWidth, static_cast<int>(req.align), req.bold, req.rgb);
    auto it = textCache_.find(key);
    if (it != textCache_.end()) {
        it->second.lastUsed = frame_;
        if (!frameClip_) it->second.wholeUsed = frame_;
        return it->second.tex;
    }
    if (quickScaling_) {
        // While the size changes, the same text kept at a size near this one stands in
        // (placed by its own size); the sharp redraw once the size rests draws it anew.
        auto best = textCache_.end();
        for (auto at = textCache_.lower_bound(std::make_tuple(req.text, 0, 0, 0, false, 0u));
             at != textCache_.end() && std::get<0>(at->first) == req.text; ++at) {
            const auto& [text, px, wrap, align, bold, rgb] = at->first;
            if (align != static_cast<int>(req.align) || bold != req.bold || rgb != req.rgb ||
                std::abs(px - req.pixelSize) * 8 > req.pixelSize)
                continue;
            if (best == textCache_.end() || std::abs(px - req.pixelSize) < std::abs(std::get<1>(best->first) - req.pixelSize))
                best = at;
        }
        if (best != textCache_.end()) {
            best->second.lastUsed = frame_;
            if (!frameClip_) best->second.wholeUsed = frame_;
            return best->second.tex;
        }
    }
    TTF_Font* f = Font(req.pixelSize, req.bold);
    if (!f) return nullptr;
    const TextLibrary* ttf = Texts();
    ttf->SetFontWrappedAlign(f, WrapAlign(req.align));
    SDL_Color col{Uint8(req.rgb >> 16), Uint8(req.rgb >> 8), Uint8(req.rgb), 255};
    // One line is laid out once this way (the wrapping call lays it out twice), with the
    // same pixels.
    const bool oneLine = req.wrapWidth <= 0 && req.text.find('\n') == std::string::npos;
    SDL_Surface* s = oneLine ? ttf->RenderUTF8_Blended(f, req.text.c_str(), col)
                             : ttf->RenderUTF8_Blended_Wrapped(f, req.text.c_str(), col, req.wrapWidth > 0 ? req.wrapWidth : 0);
    TexturePtr t = FromSurface(s);
    if (t) {
        textCache_[key] = TextEntry{t, frame_, frameClip_ ? 0 : frame_};
        textBytes_ += static_cast<size_t>(t->width) * t->height * 4;
    }
    return t;
}

// Texts are kept by bytes, least recently used first (a running clock makes a new
// text every frame), and none that has gone unused for long. What the last whole frame
// drew is on the screen still, however many partial frames came after it.
void SdlRenderer::EndFrame() {
    auto bytesOf = [](const TextEntry& e) { return static_cast<size_t>(e.tex->width) * e.tex->height * 4; };
    if (!frameClip_) lastWhole_ = frame_;
    auto shown = [this](const TextEntry& e) { return e.lastUsed == frame_ || (e.wholeUsed && e.wholeUsed == lastWhole_); };
    const size_t budget = TextCacheBudgetFor(OutputWidth(), OutputHeight());
    if (textBytes_ > budget) {
        // Down to an eighth under the budget at once: a running clock would otherwise
        // have every frame look through the whole cache for the one text to let go.
        std::vector<decltype(textCache_)::iterator> old;
        for (auto it = textCache_.begin(); it != textCache_.end(); ++it)
            if (!shown(it->second)) old.push_back(it);
        std::sort(old.begin(), old.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
        const size_t target = budget - budget / 8;
        for (auto it : old) {
            if (textBytes_ <= target) break;
            textBytes_ -= bytesOf(it->second);
            textCache_.erase(it);
        }
    }
    ++frame_;
    if (frame_ % 120 != 0) return;
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        if (frame_ - it->second.lastUsed > 600 && !shown(it->second)) {
            textBytes_ -= bytesOf(it->second);
            it = textCache_.erase(it);
        } else ++it;
    }
}

size_t TextCacheBudgetFor(int w, int h) {
    // A screen's worth of pixels: the labels of all the screens (a smaller cache has the
    // selection screens draw theirs again on every visit).
    return std::max<size_t>(2u << 20, static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
}

bool SdlRenderer::SavePng(const std::string& path) {
    int w = OutputWidth(), h = OutputHeight();
    auto px = ReadPixels();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!s) return false;
    const ImageLibrary* img = Images();
    bool ok = img && img->SavePNG(s, path.c_str()) == 0;
    if (!ok && img) Log::Error("Cannot save " + path + ": " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

void SdlRenderer::Present() {
    SDL_Window* win = surface_ ? nullptr : SDL_RenderGetWindow(r_);
    if (win && software_ && frameClip_) {
        // Software drawing goes straight to the window's surface: send only the region.
        SDL_RenderFlush(r_);
        SDL_Rect rc{frameClip_->x, frameClip_->y, frameClip_->w, frameClip_->h};
        SDL_UpdateWindowSurfaceRects(win, &rc, 1);
    } else if (!surface_) {
        SDL_RenderPresent(r_);
    }
    EndFrame();
}

}  // namespace orv::sdl
