// SPDX-License-Identifier: MIT
#include "platform/world/LineRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/core/Graphics.h"
#include "platform/ui/Canvas.h"

namespace orv {
namespace {
// Keeps a list of the live line objects and turns their points into triangles. Constructors add
// the object's address and the destructor takes it out again, so All never lists a destroyed line.
// For a canvas, DrawOnCanvas takes the points to world space, then to pixels, and AppendPolyline
// makes the triangles for a single draw call.
std::vector<LineRenderer*>& Lines() {
    static std::vector<LineRenderer*> l;
    return l;
}
// The shifts of the running hash make the order of values count, so the same points in another
// order hash differently in practice.
inline void Mix(uint64_t& h, uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
// Hashes the bit pattern, not the value: 0.0 and -0.0 give different hashes.
inline void MixF(uint64_t& h, float f) {
    uint32_t u;
    std::memcpy(&u, &f, 4);
    Mix(h, u);
}
constexpr int kJointSides = 10;
}  // namespace

LineRenderer::LineRenderer() {
    raycastTarget = false;
    uiRole_ = RoleLine;
    Lines().push_back(this);
}
// A copy has its own address, so it must register itself just as a new line does.
LineRenderer::LineRenderer(const LineRenderer& o)
    : ComponentT(o), width(o.width), useWorldSpace(o.useWorldSpace), points_(o.points_) {
    Lines().push_back(this);
}
LineRenderer::~LineRenderer() {
    auto& l = Lines();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}
const std::vector<LineRenderer*>& LineRenderer::All() { return Lines(); }

std::string LineRenderer::Describe() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "points=%d width=%g%s", positionCount(), width, enabled() ? "" : " off");
    return buf;
}

// A negative count becomes 0. Growing keeps the old points and adds new ones at the origin;
// shrinking drops the last ones.
void LineRenderer::SetPositionCount(int n) { points_.resize(static_cast<size_t>(std::max(n, 0)), glm::vec3(0.0f)); }

// A negative index turns into a huge size_t, so at() throws for it as it does for one past the
// end.
void LineRenderer::SetPosition(int index, const glm::vec3& p) { points_.at(static_cast<size_t>(index)) = p; }

bool LineRenderer::OnCanvas() const { return gameObject() && gameObject()->GetComponentInParent<Canvas>() != nullptr; }

std::vector<glm::vec3> LineRenderer::WorldPoints() const {
    std::vector<glm::vec3> out;
    WorldPointsInto(out);
    return out;
}

void LineRenderer::WorldPointsInto(std::vector<glm::vec3>& out) const {
    if (useWorldSpace || !transform()) {
        out.assign(points_.begin(), points_.end());
        return;
    }
    glm::mat4 m = transform()->WorldMatrix();
    out.resize(points_.size());
    // The 1 in w lets the matrix's translation act on the point.
    for (size_t i = 0; i < points_.size(); ++i) out[i] = glm::vec3(m * glm::vec4(points_[i], 1.0f));
}

uint64_t LineRenderer::Hash() const {
    uint64_t h = 0x6c696e65ULL;
    Mix(h, reinterpret_cast<uintptr_t>(this));
    // World points are hashed, so moving the object changes the hash even when its own points stay
    // the same.
    for (auto& p : WorldPoints()) { MixF(h, p.x); MixF(h, p.y); MixF(h, p.z); }
    MixF(h, width);
    MixF(h, color.r); MixF(h, color.g); MixF(h, color.b); MixF(h, color.a);
    Mix(h, gameObject() ? static_cast<uint64_t>(gameObject()->layer()) : 0);
    return h;
}

void LineRenderer::DrawOnCanvas(Renderer& r, const ScreenMapping& m) const {
    if (points_.size() < 2 || color.a <= 0.001f) return;
    std::vector<glm::vec2> px;
    for (auto& p : WorldPoints()) px.push_back(m.ToPixels({p.x, p.y}));
    // For example, a width of 4 canvas units at scale 1.5 is drawn 6 pixels wide.
    std::vector<float> widths(px.size(), width * m.scale);
    std::vector<Vertex> verts;
    std::vector<int> idx;
    AppendPolyline(px, widths, color, verts, idx);
    if (!idx.empty()) r.DrawTriangles(nullptr, verts.data(), static_cast<int>(verts.size()), idx.data(), static_cast<int>(idx.size()));
}

// Needs a width for each point. Indices count from the start of `verts`, so several polylines can
// be appended to the same lists.
void AppendPolyline(const std::vector<glm::vec2>& pts, const std::vector<float>& widths, const Color& color,
                    std::vector<Vertex>& verts, std::vector<int>& indices) {
    auto add = [&](glm::vec2 p) {
        verts.push_back(Vertex{p, color, {0, 0}});
        return static_cast<int>(verts.size()) - 1;
    };
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        glm::vec2 a = pts[i], b = pts[i + 1], d = b - a;
        float len = glm::length(d);
        // Points that coincide give no direction, and dividing by their length would spoil the
        // normal.
        if (len < 1e-6f) continue;
        // The unit normal of the segment: from (0,0) to (10,0) it is (0,1), so a width of 4 puts
        // the corners at y = 2 and y = -2.
        glm::vec2 n(-d.y / len, d.x / len);
        float ha = widths[i] * 0.5f, hb = widths[i + 1] * 0.5f;
        int i0 = add(a + n * ha), i1 = add(a - n * ha), i2 = add(b - n * hb), i3 = add(b + n * hb);
        indices.insert(indices.end(), {i0, i1, i2, i0, i2, i3});
    }
    // Round joints, so corners have no notches.
    for (size_t i = 1; i + 1 < pts.size(); ++i) {
        float rad = widths[i] * 0.5f;
        int c = add(pts[i]);
        int first = static_cast<int>(verts.size());
        for (int k = 0; k < kJointSides; ++k) {
            float t = 6.2831853f * k / kJointSides;
            add(pts[i] + glm::vec2(std::cos(t), std::sin(t)) * rad);
        }
        // The remainder closes the fan: the last triangle, k = 9, runs from first + 9 back to
        // first.
        for (int k = 0; k < kJointSides; ++k) indices.insert(indices.end(), {c, first + k, first + (k + 1) % kJointSides});
    }
}

}  // namespace orv
