// SPDX-License-Identifier: MIT
// Draws the app's icon as the PNG files the browser version's manifest lists, with the
// app's own SVG reader: `orvalis-icons SVG OUTDIR` writes icon-192.png and icon-512.png
// (the icon as it is) and icon-maskable-512.png (its tile grown to the edges over its own
// blue: the figure stays inside the middle 80 %, which every mask shape keeps).
#include <cstdio>
#include <string>

#include "platform/backend/sdl/Software.h"
#include "platform/core/Graphics.h"

namespace {

bool Draw(const std::string& svg, const std::string& out, int size, float inner, const orv::Color* back) {
    auto r = orv::sdl::CreateSoftwareRenderer(size, size);
    r->Clear(back ? *back : orv::Color{0, 0, 0, 0});
    const int side = static_cast<int>(size * inner + 0.5f);
    orv::TexturePtr t = r->LoadImage(svg, side, side);
    if (!t) {
        std::fprintf(stderr, "orvalis-icons: cannot read %s\n", svg.c_str());
        return false;
    }
    const float o = (size - side) * 0.5f, e = o + side;
    const orv::Color white{1, 1, 1, 1};
    const orv::Vertex v[4] = {{{o, o}, white, {0, 0}}, {{e, o}, white, {1, 0}}, {{e, e}, white, {1, 1}}, {{o, e}, white, {0, 1}}};
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    r->DrawTriangles(t.get(), v, 4, idx, 6);
    if (!r->SavePng(out)) {
        std::fprintf(stderr, "orvalis-icons: cannot write %s\n", out.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvalis-icons SVG OUTDIR\n");
        return 2;
    }
    const std::string svg = argv[1], dir = argv[2];
    const orv::Color blue = orv::Color::RGB(0x34508c);
    return Draw(svg, dir + "/icon-192.png", 192, 1.0f, nullptr) && Draw(svg, dir + "/icon-512.png", 512, 1.0f, nullptr) &&
                   Draw(svg, dir + "/icon-maskable-512.png", 512, 256.0f / 240.0f, &blue)
               ? 0
               : 1;
}
