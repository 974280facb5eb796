// SPDX-License-Identifier: MIT
#include "platform/ui/FlatSvg.h"

#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>

namespace orv {
namespace {

// A number and nothing else (no unit); a percentage when `percent` allows it (as a share).
std::optional<float> Number(const char* text, bool percent = false) {
    if (!text || !*text) return std::nullopt;
    char* end = nullptr;
    float v = std::strtof(text, &end);
    // strtof also accepts "inf" and "nan" and overflows to infinity, so the result must be finite.
    // end == text means that no number was found.
    if (end == text || !std::isfinite(v)) return std::nullopt;
    // "50%" becomes 0.5. Without percent the sign stays in the text and is refused below.
    if (percent && *end == '%') v /= 100.0f, ++end;
    while (*end == ' ') ++end;
    // Trailing spaces pass, but any other leftover refuses the text, as in "12px".
    if (*end) return std::nullopt;
    return v;
}

// The fallback stands in only for an absent attribute. One that is present but malformed gives an
// empty result, so the caller can refuse it instead of drawing with a default.
std::optional<float> NumberOr(const pugi::xml_node& n, const char* name, float fallback, bool percent = false) {
    pugi::xml_attribute a = n.attribute(name);
    return a ? Number(a.value(), percent) : std::optional<float>(fallback);
}

// "#rgb" or "#rrggbb", as 0..1 channels.
std::optional<std::array<float, 3>> HexColor(const std::string& text) {
    if (text.size() != 4 && text.size() != 7) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    for (size_t i = 1; i < text.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
    unsigned v = static_cast<unsigned>(std::strtoul(text.c_str() + 1, nullptr, 16));
    // Doubles each digit of the short form: #1af becomes 0x110000 + 0xaa00 + 0xff, that is
    // 0x11aaff.
    if (text.size() == 4) v = (v >> 8 & 15) * 0x110000 + (v >> 4 & 15) * 0x1100 + (v & 15) * 0x11;
    return std::array<float, 3>{(v >> 16 & 255) / 255.0f, (v >> 8 & 255) / 255.0f, (v & 255) / 255.0f};
}

// Only these attributes, each of them at most once (pugixml keeps duplicates).
bool OnlyAttributes(const pugi::xml_node& n, std::initializer_list<const char*> allowed) {
    std::set<std::string> seen;
    for (pugi::xml_attribute a : n.attributes()) {
        bool ok = false;
        for (const char* name : allowed) ok = ok || std::strcmp(a.name(), name) == 0;
        // insert reports false for a name already seen, which catches the duplicates.
        if (!ok || !seen.insert(a.name()).second) return false;
    }
    return true;
}

// An opacity applied as the SVG rasteriser does: to the 8-bit alpha, in 256ths.
float WithOpacity(float alpha, float opacity) {
    // Alpha 1 with opacity 0.5 gives a8 = 255 and iu = 128; 32640 >> 8 is 127, so the result is
    // 127/255, a little under half. Opacity 1 gives 256 and leaves the 8-bit alpha unchanged.
    const int a8 = static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 255.0f));
    const int iu = static_cast<int>(std::clamp(opacity, 0.0f, 1.0f) * 256.0f);
    return static_cast<float>((a8 * iu) >> 8) / 255.0f;
}

// A vertical gradient in user units. y1 may be greater than y2 but never equal to it, since
// PaintRows divides by their difference. The stops are never empty and their offsets never
// decrease.
struct Gradient {
    float y1, y2;
    std::vector<FlatSvg::Stop> stops;
};

// Coverage of the pixel span [p, p + 1) by the interval [a, b).
inline float Overlap(float p, float a, float b) { return std::clamp(std::min(p + 1.0f, b) - std::max(p, a), 0.0f, 1.0f); }

}  // namespace

// Walks the root's children in document order and adds a Shape for each rect or circle that can
// show. An element, attribute or value outside the supported subset gives nullopt for the whole
// picture, never a partial one. Gradients are looked up as shapes are read, so a defs element must
// come before the shapes that use it.
std::optional<FlatSvg> FlatSvg::Parse(const std::string& svg) {
    pugi::xml_document doc;
    if (!doc.load_buffer(svg.data(), svg.size())) return std::nullopt;
    pugi::xml_node root = doc.document_element();
    if (std::strcmp(root.name(), "svg") != 0) return std::nullopt;
    if (!OnlyAttributes(root, {"xmlns", "width", "height", "viewBox"})) return std::nullopt;
    FlatSvg out;
    // A view box that can be read wins. Otherwise width and height must both be plain numbers: 24
    // by 24 gives the box 0, 0, 24, 24.
    if (auto box = ParseSvgViewBox(root.attribute("viewBox").value())) out.box_ = *box;
    else {
        auto w = Number(root.attribute("width").value()), h = Number(root.attribute("height").value());
        if (!w || !h) return std::nullopt;
        out.box_ = {0, 0, *w, *h};
    }
    // PaintRows divides by both sides. The negated test also refuses NaN.
    if (!(out.box_[2] > 0 && out.box_[3] > 0)) return std::nullopt;

    std::map<std::string, Gradient> gradients;
    auto readGradient = [&](const pugi::xml_node& g) -> bool {
        if (!OnlyAttributes(g, {"id", "gradientUnits", "x1", "y1", "x2", "y2"})) return false;
        // The coordinates must be in the same units as the shapes, because PaintRows compares them
        // directly. A missing gradientUnits is refused too.
        if (std::strcmp(g.attribute("gradientUnits").value(), "userSpaceOnUse") != 0) return false;
        auto x1 = NumberOr(g, "x1", 0), x2 = NumberOr(g, "x2", 0), y1 = NumberOr(g, "y1", 0), y2 = NumberOr(g, "y2", 0);
        if (!x1 || !x2 || !y1 || !y2 || *x1 != *x2 || *y1 == *y2) return false;  // vertical only
        Gradient grad{*y1, *y2, {}};
        float last = 0.0f;
        for (pugi::xml_node s : g.children()) {
            if (std::strcmp(s.name(), "stop") != 0 || !OnlyAttributes(s, {"offset", "stop-color", "stop-opacity"}))
                return false;
            auto offset = NumberOr(s, "offset", 0, true), opacity = NumberOr(s, "stop-opacity", 1);
            auto c = HexColor(s.attribute("stop-color") ? s.attribute("stop-color").value() : "#000");
            if (!offset || !opacity || !c) return false;
            // Offsets cannot go back: 0.6 followed by 0.4 is stored as 0.6 twice, which PaintRows
            // draws as a hard step.
            last = std::max(last, std::clamp(*offset, 0.0f, 1.0f));
            grad.stops.push_back({last, (*c)[0], (*c)[1], (*c)[2], std::clamp(*opacity, 0.0f, 1.0f)});
        }
        if (grad.stops.empty() || !g.attribute("id")) return false;
        // A later gradient with the same id replaces the earlier one for the shapes that follow.
        gradients[g.attribute("id").value()] = std::move(grad);
        return true;
    };
    for (pugi::xml_node n : root.children()) {
        const std::string kind = n.name();
        if (kind == "defs") {
            if (n.attributes().begin() != n.attributes().end()) return std::nullopt;
            for (pugi::xml_node g : n.children())
                if (std::strcmp(g.name(), "linearGradient") != 0 || !readGradient(g)) return std::nullopt;
            continue;
        }
        if (kind == "g") {  // an empty group draws nothing
            if (n.first_child()) return std::nullopt;
            continue;
        }
        Shape s;
        if (kind == "rect") {
            if (!OnlyAttributes(n, {"x", "y", "width", "height", "fill", "fill-opacity"})) return std::nullopt;
            auto x = NumberOr(n, "x", 0), y = NumberOr(n, "y", 0), w = NumberOr(n, "width", 0), h = NumberOr(n, "height", 0);
            if (!x || !y || !w || !h) return std::nullopt;
            s.x = *x, s.y = *y, s.w = *w, s.h = *h;
            // Without area nothing is drawn, so the shape is dropped before its fill is read.
            if (s.w <= 0 || s.h <= 0) continue;
        } else if (kind == "circle") {
            if (!OnlyAttributes(n, {"cx", "cy", "r", "fill", "fill-opacity"})) return std::nullopt;
            auto cx = NumberOr(n, "cx", 0), cy = NumberOr(n, "cy", 0), r = NumberOr(n, "r", 0);
            if (!cx || !cy || !r) return std::nullopt;
            s.circle = true;
            // For a circle x and y are the centre and w is the radius; h is not used.
            s.x = *cx, s.y = *cy, s.w = *r;
            if (s.w <= 0) continue;
        } else {
            return std::nullopt;
        }
        if (n.first_child()) return std::nullopt;
        auto opacity = NumberOr(n, "fill-opacity", 1);
        if (!opacity) return std::nullopt;
        const std::string fill = n.attribute("fill") ? n.attribute("fill").value() : "#000";
        if (fill == "none") continue;
        if (fill.rfind("url(#", 0) == 0 && fill.back() == ')') {
            // Cuts the five characters "url(#" and the closing bracket: "url(#a)" has 7
            // characters, so 7 - 6 = 1 remains, "a".
            auto g = gradients.find(fill.substr(5, fill.size() - 6));
            if (g == gradients.end()) return std::nullopt;
            s.y1 = g->second.y1, s.y2 = g->second.y2;
            // A copy, because the opacity below changes these stops and another shape may use the
            // same gradient.
            s.stops = g->second.stops;
        } else {
            auto c = HexColor(fill);
            if (!c) return std::nullopt;
            // A plain fill is a single stop, for which PaintRows does not read y1 and y2.
            s.stops = {{0.0f, (*c)[0], (*c)[1], (*c)[2], 1.0f}};
        }
        for (Stop& st : s.stops) st.a = WithOpacity(st.a, *opacity);
        out.shapes_.push_back(std::move(s));
    }
    return out;
}

// Paints rows y0 up to but not including y1 of a w by h image; argb points at the whole image, not
// at the first row asked for. For each row it gathers the shapes that touch it, folds those that
// span the full width into one base colour where it can, fills the row with that and blends the
// others on top. No row depends on another, so an image can be painted in bands. Pixels are
// written as ARGB with straight alpha.
void FlatSvg::PaintRows(uint32_t* argb, int w, int h, int y0, int y1) const {
    if (w <= 0 || h <= 0) return;
    y0 = std::max(y0, 0);
    y1 = std::min(y1, h);
    // Pixels per user unit: a box 24 wide drawn 48 wide gives 2. The two scales may differ, and
    // circles then become ellipses.
    const float sx = w / box_[2], sy = h / box_[3];
    const float edge = std::sqrt(sx * sy);  // pixels per unit across a circle's rim
    struct Span {
        const Shape* s;
        Stop c;  // its colour on this row
        int from, to;
        float cy;  // a rectangle's cover of the row
    };
    std::vector<Span> spans;
    std::vector<float> row;  // premultiplied, only where a shape covers the row in part
    std::vector<std::pair<int, int>> runs;
    for (int y = y0; y < y1; ++y) {
        const float py = static_cast<float>(y);
        const float uy = box_[1] + (py + 0.5f) / sy;  // the pixel's centre in user units
        // What covers this row: an opaque shape over all of it hides what came before.
        spans.clear();
        Stop base{0, 0, 0, 0, 0};
        for (const Shape& s : shapes_) {
            Stop c = s.stops.front();
            if (s.stops.size() > 1) {
                // A gradient runs top to bottom only: one colour along the row.
                const float t = std::clamp((uy - s.y1) / (s.y2 - s.y1), 0.0f, 1.0f);
                // Finds the pair of stops around t. With offsets 0, 0.5 and 1 and t = 0.7, k ends
                // at 2 and u is 0.4. The bound keeps k on the last stop when t lies beyond it.
                size_t k = 1;
                while (k < s.stops.size() - 1 && s.stops[k].offset < t) ++k;
                const Stop& a = s.stops[k - 1];
                const Stop& b = s.stops[k];
                // Two stops at one offset would divide by zero, so they switch colour at once. The
                // clamp holds the end colours outside the stops.
                const float u = b.offset > a.offset ? std::clamp((t - a.offset) / (b.offset - a.offset), 0.0f, 1.0f)
                                                    : (t >= b.offset ? 1.0f : 0.0f);
                // The offset becomes t, which is never negative; that matters if c becomes the
                // base, where a negative offset has a meaning of its own.
                c = {t, a.r + (b.r - a.r) * u, a.g + (b.g - a.g) * u, a.b + (b.b - a.b) * u, a.a + (b.a - a.a) * u};
            }
            if (c.a <= 0.0f) continue;
            Span sp{&s, c, 0, 0, 1.0f};
            if (!s.circle) {
                // The share of this pixel row that the rectangle covers: a top edge at 2.25 px
                // leaves row 2 with 0.75.
                sp.cy = Overlap(py, (s.y - box_[1]) * sy, (s.y + s.h - box_[1]) * sy);
                if (sp.cy <= 0.0f) continue;
                const float x0 = (s.x - box_[0]) * sx, x1 = (s.x + s.w - box_[0]) * sx;
                // Rounded outwards to take in pixels covered in part; Overlap weighs them when
                // they are blended.
                sp.from = std::max(0, static_cast<int>(std::floor(x0)));
                sp.to = std::min(w, static_cast<int>(std::ceil(x1)));
                if (sp.from >= sp.to) continue;
                if (sp.cy >= 1.0f && x0 <= 0.0f && x1 >= static_cast<float>(w) && c.a >= 1.0f) {
                    base = c;
                    spans.clear();
                    continue;
                }
                // Over the whole row in part: the same over every pixel, as a base.
                if (x0 <= 0.0f && x1 >= static_cast<float>(w) && spans.empty()) {
                    // Only done while no span is waiting: an earlier span lies under this shape,
                    // and folding this one into the base would put it beneath. base can be used as
                    // premultiplied here, because until the first fold it is either all zero or
                    // opaque, where both forms agree.
                    const float a = c.a * sp.cy, keep = 1.0f - a;
                    base = {0, c.r * a + base.r * keep, c.g * a + base.g * keep, c.b * a + base.b * keep, a + base.a * keep};
                    // (kept premultiplied from here on)
                    base.offset = -1.0f;
                    continue;
                }
            } else {
                const float dy = (uy - s.y) / s.w;
                // One pixel is added to the radius, measured in radii, so that the soft rim is not
                // cut off: radius 10 at one pixel per unit gives 1.1.
                const float reach = 1.0f + 1.0f / (s.w * edge);
                if (std::abs(dy) >= reach) continue;
                // Half the width of the widened circle at this row, in pixels. The max keeps the
                // root from a negative value.
                const float half = std::sqrt(std::max(0.0f, reach * reach - dy * dy)) * s.w * sx;
                const float cx = (s.x - box_[0]) * sx;
                sp.from = std::max(0, static_cast<int>(std::floor(cx - half)));
                sp.to = std::min(w, static_cast<int>(std::ceil(cx + half)));
                if (sp.from >= sp.to) continue;
            }
            spans.push_back(sp);
        }
        // The base colour, premultiplied.
        float br = base.r, bg = base.g, bb = base.b;
        // A negative offset marks a base that is already premultiplied; multiplying again would
        // darken it.
        if (base.offset >= 0.0f) br *= base.a, bg *= base.a, bb *= base.a;
        const float ba = base.a;
        // Undoes the premultiplication and rounds to 8 bits. Red 0.25 at alpha 0.5 gives un = 510,
        // so red and alpha both become 128. Zero alpha returns early, before the division.
        auto pack = [](float r, float g, float b, float a) -> uint32_t {
            if (a <= 0.0f) return 0;
            const float un = a >= 0.9999f ? 255.0f : 255.0f / a;
            auto ch = [un](float v) { return static_cast<uint32_t>(std::clamp(v * un + 0.5f, 0.0f, 255.0f)); };
            return static_cast<uint32_t>(std::clamp(a * 255.0f + 0.5f, 0.0f, 255.0f)) << 24 | ch(r) << 16 | ch(g) << 8 | ch(b);
        };
        uint32_t* out = argb + static_cast<size_t>(y) * w;
        // Pixels outside every run are finished with this; the runs are overwritten below.
        std::fill(out, out + w, pack(br, bg, bb, ba));
        if (spans.empty()) continue;
        // Shapes over part of the row, blended in turn where they reach: each run of
        // overlapping ones on its own.
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.s < b.s; });  // in the picture's order
        runs.clear();
        for (const Span& sp : spans) runs.push_back({sp.from, sp.to});
        std::sort(runs.begin(), runs.end());
        // Merges the sorted intervals in place: 0-5, 3-8 and 10-12 become 0-8 and 10-12. Sorted by
        // start, an interval can only join the last one kept.
        size_t kept = 0;
        for (size_t i = 1; i < runs.size(); ++i) {
            if (runs[i].first <= runs[kept].second) runs[kept].second = std::max(runs[kept].second, runs[i].second);
            else runs[++kept] = runs[i];
        }
        runs.resize(kept + 1);
        for (const auto& run : runs) {
            // Plain names: the browser build's compiler cannot capture a structured binding.
            const int lo = run.first, hi = run.second;
            // Four floats per pixel, counted from lo. Values of an earlier run may remain, so the
            // loop below sets every pixel to the base first.
            row.resize(static_cast<size_t>(hi - lo) * 4);
            for (int x = lo; x < hi; ++x) {
                float* p = &row[static_cast<size_t>(x - lo) * 4];
                p[0] = br, p[1] = bg, p[2] = bb, p[3] = ba;
            }
            for (const Span& sp : spans) {
                // Each span lies wholly inside one merged run, so those that pass this test never
                // index outside row.
                if (sp.to <= lo || sp.from >= hi) continue;
                const Shape& s = *sp.s;
                const Stop& c = sp.c;
                // Lays the shape over what is there, in premultiplied values. Opaque red covering
                // half of an opaque white pixel gives a = 0.5 and the result 1, 0.5, 0.5 with
                // alpha 1.
                auto blend = [&](int x, float cover) {
                    const float a = c.a * cover;
                    float* p = &row[static_cast<size_t>(x - lo) * 4];
                    const float keep = 1.0f - a;
                    p[0] = c.r * a + p[0] * keep;
                    p[1] = c.g * a + p[1] * keep;
                    p[2] = c.b * a + p[2] * keep;
                    p[3] = a + p[3] * keep;
                };
                if (!s.circle) {
                    const float x0 = (s.x - box_[0]) * sx, x1 = (s.x + s.w - box_[0]) * sx;
                    // Row cover times column cover: a corner pixel covered 0.5 down and 0.75
                    // across gets 0.375.
                    for (int x = sp.from; x < sp.to; ++x) blend(x, sp.cy * Overlap(static_cast<float>(x), x0, x1));
                    continue;
                }
                // A circle, stretched with the view box: the distance to its rim in pixels.
                const float dy = (uy - s.y) / s.w;
                const float inner = 1.0f - 1.0f / (s.w * edge);  // wholly inside within this
                // Zero where the row misses the inner circle. in0 then lies above in1, and each
                // pixel takes the distance test.
                const float innerHalf = inner > std::abs(dy) ? std::sqrt(inner * inner - dy * dy) * s.w * sx : 0.0f;
                const float cx = (s.x - box_[0]) * sx;
                // Rounded inwards, so that only pixels well inside skip the distance test.
                const int in0 = std::max(sp.from, static_cast<int>(std::ceil(cx - innerHalf))),
                          in1 = std::min(sp.to, static_cast<int>(std::floor(cx + innerHalf)) - 1);
                for (int x = sp.from; x < sp.to; ++x) {
                    if (x >= in0 && x < in1) {  // the inside, fully covered
                        blend(x, 1.0f);
                        continue;
                    }
                    const float dx = (box_[0] + (x + 0.5f) / sx - s.x) / s.w;
                    // Distance from the pixel's centre to the rim in pixels, negative inside. On
                    // the rim the cover is 0.5; it reaches 1 half a pixel inside and 0 half a
                    // pixel outside.
                    const float d = (std::sqrt(dx * dx + dy * dy) - 1.0f) * s.w * edge;
                    const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                    if (cover > 0.0f) blend(x, cover);
                }
            }
            for (int x = lo; x < hi; ++x) {
                const float* p = &row[static_cast<size_t>(x - lo) * 4];
                out[x] = pack(p[0], p[1], p[2], p[3]);
            }
        }
    }
}

}  // namespace orv
