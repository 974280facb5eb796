// SPDX-License-Identifier: MIT
#include "platform/world/Layers.h"

#include <array>

namespace orv {
namespace {
// Keeps one process-wide table of 32 layer names and looks it up in both directions. The table is
// built on the first call to Names, and Define renames entries in place, so later look-ups and
// masks see the new names.
std::array<std::string, Layers::Count>& Names() {
    static std::array<std::string, Layers::Count> names = [] {
        std::array<std::string, Layers::Count> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        n[8] = "TaskLayer";
        n[9] = "Figure";
        n[10] = "Analysis";
        n[11] = "Thumbnail";
        for (int i = 12; i < Layers::Count; ++i) n[i] = "User" + std::to_string(i);
        return n;
    }();
    return names;
}
}  // namespace

int Layers::NameToLayer(const std::string& name) {
    // Slots 3, 6 and 7 hold empty strings, so without this test an empty name would match layer 3.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < Count; ++i)
        if (n[i] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= Count) return "";
    return Names()[layer];
}

int Layers::Define(const std::string& name) {
    if (int l = NameToLayer(name); l >= 0) return l;
    if (name.empty()) return -1;
    auto& n = Names();
    // Reuse a generic user layer that nobody renamed yet.
    for (int i = FirstUser; i < Count; ++i) {
        // Layers 8 to 11 have names of their own, so the first new name lands on 12.
        if (n[i] == "User" + std::to_string(i)) {
            n[i] = name;
            return i;
        }
    }
    return -1;
}

uint32_t Layers::GetMask(std::initializer_list<const char*> names) {
    uint32_t m = 0;
    // Bit turns the -1 of an unknown name into 0; "Default" and "UI" give 1 | 32 = 33.
    for (const char* s : names) m |= Bit(NameToLayer(s));
    return m;
}

}  // namespace orv
