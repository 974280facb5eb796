// SPDX-License-Identifier: MIT
#pragma once
// Internal to the SDL back end.
#include <SDL.h>
#include <SDL_ttf.h>

#include <list>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include "platform/core/Graphics.h"

namespace orv::sdl {

class GpuDepth;

class SdlTexture : public Texture {
public:
    explicit SdlTexture(SDL_Texture* t, int w, int h) : tex(t) { width = w; height = h; }
    ~SdlTexture() override { if (tex) SDL_DestroyTexture(tex); }
    size_t HeldBytes() const override { return tex ? Texture::HeldBytes() : packed.size() * 4; }
    // Null while packed (SdlRenderer::Native makes it again).
    SDL_Texture* tex;
    // A software texture whose pixels can be read in place (streaming, 32 bits a pixel).
    bool packable = false;
    // While packed: its pixels by runs, and what the texture was made with.
    std::vector<uint32_t> packed;
    Uint32 format = 0;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
};

// Draws through an SDL_Renderer: the GPU one of a window, or the software one of a surface.
class SdlRenderer : public Renderer {
public:
    SdlRenderer(SDL_Renderer* r, SDL_Surface* surface /* software target, may be null */);
    ~SdlRenderer() override;
    int OutputWidth() const override;
    int OutputHeight() const override;
    glm::ivec2 ScreenSize() const override;
    void Clear(const Color& c) override;
    void DrawTriangles(const Texture* tex, const Vertex* v, int count, const int* indices, int indexCount) override;
    void SetClip(const std::optional<PixelRect>& clip) override;
    TexturePtr CreateTarget(int w, int h) override;
    void SetTarget(const TexturePtr& target) override;
    std::vector<uint8_t> ReadPixels() override;
    TexturePtr CopyOfTarget() override;
    TexturePtr CreateTexture(int w, int h, const std::vector<uint8_t>& rgba) override;
    FramePixels LockFrameTexture(int w, int h, const PixelRect& part, bool opaque) override;
    const Texture* UnlockFrameTexture() override;
    bool DrawDepthTested(const PixelRect& clip, const DepthVertex* v, int count, int opaqueCount) override;
    bool CanDrawDepthTested() const override { return gpuDepth_ && !target_; }
    void ReleaseFrameTexture() override {
        frameTexture_.reset();
        frameLocked_ = false;
    }
    TexturePtr LoadImage(const std::string& path, int w, int h) override;
    TexturePtr LoadSvgText(const std::string& svg, int w, int h) override;
    RasterPtr RasterizeSvgFile(const std::string& path, int w, int h) const override;
    RasterPtr RasterizeSvgText(const std::string& svg, int w, int h) const override;
    TexturePtr TextureFromRaster(RasterPtr raster) override;
    bool RastersAside() const override { return true; }
    TextureInPlace TextureToWrite(int w, int h) override;
    void FinishWritten(TextureInPlace& t, PixelsMeasure measure) override;
    TexturePtr RenderText(const TextRequest& req) override;
    glm::ivec2 MeasureText(const TextRequest& req) override;
    bool SavePng(const std::string& path) override;
    void Present() override;
    bool SupportsPartialRedraw() const override;
    // The window keeps its pixels between presents (a browser canvas whose WebGL
    // context preserves its drawing buffer), so a frame may draw only a region.
    void SetKeepsScreen(bool on) { keepsScreen_ = on; }
    void SetFrameClip(const std::optional<PixelRect>& clip) override;
    std::optional<PixelRect> FrameClip() const override { return frameClip_; }
    SDL_Renderer* native() const { return r_; }
    size_t PackAtRest(const std::vector<TexturePtr>& pictures) override;
    void SetQuickScaling(bool quick) override { quickScaling_ = quick; }
    // The SDL texture of a picture, unpacked first when it was packed at rest.
    SDL_Texture* Native(const Texture* t);
    // Its SDL texture, in the screen's own format when it is opaque (see the .cpp).
    SDL_Texture* InScreenFormat(const Texture* t);
    // Destroy the SDL renderer (and surface) with this object.
    void TakeOwnership() { owns_ = true; }
    // Text textures not used for this many frames are freed.
    void EndFrame();
    // What the text cache and the open fonts hold (for measurements).
    size_t TextCacheBytes() const;
    size_t OpenFonts() const { return fonts_.size(); }

private:
    TexturePtr FromSurface(SDL_Surface* s);
    // A texture of w x h pixels in `format` (4 bytes each); in software one whose pixels
    // can be packed at rest.
    std::shared_ptr<SdlTexture> NewTexture(Uint32 format, int w, int h, const void* px, int pitch);
    bool DrawUprightQuad(const Texture* tex, const Vertex* v);
    TTF_Font* Font(int px, bool bold);
    SDL_Renderer* r_;
    SDL_Surface* surface_;
    TexturePtr target_;
    std::unique_ptr<SdlTexture> frameTexture_;
    std::unique_ptr<GpuDepth> gpuDepth_;  // depth views on a GPU
    // The frame texture's format for a blended picture and for an opaque one.
    Uint32 frameFormat_ = SDL_PIXELFORMAT_ABGR8888, opaqueFrameFormat_ = SDL_PIXELFORMAT_ABGR8888;
    Uint32 frameTextureFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    bool frameLocked_ = false;
    struct OpenFont { TTF_Font* font; uint64_t used; };
    static constexpr size_t kMaxOpenFonts = 8;
    std::map<std::pair<int, bool>, OpenFont> fonts_;
    uint64_t fontUses_ = 0;
    std::string fontPaths_[2];
    // The frames that last drew it, and the last whole frame that did (0: none).
    struct TextEntry { TexturePtr tex; uint64_t lastUsed; uint64_t wholeUsed; };
    std::map<std::tuple<std::string, int, int, int, bool, uint32_t>, TextEntry> textCache_;
    std::map<std::tuple<std::string, int, int, int, bool>, glm::ivec2> measureCache_;
    size_t textBytes_ = 0;
    std::optional<PixelRect> frameClip_;
    bool software_ = false;
    bool keepsScreen_ = false;
    bool quickScaling_ = false;
    uint64_t frame_ = 1;
    uint64_t lastWhole_ = 0;  // the last frame drawn whole
    bool fontError_ = false;
    bool owns_ = false;
};

// Bytes of text pictures kept for a w x h screen.
size_t TextCacheBudgetFor(int w, int h);

// Finds the DejaVu font files; a clear error names the missing file.
std::string FontPath(bool bold);

}  // namespace orv::sdl
