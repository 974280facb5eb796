// SPDX-License-Identifier: MIT
#include "platform/world/WorldSystem.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Workers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UISystem.h"
#include "platform/world/Camera.h"
#include "platform/world/DepthRaster.h"
#include "platform/world/LineRenderer.h"
#include "platform/world/Mesh.h"
#include "platform/world/Physics.h"

namespace orv {
namespace {
inline void Mix(uint64_t& h, uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
inline void MixF(uint64_t& h, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Mix(h, u);
}
inline void MixM(uint64_t& h, const glm::mat4& m) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 3; ++r) MixF(h, m[c][r]);
}

bool Drawable(const Component* c) {
    return c->IsActiveAndEnabled() && !c->gameObject()->destroyed();
}

// Screen cameras (no target texture) that draw now, in drawing order, into `out` (its
// memory kept from frame to frame).
void ScreenCamerasInto(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : Camera::All())
        if (c->gameObject() && !c->targetTexture && Drawable(c)) out.push_back(c);
    // Insertion keeps equal depths in order, without the buffer a stable sort takes.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t k = i; k > 0 && out[k]->depth < out[k - 1]->depth; --k) std::swap(out[k], out[k - 1]);
}

std::vector<Camera*> ScreenCameras() {
    std::vector<Camera*> out;
    ScreenCamerasInto(out);
    return out;
}

// Camera space to output pixels for one camera: pixel = centre + f * (xy / w), w = z or 1.
struct Projector {
    float cx, cy, fx, fy;
    bool ortho;
    float nearZ, farZ;
    glm::vec2 clipMin, clipMax;  // the viewport in pixels
    glm::vec2 Pixel(const glm::vec3& c) const {
        float w = ortho ? 1.0f : c.z;
        return {cx + fx * c.x / w, cy - fy * c.y / w};
    }
    // Pixels per world unit at a depth.
    float Scale(float z) const { return ortho ? fy : fy / std::max(z, 1e-6f); }
};

// One triangle for the painter's sort: corners index Scratch::pixels, one colour each.
// A single colour per triangle lets the software rasteriser fill instead of interpolate,
// which is several times faster; lighting is taken at the corners and averaged.
struct Tri {
    float depth;
    int i0, i1, i2;
    Color color;
};

constexpr float kGrowPixels = 0.35f;

struct Scratch {
    std::vector<glm::vec2> pixels;
    std::vector<glm::vec3> cam;
    std::vector<float> light;
    std::vector<Tri> tris;
    std::vector<Vertex> out;
    std::vector<uint64_t> keys;
    std::vector<float> nearness;  // per pixel entry, for the depth test: grows towards the camera
    std::vector<DepthTri> opaque, translucent;
    // In a smooth picture, each pixel entry's own colour, lighting included, blended
    // across its triangles so that balls and rods look round rather than faceted.
    bool blend = false;
    std::vector<Color> shade;
    std::vector<glm::vec3> linePoints, lineCam;
    std::vector<Renderer::DepthVertex> gpu;
    int gpuOpaque = 0;
    const Camera* gpuCamera = nullptr;  // what `gpu` shows, if drawn in motion (else null)
    uint64_t gpuKey = 0;
    DepthRaster raster;
    // The main camera's smooth picture at rest on a GPU, drawn a few tiles a frame
    // while the GPU shows the picture in motion: all of it in one frame would hold that
    // frame up on a slow processor. Once done it is shown until the view changes.
    struct Smooth {
        const Camera* camera = nullptr;
        uint64_t key = 0;  // what the camera shows
        PixelRect clip, region;
        bool overPaper = false;
        std::vector<uint8_t> rgba;
        DepthTarget to;
        DepthRaster raster;
        int next = 0;  // the first tile not drawn yet
        TexturePtr tex;
        std::vector<Renderer::DepthVertex> gpu;  // the picture shown meanwhile
        int gpuOpaque = 0;
        // The triangles, set up for the raster in the frame after they were listed: each
        // of the two is work enough for one frame.
        bool begun = false;
        size_t setUp = 0;  // triangles set up so far
        std::vector<glm::vec2> pixels;
        std::vector<float> nearness;
        std::vector<DepthTri> opaque, translucent;
        bool blend = false;
        std::vector<Color> shade;
    } smooth;
};

// One set for every camera: they draw one after the other on the main thread.
Scratch& Shared() {
    static Scratch s;
    return s;
}

float Nearness(const Projector& pj, float z) { return pj.ortho ? -z : 1.0f / std::max(z, 1e-6f); }

float Light(const glm::vec3& worldNormal, const WorldLight& light) {
    float d = std::max(0.0f, -glm::dot(worldNormal, light.direction));
    return std::min(1.0f, light.ambient + light.diffuse * d);
}

// `detail` scales the width by which the level of detail is picked.
void AddMesh(const MeshRenderer& mr, const glm::mat4& view, const Projector& pj, Scratch& s, float detail) {
    const Material& mat = mr.material ? *mr.material : *Material::Default();
    glm::mat4 world = mr.transform()->WorldMatrix();
    glm::mat4 mv = view * world;
    // The level of detail by the width the object shows across its local x and z.
    const Mesh* pick = mr.mesh.get();
    if (!pick->lods.empty()) {
        glm::vec3 c = glm::vec3(mv * glm::vec4(pick->BoundsCenter(), 1.0f));
        if (c.z > pj.nearZ || pj.ortho) {
            glm::vec3 ext = pick->boundsMax - pick->boundsMin;
            float across = std::max(glm::length(glm::vec3(world[0])) * ext.x, glm::length(glm::vec3(world[2])) * ext.z);
            pick = &pick->ForPixels(across * pj.Scale(c.z) * detail);
        }
    }
    const Mesh& mesh = *pick;
    glm::mat3 normalM = glm::transpose(glm::inverse(glm::mat3(world)));
    bool flipped = glm::determinant(glm::mat3(world)) < 0.0f;
    const WorldLight& light = WorldLight::Get();
    int base = static_cast<int>(s.pixels.size());
    size_t n = mesh.positions.size();
    s.cam.resize(base + n);
    s.pixels.resize(base + n);
    s.light.resize(base + n);
    s.nearness.resize(base + n);
    if (s.blend) s.shade.resize(base + n, mat.color);
    for (size_t i = 0; i < n; ++i) {
        glm::vec3 c = glm::vec3(mv * glm::vec4(mesh.positions[i], 1.0f));
        s.cam[base + i] = c;
        s.nearness[base + i] = Nearness(pj, c.z);
        s.pixels[base + i] = c.z > 1e-6f || pj.ortho ? pj.Pixel(c) : glm::vec2(0.0f);
        if (mat.lit) {
            glm::vec3 wn = normalM * mesh.normals[i];
            float l = glm::length(wn);
            s.light[base + i] = Light(l > 0.0f ? wn / l : wn, light);
            if (s.blend) {
                const float k = s.light[base + i];
                s.shade[base + i] = {mat.color.r * k, mat.color.g * k, mat.color.b * k, mat.color.a};
            }
        }
    }
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        int a = base + mesh.indices[t], b = base + mesh.indices[t + 1], c = base + mesh.indices[t + 2];
        float za = s.cam[a].z, zb = s.cam[b].z, zc = s.cam[c].z;
        if (za < pj.nearZ || zb < pj.nearZ || zc < pj.nearZ) continue;
        if (za > pj.farZ && zb > pj.farZ && zc > pj.farZ) continue;
        glm::vec2 pa = s.pixels[a], pb = s.pixels[b], pc = s.pixels[c];
        if (std::max({pa.x, pb.x, pc.x}) < pj.clipMin.x || std::min({pa.x, pb.x, pc.x}) > pj.clipMax.x ||
            std::max({pa.y, pb.y, pc.y}) < pj.clipMin.y || std::min({pa.y, pb.y, pc.y}) > pj.clipMax.y)
            continue;
        float area = (pb.x - pa.x) * (pc.y - pa.y) - (pb.y - pa.y) * (pc.x - pa.x);
        // Pixel y runs down, so a face towards the camera winds with positive area.
        if (flipped ? area >= 0.0f : area <= 0.0f) continue;
        Color col = mat.color;
        if (mat.lit) {
            float k = (s.light[a] + s.light[b] + s.light[c]) * (1.0f / 3.0f);
            col = {col.r * k, col.g * k, col.b * k, col.a};
        }
        s.tris.push_back(Tri{(za + zb + zc) * (1.0f / 3.0f), a, b, c, col});
    }
}

void AddLine(const LineRenderer& line, const glm::mat4& view, const Projector& pj, Scratch& s) {
    if (line.positionCount() < 2 || line.color.a <= 0.001f) return;
    line.WorldPointsInto(s.linePoints);
    std::vector<glm::vec3>& cam = s.lineCam;
    cam.resize(s.linePoints.size());
    for (size_t i = 0; i < cam.size(); ++i) cam[i] = glm::vec3(view * glm::vec4(s.linePoints[i], 1.0f));
    auto add = [&](glm::vec2 p, float z) {
        s.pixels.push_back(p);
        s.nearness.resize(s.pixels.size());
        s.nearness.back() = Nearness(pj, z);
        if (s.blend) s.shade.push_back(line.color);
        return static_cast<int>(s.pixels.size()) - 1;
    };
    auto tri = [&](float depth, int a, int b, int c) {
        s.tris.push_back(Tri{depth, a, b, c, line.color});
    };
    // Lines sit a hair in front of what they lie on.
    const float bias = 1e-3f;
    for (size_t i = 0; i + 1 < cam.size(); ++i) {
        const glm::vec3 &a = cam[i], &b = cam[i + 1];
        if (a.z < pj.nearZ || b.z < pj.nearZ) continue;
        glm::vec2 pa = pj.Pixel(a), pb = pj.Pixel(b), d = pb - pa;
        float len = glm::length(d);
        if (len < 1e-6f) continue;
        glm::vec2 n(-d.y / len, d.x / len);
        float ha = line.width * pj.Scale(a.z) * 0.5f, hb = line.width * pj.Scale(b.z) * 0.5f;
        int i0 = add(pa + n * ha, a.z - bias), i1 = add(pa - n * ha, a.z - bias), i2 = add(pb - n * hb, b.z - bias),
            i3 = add(pb + n * hb, b.z - bias);
        float depth = (a.z + b.z) * 0.5f - bias;
        tri(depth, i0, i1, i2);
        tri(depth, i0, i2, i3);
    }
    constexpr int kSides = 10;
    for (size_t i = 1; i + 1 < cam.size(); ++i) {
        const glm::vec3& c = cam[i];
        if (c.z < pj.nearZ) continue;
        glm::vec2 pc = pj.Pixel(c);
        float rad = line.width * pj.Scale(c.z) * 0.5f;
        int ci = add(pc, c.z - bias);
        int first = static_cast<int>(s.pixels.size());
        for (int k = 0; k < kSides; ++k) {
            float t = 6.2831853f * k / kSides;
            add(pc + glm::vec2(std::cos(t), std::sin(t)) * rad, c.z - bias);
        }
        for (int k = 0; k < kSides; ++k) tri(c.z - bias, ci, first + k, first + (k + 1) % kSides);
    }
}
// A camera's clear to a solid colour, put off until what draws next is known: a depth
// picture over it takes it in and covers its part of the clear, which is then drawn only
// around the picture.
struct Paper {
    bool pending = false;
    bool whole = false;  // the whole target, cleared as one
    PixelRect rect;
    Color color;
};

void FillRect(Renderer& r, const PixelRect& rc, const Color& c) {
    if (rc.w <= 0 || rc.h <= 0) return;
    r.SetClip(rc);
    const float l = float(rc.x), t = float(rc.y), rr = float(rc.x + rc.w), b = float(rc.y + rc.h);
    Vertex q[4] = {{{l, t}, c, {0, 0}}, {{rr, t}, c, {0, 0}}, {{rr, b}, c, {0, 0}}, {{l, b}, c, {0, 0}}};
    static const int qi[6] = {0, 1, 2, 0, 2, 3};
    r.DrawTriangles(nullptr, q, 4, qi, 6);
    r.SetClip(std::nullopt);
}

void LayPaper(Renderer& r, Paper& p) {
    if (!p.pending) return;
    p.pending = false;
    if (p.whole) r.Clear(p.color);
    else FillRect(r, p.rect, p.color);
}

// The colour bytes a laid paper shows (a clear and a fill round differently).
std::array<uint8_t, 3> PaperBytes(const Paper& p) {
    auto ch = [&](float f) {
        f = std::clamp(f, 0.0f, 1.0f);
        return uint8_t(p.whole ? f * 255.0f : f * 255.0f + 0.5f);
    };
    return {ch(p.color.r), ch(p.color.g), ch(p.color.b)};
}

// A colour that a fill draws as those bytes.
Color PaperFill(const Paper& p) {
    const std::array<uint8_t, 3> b = PaperBytes(p);
    return {b[0] / 255.0f, b[1] / 255.0f, b[2] / 255.0f, 1.0f};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool Inside(const PixelRect& a, const PixelRect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

// The sorted triangles through a per-pixel depth test, into one picture of the viewport.
// The sorted triangles split for the raster, and the part of the viewport they cover
// (none: nothing to draw).
std::optional<PixelRect> RasterRegion(Renderer& r, Scratch& s, const PixelRect& clip) {
    s.opaque.clear();
    s.translucent.clear();
    // Only the part of the viewport that something covers is drawn in software.
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (uint64_t k : s.keys) {
        const Tri& t = s.tris[uint32_t(k)];
        (t.color.a >= 0.999f ? s.opaque : s.translucent).push_back(DepthTri{t.i0, t.i1, t.i2, t.color});
        for (int i : {t.i0, t.i1, t.i2}) {
            lo = glm::min(lo, s.pixels[i]);
            hi = glm::max(hi, s.pixels[i]);
        }
    }
    // Kept near the viewport while still float, so that far-off corners make no huge ints.
    const glm::vec2 near0(float(clip.x) - 2.0f, float(clip.y) - 2.0f);
    const glm::vec2 near1(float(clip.x + clip.w) + 2.0f, float(clip.y + clip.h) + 2.0f);
    lo = glm::clamp(lo, near0, near1);
    hi = glm::clamp(hi, near0, near1);
    int x0 = std::max({clip.x, 0, int(std::floor(lo.x)) - 1}), y0 = std::max({clip.y, 0, int(std::floor(lo.y)) - 1});
    int x1 = std::min({clip.x + clip.w, r.OutputWidth(), int(std::ceil(hi.x)) + 1});
    int y1 = std::min({clip.y + clip.h, r.OutputHeight(), int(std::ceil(hi.y)) + 1});
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

void ShowPicture(Renderer& r, const Texture* tex, const PixelRect& region, const PixelRect& clip, glm::vec2 uv0,
                 glm::vec2 uv1, bool overPaper, Paper& paper);

void DrawWithDepth(Renderer& r, Scratch& s, PixelRect clip, int samples, Paper& paper) {
    const std::optional<PixelRect> covered = RasterRegion(r, s, clip);
    if (!covered) {
        LayPaper(r, paper);
        return;
    }
    const PixelRect region = *covered;
    // Over a solid clear the picture is drawn opaque, so it is copied rather than blended,
    // and the clear is drawn only around it.
    const bool overPaper = paper.pending && paper.color.a >= 1.0f && Inside(region, paper.rect);
    if (!overPaper) LayPaper(r, paper);
    DepthTarget to;
    if (overPaper) to.under = PaperBytes(paper);
    // Straight into the renderer's texture of the viewport, kept while its size stays: a
    // drag redraws the picture every frame, and a new texture each time cost page faults.
    const int tw = clip.w, th = clip.h;
    const PixelRect part{region.x - clip.x, region.y - clip.y, region.w, region.h};
    // The texture holds the picture a pixel further on each side than it shows: where its
    // coordinates round down, the renderer takes the texel just outside the part (at some
    // scales a row of whatever the texture held before showed along the top).
    const int mx0 = std::max({clip.x, 0, region.x - 1}), my0 = std::max({clip.y, 0, region.y - 1});
    const int mx1 = std::min({clip.x + clip.w, r.OutputWidth(), region.x + region.w + 1});
    const int my1 = std::min({clip.y + clip.h, r.OutputHeight(), region.y + region.h + 1});
    const PixelRect written{mx0, my0, mx1 - mx0, my1 - my0};
    TexturePtr made;
    const Texture* tex = nullptr;
    glm::vec2 uv0{0, 0}, uv1{1, 1};
    const Renderer::FramePixels fp =
        r.LockFrameTexture(tw, th, PixelRect{written.x - clip.x, written.y - clip.y, written.w, written.h}, overPaper);
    if (fp.data) {
        to.data = fp.data;
        to.pitch = size_t(fp.pitch);
        to.bgra = fp.bgra;
        s.raster.DrawInto(to, written, samples, s.pixels, s.nearness, s.opaque, s.translucent, s.blend ? &s.shade : nullptr);
        tex = r.UnlockFrameTexture();
        uv0 = {float(part.x) / tw, float(part.y) / th};
        uv1 = {float(part.x + part.w) / tw, float(part.y + part.h) / th};
    } else {
        std::vector<uint8_t> rgba(size_t(region.w) * region.h * 4);
        to.data = rgba.data();
        to.pitch = size_t(region.w) * 4;
        s.raster.DrawInto(to, region, samples, s.pixels, s.nearness, s.opaque, s.translucent, s.blend ? &s.shade : nullptr);
        made = r.CreateTexture(region.w, region.h, rgba);
        tex = made.get();
    }
    ShowPicture(r, tex, region, clip, uv0, uv1, overPaper, paper);
}

// A depth picture of `region` laid in the viewport `clip`; over the paper, the paper
// around it.
void ShowPicture(Renderer& r, const Texture* tex, const PixelRect& region, const PixelRect& clip, glm::vec2 uv0,
                 glm::vec2 uv1, bool overPaper, Paper& paper) {
    if (overPaper && !paper.pending) overPaper = false;
    if (overPaper) {
        // The clear around the picture: above, below, and beside it.
        const PixelRect& a = paper.rect;
        const Color c = PaperFill(paper);
        paper.pending = false;
        FillRect(r, {a.x, a.y, a.w, region.y - a.y}, c);
        FillRect(r, {a.x, region.y + region.h, a.w, a.y + a.h - region.y - region.h}, c);
        FillRect(r, {a.x, region.y, region.x - a.x, region.h}, c);
        FillRect(r, {region.x + region.w, region.y, a.x + a.w - region.x - region.w, region.h}, c);
    }
    if (!tex) return;
    float l = float(region.x), t = float(region.y), rr = float(region.x + region.w), b = float(region.y + region.h);
    Vertex q[4] = {{{l, t}, Color::White(), {uv0.x, uv0.y}},
                   {{rr, t}, Color::White(), {uv1.x, uv0.y}},
                   {{rr, b}, Color::White(), {uv1.x, uv1.y}},
                   {{l, b}, Color::White(), {uv0.x, uv1.y}}};
    static const int qi[6] = {0, 1, 2, 0, 2, 3};
    r.SetClip(clip);
    r.DrawTriangles(tex, q, 4, qi, 6);
    r.SetClip(std::nullopt);
}

// The sorted triangles drawn by the GPU with its depth test, over the laid clear: in
// motion the picture needs no smooth edges, and the processor then only lists corners.
void DrawOnGpuList(Scratch& s) {
    float lo = std::numeric_limits<float>::infinity(), hi = -lo;
    for (const Tri& t : s.tris)
        for (int i : {t.i0, t.i1, t.i2}) {
            lo = std::min(lo, s.nearness[i]);
            hi = std::max(hi, s.nearness[i]);
        }
    // Nearest at 0; kept off the far and near planes so that no corner is clipped away.
    const float k = hi > lo ? 0.998f / (hi - lo) : 0.0f;
    s.gpu.resize(s.tris.size() * 3);
    Renderer::DepthVertex* opaque = s.gpu.data();
    Renderer::DepthVertex* translucent = s.gpu.data() + s.gpu.size();
    size_t nTranslucent = 0;
    for (const Tri& t : s.tris) nTranslucent += t.color.a < 0.999f;
    translucent -= nTranslucent * 3;
    const int opaqueCount = int(s.gpu.size() - nTranslucent * 3);
    auto byte = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    auto put = [&](const Tri& t, Renderer::DepthVertex*& o, uint8_t alpha) {
        const uint8_t rgba[4] = {byte(t.color.r), byte(t.color.g), byte(t.color.b), alpha};
        for (int i : {t.i0, t.i1, t.i2}) {
            *o = {s.pixels[i].x, s.pixels[i].y, 0.001f + (hi - s.nearness[i]) * k, {rgba[0], rgba[1], rgba[2], rgba[3]}};
            ++o;
        }
    };
    // The opaque ones in any order (the depth test sorts them), the translucent ones far
    // first as the keys have them, so that they blend in order.
    for (const Tri& t : s.tris)
        if (t.color.a >= 0.999f) put(t, opaque, 255);
    for (uint64_t key : s.keys) {
        const Tri& t = s.tris[uint32_t(key)];
        if (t.color.a < 0.999f) put(t, translucent, byte(t.color.a));
    }
    s.gpuOpaque = opaqueCount;
}

bool DrawOnGpu(Renderer& r, Scratch& s, const PixelRect& clip, Paper& paper) {
    DrawOnGpuList(s);
    LayPaper(r, paper);
    return r.DrawDepthTested(clip, s.gpu.data(), int(s.gpu.size()), s.gpuOpaque);
}

// Whether the smooth picture under way (or done) is of this view.
bool SmoothOf(const Scratch& s, const Camera& cam, const PixelRect& clip, uint64_t key) {
    const Scratch::Smooth& m = s.smooth;
    return m.camera == &cam && m.key == key && m.clip.x == clip.x && m.clip.y == clip.y && m.clip.w == clip.w &&
           m.clip.h == clip.h;
}

// The smooth picture at rest through Scratch::Smooth: the next tiles, then the
// picture, or meanwhile the GPU's. Sets `pending` while tiles are left.
void StepSmooth(Renderer& r, Scratch::Smooth& m, const PixelRect& clip, Paper& paper, double sliceSeconds,
                std::chrono::steady_clock::time_point t0, bool started, bool& pending) {
    // At least a tile a frame but in the one that set the picture up; more while the
    // frame's share of time lasts.
    // The raster is set up part by part in the frames after, within the same share of time.
    auto over = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() >= sliceSeconds; };
    while (!m.begun && !started) {
        m.begun = m.raster.BeginPart(m.to, m.region, 2, m.pixels, m.nearness, m.opaque, m.translucent,
                                     m.blend ? &m.shade : nullptr, m.setUp, 512);
        m.setUp += 512;
        if (m.begun) started = true;
        else if (over()) break;
    }
    bool once = !started;
    while (m.begun && !m.tex && m.next < m.raster.Tiles() && (once || !over())) {
        m.raster.DrawTiles(m.next, m.next + 1);
        ++m.next;
        once = false;
    }
    if (m.begun && !m.tex && m.next >= m.raster.Tiles()) m.tex = r.CreateTexture(m.region.w, m.region.h, m.rgba);
    if (!m.tex) {
        pending = true;
        LayPaper(r, paper);
        if (r.DrawDepthTested(clip, m.gpu.data(), int(m.gpu.size()), m.gpuOpaque)) return;
        if (!m.begun)
            m.raster.BeginPart(m.to, m.region, 2, m.pixels, m.nearness, m.opaque, m.translucent,
                               m.blend ? &m.shade : nullptr, m.setUp, m.opaque.size() + m.translucent.size());
        m.begun = true;
        m.raster.DrawTiles(m.next, m.raster.Tiles());
        m.next = m.raster.Tiles();
        m.tex = r.CreateTexture(m.region.w, m.region.h, m.rgba);
        if (!m.tex) return;
    }
    if (!m.overPaper) LayPaper(r, paper);
    ShowPicture(r, m.tex.get(), m.region, clip, {0, 0}, {1, 1}, m.overPaper, paper);
}

// Starts the smooth picture of this view from the frame's triangles; false when they cover nothing.
bool StartSmooth(Renderer& r, Scratch& s, const Camera& cam, const PixelRect& clip, Paper& paper, uint64_t key) {
    Scratch::Smooth& m = s.smooth;
    const std::optional<PixelRect> covered = RasterRegion(r, s, clip);
    if (!covered) return false;
    m.camera = &cam;
    m.key = key;
    m.clip = clip;
    m.region = *covered;
    m.overPaper = paper.pending && paper.color.a >= 1.0f && Inside(m.region, paper.rect);
    // Every pixel is written by the raster: no need to clear it first.
    m.rgba.resize(size_t(m.region.w) * m.region.h * 4);
    m.to = DepthTarget{m.rgba.data(), size_t(m.region.w) * 4, false, std::nullopt};
    if (m.overPaper) m.to.under = PaperBytes(paper);
    m.next = 0;
    m.tex.reset();
    // The GPU's picture, shown until the smooth one is done: the last one in motion, where
    // it shows the same (coarser, so cheaper to list and to send), else made of these.
    if (!key || s.gpuCamera != &cam || s.gpuKey != key) DrawOnGpuList(s);
    s.gpuCamera = nullptr;
    m.gpu.swap(s.gpu);
    m.gpuOpaque = s.gpuOpaque;
    // Kept for the raster's set-up next frame; the frame's lists are made anew each frame.
    m.begun = false;
    m.setUp = 0;
    m.pixels.swap(s.pixels);
    m.nearness.swap(s.nearness);
    m.opaque.swap(s.opaque);
    m.translucent.swap(s.translucent);
    m.blend = s.blend;
    m.shade.swap(s.shade);
    return true;
}

// Where a camera draws in the current target: its viewport in pixels and its projection.
struct CameraView {
    float left, top, w, h;
    PixelRect clip;
    Projector pj;
};

bool ViewOf(const Renderer& r, const Camera& cam, CameraView& v) {
    // Where the camera's screen points land in the current target's pixels.
    float scale, ox, oy, outH;
    if (cam.targetTexture) {
        scale = cam.targetTexture->width() > 0 ? float(r.OutputWidth()) / cam.targetTexture->width() : 1.0f;
        ox = oy = 0.0f;
        outH = float(cam.targetTexture->height());
    } else {
        ScreenMapping m = ScreenMapping::For(r.OutputWidth(), r.OutputHeight());
        scale = m.scale;
        ox = m.ox;
        oy = m.oy;
        outH = m.height;
    }
    Rect pr = cam.PixelRect();
    if (pr.width <= 0.0f || pr.height <= 0.0f) return false;
    v.left = ox + pr.x * scale;
    v.top = oy + (outH - pr.y - pr.height) * scale;
    v.w = pr.width * scale;
    v.h = pr.height * scale;
    v.clip = PixelRect{static_cast<int>(std::lround(v.left)), static_cast<int>(std::lround(v.top)),
                       static_cast<int>(std::lround(v.left + v.w)) - static_cast<int>(std::lround(v.left)),
                       static_cast<int>(std::lround(v.top + v.h)) - static_cast<int>(std::lround(v.top))};
    // The camera's own projection, scaled to this target's pixels (y down).
    Projector& pj = v.pj;
    glm::mat4 proj = cam.ProjectionMatrix();
    pj.cx = v.left + v.w * 0.5f;
    pj.cy = v.top + v.h * 0.5f;
    pj.fx = v.w * 0.5f * proj[0][0];
    pj.fy = v.h * 0.5f * proj[1][1];
    pj.ortho = cam.orthographic;
    pj.nearZ = cam.nearClipPlane;
    pj.farZ = cam.farClipPlane;
    // A shifted lens moves the picture within the viewport, in screen points.
    pj.cx += cam.lensShift.x * scale;
    pj.cy -= cam.lensShift.y * scale;
    pj.clipMin = {v.left, v.top};
    pj.clipMax = {v.left + v.w, v.top + v.h};
    return true;
}

// The pixels that what a camera shows can cover (its objects' bounding boxes and lines,
// a little wider for smoothed edges), within its viewport; empty when nothing shows.
PixelRect CameraBounds(const Renderer& r, const Camera& cam) {
    CameraView v;
    if (!ViewOf(r, cam, v)) return {};
    const Projector& pj = v.pj;
    glm::vec2 lo(1e30f), hi(-1e30f);
    bool whole = false;
    auto add = [&](const glm::vec3& c, float radius) {
        if (!pj.ortho && c.z < std::max(pj.nearZ, 1e-6f)) {
            whole = true;  // behind the camera: no bound from it
            return;
        }
        glm::vec2 p = pj.Pixel(c);
        lo = glm::min(lo, p - radius);
        hi = glm::max(hi, p + radius);
    };
    glm::mat4 view = cam.WorldToCameraMatrix();
    for (MeshRenderer* mr : MeshRenderer::All()) {
        if (whole) break;
        if (!mr->gameObject() || !mr->mesh || !(cam.cullingMask & Layers::Bit(mr->gameObject()->layer()))) continue;
        if (!Drawable(mr)) continue;
        glm::mat4 mv = view * mr->transform()->WorldMatrix();
        const glm::vec3 &a = mr->mesh->boundsMin, &b = mr->mesh->boundsMax;
        for (int k = 0; k < 8; ++k)
            add(glm::vec3(mv * glm::vec4(k & 1 ? b.x : a.x, k & 2 ? b.y : a.y, k & 4 ? b.z : a.z, 1.0f)), 0.0f);
    }
    for (LineRenderer* l : LineRenderer::All()) {
        if (whole) break;
        if (!l->gameObject() || !(cam.cullingMask & Layers::Bit(l->gameObject()->layer()))) continue;
        if (!Drawable(l) || l->OnCanvas() || l->positionCount() < 2) continue;
        l->WorldPointsInto(Shared().linePoints);
        for (const glm::vec3& p : Shared().linePoints) {
            glm::vec3 c = glm::vec3(view * glm::vec4(p, 1.0f));
            add(c, l->width * pj.Scale(c.z) * 0.5f + 1.0f);
        }
    }
    const PixelRect& clip = v.clip;
    if (lo.x == 1e30f && !whole) return {};
    if (whole || !(lo.x <= hi.x && lo.y <= hi.y)) return clip;
    // Clamped while still float, so that far-off points cannot overflow an int.
    const float pad = 3.0f;
    auto inX = [&](float x) { return std::clamp(x, float(clip.x), float(clip.x + clip.w)); };
    auto inY = [&](float y) { return std::clamp(y, float(clip.y), float(clip.y + clip.h)); };
    int x0 = int(std::floor(inX(lo.x - pad))), y0 = int(std::floor(inY(lo.y - pad)));
    int x1 = int(std::ceil(inX(hi.x + pad))), y1 = int(std::ceil(inY(hi.y + pad)));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// What about a camera changes all of its viewport when it changes.
uint64_t CameraLook(const Camera& c) {
    uint64_t h = reinterpret_cast<uintptr_t>(&c);
    Mix(h, c.orthographic);
    const Rect pr = c.PixelRect();
    MixF(h, pr.x); MixF(h, pr.y); MixF(h, pr.width); MixF(h, pr.height);
    MixF(h, c.depth);
    Mix(h, c.depthTest);
    Mix(h, c.keepPicture);
    Mix(h, c.cullingMask);
    Mix(h, static_cast<uint64_t>(c.clearFlags));
    const Color& b = c.backgroundColor;
    MixF(h, b.r); MixF(h, b.g); MixF(h, b.b); MixF(h, b.a);
    MixF(h, c.nearClipPlane); MixF(h, c.farClipPlane);
    MixF(h, c.lensShift.x); MixF(h, c.lensShift.y);
    return h;
}

void Unite(PixelRect& a, const PixelRect& b) {
    if (b.w <= 0 || b.h <= 0) return;
    if (a.w <= 0 || a.h <= 0) {
        a = b;
        return;
    }
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    a = {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

namespace {
// What a camera shows, as triangles in painter's order (Shared()'s tris and keys); false
// when nothing shows. `still`: a smooth still depth picture, `moving`: a depth view in motion.
// Painter's order: farthest first; equal depths keep the order they were added in.
// Sorting 64-bit keys (depth bits above, index below) is much cheaper than sorting
// triangles. A GPU's depth test in motion orders the opaque ones itself: then only the
// others are sorted.
void SortKeys(Scratch& s, bool onlyTranslucent) {
    s.keys.clear();
    for (size_t i = 0; i < s.tris.size(); ++i) {
        if (onlyTranslucent && s.tris[i].color.a >= 0.999f) continue;
        uint32_t u;
        std::memcpy(&u, &s.tris[i].depth, 4);
        u = (u & 0x80000000u) ? ~u : (u | 0x80000000u);  // float order as unsigned order
        s.keys.push_back((uint64_t(~u) << 32) | uint32_t(i));  // far (large depth) first
    }
    std::sort(s.keys.begin(), s.keys.end());
}

bool Collect(const Camera& cam, const Projector& pj, bool still, bool moving, bool onlyTranslucent = false) {
    Scratch& s = Shared();
    s.pixels.clear();
    s.cam.clear();
    s.light.clear();
    s.tris.clear();
    s.out.clear();
    s.nearness.clear();
    s.shade.clear();
    // Still depth pictures are drawn once: their colour is blended across each triangle.
    s.blend = still;
    glm::mat4 view = cam.WorldToCameraMatrix();
    for (MeshRenderer* mr : MeshRenderer::All()) {
        if (!mr->gameObject() || !mr->mesh || !(cam.cullingMask & Layers::Bit(mr->gameObject()->layer()))) continue;
        if (!Drawable(mr)) continue;
        // A depth view in motion takes the meshes of half the size: its one sample a pixel
        // shows no finer curve, and every triangle costs. Its still picture, drawn once with
        // four samples a pixel and blended shading, takes each mesh's finer still choice.
        AddMesh(*mr, view, pj, s, still ? mr->mesh->stillDetail : moving ? 0.5f : 1.0f);
    }
    for (LineRenderer* l : LineRenderer::All()) {
        if (!l->gameObject() || !(cam.cullingMask & Layers::Bit(l->gameObject()->layer()))) continue;
        if (!Drawable(l) || l->OnCanvas()) continue;
        AddLine(*l, view, pj, s);
    }
    if (s.tris.empty()) return false;
    SortKeys(s, onlyTranslucent);
    return true;
}

// A camera's still smooth picture of its whole viewport, as a texture; null when it shows
// nothing. Over its solid clear the picture takes the clear in and is opaque.
TexturePtr StillPicture(Renderer& r, const Camera& cam, const CameraView& v) {
    if (!Collect(cam, v.pj, true, false)) return nullptr;
    Scratch& s = Shared();
    s.opaque.clear();
    s.translucent.clear();
    for (uint64_t k : s.keys) {
        const Tri& t = s.tris[uint32_t(k)];
        (t.color.a >= 0.999f ? s.opaque : s.translucent).push_back(DepthTri{t.i0, t.i1, t.i2, t.color});
    }
    const PixelRect& clip = v.clip;
    std::vector<uint8_t> rgba(size_t(clip.w) * clip.h * 4);
    DepthTarget to;
    to.data = rgba.data();
    to.pitch = size_t(clip.w) * 4;
    if (cam.clearFlags == CameraClearFlags::SolidColor && cam.backgroundColor.a >= 1.0f) {
        Paper p;
        p.color = cam.backgroundColor;
        to.under = PaperBytes(p);
    }
    s.raster.DrawInto(to, clip, 2, s.pixels, s.nearness, s.opaque, s.translucent, &s.shade);
    return r.CreateTexture(clip.w, clip.h, rgba);
}

bool SameRect(const PixelRect& a, const PixelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// `still`: what the camera shows, for a smooth picture drawn in steps and kept (0: drawn
// whole now); `pending` is set while its steps go on. `kept`: where a camera that keeps
// its picture keeps it, `key` what that picture shows.
// `busy`, when given: a kept picture is made only while it is false, and making one (or
// starting a smooth picture) sets it; meanwhile the GPU's picture stands in.
void DrawCameraOn(Renderer& r, const Camera& cam, bool moving, Paper& paper, uint64_t still = 0,
                  double sliceSeconds = 0.0, bool* pending = nullptr, KeptPicture* kept = nullptr, uint64_t key = 0,
                  bool* busy = nullptr) {
    CameraView v;
    if (!ViewOf(r, cam, v)) return;
    const PixelRect clip = v.clip;
    bool whole = clip.x <= 0 && clip.y <= 0 && clip.x + clip.w >= r.OutputWidth() && clip.y + clip.h >= r.OutputHeight();

    if (cam.keepPicture) {
        LayPaper(r, paper);
        KeptPicture once;
        if (!kept) kept = &once;
        if (!kept->texture || kept->key != key || !SameRect(kept->clip, clip)) {
            if (busy && *busy && pending && r.CanDrawDepthTested()) {
                if (cam.clearFlags == CameraClearFlags::SolidColor) paper = Paper{true, whole, clip, cam.backgroundColor};
                Scratch& s = Shared();
                s.gpuCamera = nullptr;
                if (!Collect(cam, v.pj, false, true, true) || DrawOnGpu(r, s, clip, paper)) {
                    kept->waiting = true;
                    *pending = true;
                    LayPaper(r, paper);
                    return;
                }
            }
            kept->texture = StillPicture(r, cam, v);
            kept->key = key;
            kept->clip = clip;
            kept->waiting = false;
            if (busy) *busy = true;
        }
        if (kept->texture) {
            ShowPicture(r, kept->texture.get(), clip, clip, {0, 0}, {1, 1}, false, paper);
        } else if (cam.clearFlags == CameraClearFlags::SolidColor) {
            paper = Paper{true, whole, clip, cam.backgroundColor};
            LayPaper(r, paper);
        }
        return;
    }

    if (cam.clearFlags == CameraClearFlags::SolidColor) {
        LayPaper(r, paper);
        paper.pending = true;
        paper.whole = whole;
        paper.rect = whole ? PixelRect{0, 0, r.OutputWidth(), r.OutputHeight()} : clip;
        paper.color = cam.backgroundColor;
    }

    Scratch& s = Shared();
    const auto t0 = std::chrono::steady_clock::now();
    const bool steps = cam.depthTest && !moving && still && r.CanDrawDepthTested();
    if (steps && SmoothOf(s, cam, clip, still)) {
        // What the camera shows is what the picture under way shows: no triangle is needed.
        bool later = false;
        StepSmooth(r, s.smooth, clip, paper, sliceSeconds, t0, false, later);
        if (pending) *pending = *pending || later;
        return;
    }
    const bool gpuInMotion = cam.depthTest && moving && r.CanDrawDepthTested();
    if (!Collect(cam, v.pj, cam.depthTest && !moving, moving && cam.depthTest, gpuInMotion)) return;
    if (cam.depthTest) {
        if (gpuInMotion) {
            s.gpuCamera = nullptr;
            if (DrawOnGpu(r, s, clip, paper)) {
                s.gpuCamera = &cam;
                s.gpuKey = still;
                return;
            }
            SortKeys(s, false);
        }
        if (steps && StartSmooth(r, s, cam, clip, paper, still)) {
            if (busy) *busy = true;
            bool later = false;
            StepSmooth(r, s.smooth, clip, paper, sliceSeconds, t0, true, later);
            if (pending) *pending = *pending || later;
            return;
        }
        DrawWithDepth(r, s, clip, moving ? 1 : 2, paper);
        return;
    }
    LayPaper(r, paper);
    s.out.resize(s.tris.size() * 3);
    Vertex* o = s.out.data();
    for (uint64_t k : s.keys) {
        const Tri& t = s.tris[uint32_t(k)];
        // Each triangle grows by a third of a pixel: the rasteriser can leave a row of pixels
        // uncovered between two triangles that share an edge, and the background shows through.
        glm::vec2 a = s.pixels[t.i0], b = s.pixels[t.i1], c = s.pixels[t.i2];
        glm::vec2 m = (a + b + c) * (1.0f / 3.0f);
        auto grow = [&m](glm::vec2 p) {
            glm::vec2 d = p - m;
            float l = std::sqrt(d.x * d.x + d.y * d.y);
            return l > 1e-4f ? p + d * (kGrowPixels / l) : p;
        };
        *o++ = Vertex{grow(a), t.color, {0, 0}};
        *o++ = Vertex{grow(b), t.color, {0, 0}};
        *o++ = Vertex{grow(c), t.color, {0, 0}};
    }
    // Opaque and translucent stretches go in separate calls, so the opaque ones need no blending.
    r.SetClip(clip);
    size_t from = 0;
    for (size_t i = 3; i <= s.out.size(); i += 3) {
        bool end = i == s.out.size();
        if (!end && (s.out[i].color.a >= 0.999f) == (s.out[from].color.a >= 0.999f)) continue;
        r.DrawTriangles(nullptr, s.out.data() + from, static_cast<int>(i - from), nullptr, 0);
        from = i;
    }
    r.SetClip(std::nullopt);
}
}  // namespace

void DrawCamera(Renderer& r, const Camera& cam, bool moving) {
    Paper paper;
    DrawCameraOn(r, cam, moving, paper);
    LayPaper(r, paper);
}

bool DrawCameraInSteps(Renderer& r, const Camera& cam, uint64_t still, double sliceSeconds) {
    Paper paper;
    bool pending = false;
    DrawCameraOn(r, cam, false, paper, still, sliceSeconds, &pending);
    LayPaper(r, paper);
    return pending;
}

// ---- the system ----

namespace {
bool KeptWaiting(const std::vector<KeptPicture>& kept, const Camera* cam) {
    return std::any_of(kept.begin(), kept.end(), [&](const KeptPicture& k) { return k.camera == cam && k.waiting; });
}
}  // namespace

bool WorldSystem::DefaultSpreadKept() { return WorkerThreads() < 2; }

void WorldSystem::PrepareFrame() {
    // Three parts: which objects draw (ids), where they are (pose) and how they look. A
    // change of pose alone is motion. Each object's own hash goes into the content of
    // every camera that shows its layer, so a frame redraws only where a camera changed.
    uint64_t ids = 0x776f726c64ULL, pose = 0x706f7365ULL, look = 0x6c6f6f6bULL;
    std::vector<Part>& parts = parts_;
    parts.clear();
    uint64_t canvasLines = 0;
    for (MeshRenderer* mr : MeshRenderer::All()) {
        if (!mr->gameObject() || !mr->mesh || !Drawable(mr)) continue;
        uint64_t i = reinterpret_cast<uintptr_t>(mr), p = 0x6d657368ULL, k = 0;
        Mix(i, reinterpret_cast<uintptr_t>(mr->mesh.get()));
        Mix(k, static_cast<uint64_t>(mr->gameObject()->layer()));
        MixM(p, mr->transform()->WorldMatrix());
        if (mr->material) {
            const Color& c = mr->material->color;
            MixF(k, c.r); MixF(k, c.g); MixF(k, c.b); MixF(k, c.a);
            Mix(k, mr->material->lit);
        }
        Mix(ids, i);
        Mix(pose, p);
        Mix(look, k);
        const uint64_t id = i;
        Mix(i, p);
        Mix(i, k);
        parts.push_back({Layers::Bit(mr->gameObject()->layer()), i, id, p});
    }
    for (LineRenderer* l : LineRenderer::All()) {
        if (!l->gameObject() || !Drawable(l)) continue;
        uint64_t i = reinterpret_cast<uintptr_t>(l), p = 0x6c696e65ULL, k = 0;
        Mix(i, static_cast<uint64_t>(l->positionCount()));
        l->WorldPointsInto(points_);
        for (const glm::vec3& q : points_) { MixF(p, q.x); MixF(p, q.y); MixF(p, q.z); }
        MixF(k, l->width);
        MixF(k, l->color.r); MixF(k, l->color.g); MixF(k, l->color.b); MixF(k, l->color.a);
        Mix(k, static_cast<uint64_t>(l->gameObject()->layer()));
        Mix(ids, i);
        Mix(pose, p);
        Mix(look, k);
        const uint64_t id = i;
        Mix(i, p);
        Mix(i, k);
        if (l->OnCanvas()) Mix(canvasLines, i);  // drawn by the canvas, which redraws all for them
        else parts.push_back({Layers::Bit(l->gameObject()->layer()), i, id, p});
        // Under a canvas only UI objects are drawn: say so once rather than show nothing silently.
        if (!l->gameObject()->rect() && l->OnCanvas() && warnedLines_.insert(l).second)
            Log::Error("Line " + l->gameObject()->Path() + " is under a canvas but not a UI object; it is not drawn");
    }
    const WorldLight& wl = WorldLight::Get();
    uint64_t light = 0x6c69676874ULL;
    MixF(light, wl.direction.x); MixF(light, wl.direction.y); MixF(light, wl.direction.z);
    MixF(light, wl.ambient); MixF(light, wl.diffuse);
    Mix(look, light);

    bool depthTested = false;
    // What the depth-tested views show and where: only these start and end their motion.
    // A mark drawn by a plain camera that appears or goes while the figure turns leaves
    // the turn in motion (else each would draw one smooth frame in the middle of a drag).
    uint64_t depthIds = 0x6465707468ULL, depthPose = 0x706f7365ULL;
    uint32_t depthMask = 0;
    frame_.clear();
    ScreenCamerasInto(cameras_);
    for (Camera* c : cameras_) {
        uint64_t p = 0x63616dULL;
        MixM(p, c->WorldToCameraMatrix());
        MixF(p, c->orthographic ? c->orthographicSize : c->fieldOfView + 1000.0f);
        Mix(p, c->orthographic);
        const uint64_t k = CameraLook(*c);
        Mix(ids, reinterpret_cast<uintptr_t>(c));
        Mix(pose, p);
        Mix(look, k);
        uint64_t content = p;
        Mix(content, light);
        for (const Part& part : parts)
            if (c->cullingMask & part.layerBit) Mix(content, part.h);
        frame_.push_back({c, k, content, {}});
        depthTested = depthTested || c->depthTest;
        if (c->depthTest) {
            Mix(depthIds, reinterpret_cast<uintptr_t>(c));
            Mix(depthPose, p);
            depthMask |= c->cullingMask;
        }
    }
    for (const Part& part : parts)
        if (depthMask & part.layerBit) {
            Mix(depthIds, part.id);
            Mix(depthPose, part.pose);
        }

    // While the same objects move, depth-tested views draw one sample a pixel; once they
    // have rested a moment, one more frame draws them smooth, and then nothing until the
    // next change. What appears or goes is drawn smooth at once.
    Engine* e = Engine::Current();
    const double now = e ? e->timeD() : 0.0;
    if (depthIds != ids_) moving_ = false;
    else if (depthPose != pose_) {
        moving_ = depthTested;
        movedAt_ = now;
    } else if (moving_ && now - movedAt_ >= kSettleSeconds) {
        moving_ = false;
    }
    if (moving_ && e) e->WakeAt(movedAt_ + kSettleSeconds);
    canvasLines_ = canvasLines;
    ids_ = depthIds;
    pose_ = depthPose;
    for (Shown& f : frame_) {
        // What the view shows, in motion or not: a picture in motion of it can stand in for
        // its still one while that is drawn.
        f.still = f.content;
        if (f.camera->depthTest) Mix(f.content, moving_);
    }
    // A smooth picture drawn in steps: each frame is one more, until it is done.
    if (smoothPending_) {
        ++smoothSteps_;
        for (Shown& f : frame_)
            if (f.camera->depthTest || KeptWaiting(kept_, f.camera)) Mix(f.content, smoothSteps_);
        if (e) e->WakeAt(now);
    }
    uint64_t h = ids;
    Mix(h, smoothPending_ ? smoothSteps_ : 0);
    Mix(h, pose);
    Mix(h, look);
    Mix(h, moving_);
    signature_ = h;
}

void WorldSystem::Render(Renderer& r) {
    // The engine has just made the screen the target.
    if (RenderTexture::active()) RenderTexture::SetActive(nullptr);
    drawn_.clear();
    const std::optional<PixelRect> frameClip = r.FrameClip();
    Paper paper;
    bool pending = false;
    const Camera* main = Camera::main();
    bool busy = false;
    for (Shown f : frame_) {
        // A camera whose viewport lies outside the region drawn has nothing to draw.
        CameraView v;
        if (!frameClip || (ViewOf(r, *f.camera, v) && Overlap(v.clip, *frameClip))) {
            KeptPicture* kept = nullptr;
            if (f.camera->keepPicture) {
                auto it = std::find_if(kept_.begin(), kept_.end(), [&](const KeptPicture& k) { return k.camera == f.camera; });
                if (it == kept_.end()) it = kept_.insert(kept_.end(), KeptPicture{f.camera, 0, {}, nullptr});
                kept = &*it;
            }
            // What a kept picture shows: without the steps of pictures under way.
            uint64_t key = f.still;
            if (f.camera->depthTest) Mix(key, moving_);
            Mix(key, f.look);
            const TexturePtr before = kept ? kept->texture : nullptr;
            DrawCameraOn(r, *f.camera, moving_, paper, f.camera == main ? f.still : 0, kSmoothStepSeconds, &pending, kept,
                         key, spreadKept_ ? &busy : nullptr);
            if (kept && kept->texture != before) ++keptDrawn_;
        }
        f.bounds = CameraBounds(r, *f.camera);
        drawn_.push_back(f);
    }
    LayPaper(r, paper);
    // Pictures of cameras that are gone go with them.
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(),
                               [&](const KeptPicture& k) {
                                   return std::none_of(frame_.begin(), frame_.end(),
                                                       [&](const Shown& f) { return f.camera == k.camera; });
                               }),
                kept_.end());
    smoothPending_ = pending;
    drawnCanvasLines_ = canvasLines_;
    drawnValid_ = true;
}

std::optional<PixelRect> WorldSystem::DirtyRegion(Renderer& r) const {
    // The same cameras looking the same way: what changed lies where the objects of the
    // cameras that changed were, and where they are now.
    if (!drawnValid_ || frame_.size() != drawn_.size() || canvasLines_ != drawnCanvasLines_) return std::nullopt;
    PixelRect region{};
    for (size_t i = 0; i < frame_.size(); ++i) {
        const Shown &now = frame_[i], &was = drawn_[i];
        if (now.camera != was.camera || now.look != was.look) return std::nullopt;
        if (now.content == was.content) continue;
        Unite(region, was.bounds);
        Unite(region, CameraBounds(r, *now.camera));
    }
    return region;
}

bool WorldSystem::CoversTarget(Renderer& r) const {
    if (frame_.empty()) return false;
    const Camera& c = *frame_.front().camera;
    CameraView v;
    return c.clearFlags == CameraClearFlags::SolidColor && c.backgroundColor.a >= 1.0f && ViewOf(r, c, v) &&
           Inside(PixelRect{0, 0, r.OutputWidth(), r.OutputHeight()}, v.clip);
}

void WorldSystem::OnSceneUnload() {
    // The next scene may draw nothing in depth: its sample buffers go with this one, and
    // so does the texture its pictures went into.
    Shared() = Scratch{};
    kept_.clear();
    if (Engine* e = Engine::Current(); e && e->renderer()) e->renderer()->ReleaseFrameTexture();
    warnedLines_.clear();
    moving_ = false;
    smoothPending_ = false;
    drawnValid_ = false;
    drawn_.clear();
    pressed_ = nullptr;
    down_ = false;
}

namespace {
bool ColliderAlive(Collider* c) {
    if (!c) return false;
    const auto& all = Collider::All();
    return std::find(all.begin(), all.end(), c) != all.end() && c->gameObject() && !c->gameObject()->destroyed();
}

void Dispatch(Collider* c, void (ColliderPointerHandler::*fn)(), const char* what) {
    if (!ColliderAlive(c)) return;
    GameObject* o = c->gameObject();
    // Taken first (a handler may add or remove components); a drag calls this every
    // frame, so the usual few need no heap.
    ColliderPointerHandler* few[8];
    size_t n = 0;
    std::vector<ColliderPointerHandler*> many;
    for (auto& comp : o->components()) {
        auto* h = dynamic_cast<ColliderPointerHandler*>(comp.get());
        if (!h || !comp->IsActiveAndEnabled()) continue;
        if (n < 8) few[n++] = h;
        else many.push_back(h);
    }
    Engine* e = Engine::Current();
    auto call = [&](ColliderPointerHandler* h) {
        auto* comp = dynamic_cast<Component*>(h);
        if (e && comp && !e->IsAlive(comp)) return;
        Guarded(what, [&] { (h->*fn)(); });
    };
    for (size_t i = 0; i < n; ++i) call(few[i]);
    for (auto* h : many) call(h);
}
}  // namespace

void WorldSystem::HandleInput(const InputFrame& in) {
    if (in.pointerPressed) {
        down_ = true;
        pressed_ = nullptr;
        Engine* e = Engine::Current();
        UISystem* ui = e ? e->GetSystem<UISystem>() : nullptr;
        if (!ui || !ui->HitTest(in.pointer)) {
            if (Camera* cam = Camera::main()) {
                RaycastHit hit;
                if (Physics::Raycast(cam->ScreenPointToRay(in.pointer), hit, cam->farClipPlane - cam->nearClipPlane,
                                     cam->cullingMask))
                    pressed_ = hit.collider;
            }
        }
        if (pressed_) Dispatch(pressed_, &ColliderPointerHandler::OnMouseDown, "OnMouseDown");
    } else if (down_ && in.pointerHeld && pressed_) {
        Dispatch(pressed_, &ColliderPointerHandler::OnMouseDrag, "OnMouseDrag");
    }
    if (in.pointerReleased && down_) {
        if (pressed_) Dispatch(pressed_, &ColliderPointerHandler::OnMouseUp, "OnMouseUp");
        down_ = false;
        pressed_ = nullptr;
    }
}

bool ScreenPointOfObject(GameObject* obj, glm::vec2& out) {
    if (!obj || !obj->activeInHierarchy()) return false;
    auto* mr = obj->GetComponent<MeshRenderer>();
    glm::vec3 centre = mr && mr->mesh ? mr->BoundsCenterWorld() : obj->transform()->WorldPosition();
    std::vector<Camera*> cams = ScreenCameras();
    // The main camera first, then the others from the top-most down.
    std::reverse(cams.begin(), cams.end());
    if (Camera* m = Camera::main()) {
        auto it = std::find(cams.begin(), cams.end(), m);
        if (it != cams.end()) std::rotate(cams.begin(), it, it + 1);
    }
    for (Camera* c : cams) {
        if (!(c->cullingMask & Layers::Bit(obj->layer()))) continue;
        glm::vec3 s = c->WorldToScreenPoint(centre);
        if (s.z < c->nearClipPlane || s.z > c->farClipPlane) continue;
        Rect r = c->PixelRect();
        if (!r.Contains({s.x, s.y})) continue;
        out = {s.x, s.y};
        return true;
    }
    return false;
}

}  // namespace orv
