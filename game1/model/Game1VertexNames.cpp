// SPDX-License-Identifier: MIT
#include "game1/model/Game1VertexNames.h"

#include <array>
#include <cctype>
#include <stdexcept>

namespace orv::game1 {
namespace {

// Indexed by value - 1.
constexpr std::array<int32_t, 27> kX = {
    2, 2, 2, 2, 2, 2, 2, 2, 2,
    1, 1, 1, 1, 1, 1, 1, 1, 1,
    0, 0, 0, 0, 0, 0, 0, 0, 0,
};
constexpr std::array<int32_t, 27> kY = {
    0, 1, 2, 0, 1, 2, 0, 1, 2,
    0, 1, 2, 0, 1, 2, 0, 1, 2,
    0, 1, 2, 0, 1, 2, 0, 1, 2,
};
constexpr std::array<int32_t, 27> kZ = {
    2, 2, 2, 1, 1, 1, 0, 0, 0,
    2, 2, 2, 1, 1, 1, 0, 0, 0,
    2, 2, 2, 1, 1, 1, 0, 0, 0,
};

// The range test comes before the indexing, so NoName (0) and stray numbers give -1 and never
// reach the table.
int32_t Lookup(const std::array<int32_t, 27>& table, Game1VertexNames name) {
    int32_t v = static_cast<int32_t>(name);
    if (v < 1 || v > 27) return -1;
    return table[v - 1];
}

bool InGrid(int32_t v) { return v >= 0 && v <= 2; }

// Both parts are tested before they are combined: column 3 in row 0 would otherwise come out as 4,
// the valid but wrong P4.
Game1TaskVertexNames GridPoint(int32_t column, int32_t row) {
    if (!InGrid(column) || !InGrid(row)) return Game1TaskVertexNames::NoName;
    return static_cast<Game1TaskVertexNames>(1 + column + 3 * row);
}

}  // namespace

// "NoName" is accepted in any case and returned as a value, so a caller that needs a real point
// must check for it; its coordinates are all -1.
Game1VertexNames Game1VertexNamesHelper::Parse(const std::string& text) {
    std::string upper;
    upper.reserve(text.size());
    // The loop variable is unsigned because std::toupper is undefined for negative values, which a
    // plain char can hold in non-ASCII text.
    for (unsigned char ch : text) upper.push_back(static_cast<char>(std::toupper(ch)));
    if (upper == "NONAME") return Game1VertexNames::NoName;
    // The letter picks a block of nine and the digit the place in it: "B7" is 1 * 9 + 7 = 16.
    if (upper.size() == 2 && upper[0] >= 'A' && upper[0] <= 'C' && upper[1] >= '1' && upper[1] <= '9')
        return static_cast<Game1VertexNames>((upper[0] - 'A') * 9 + (upper[1] - '0'));
    throw std::invalid_argument("'" + text + "' is not the name of a lattice point");
}

int32_t Game1VertexNamesHelper::GetXbyName(Game1VertexNames name) { return Lookup(kX, name); }
int32_t Game1VertexNamesHelper::GetYbyName(Game1VertexNames name) { return Lookup(kY, name); }
int32_t Game1VertexNamesHelper::GetZbyName(Game1VertexNames name) { return Lookup(kZ, name); }

// The reverse of Parse for members: 16 gives 15 / 9 = 1, so 'B', and 15 % 9 + 1 = 7. A number
// written for any other value cannot be read back by Parse.
std::string Game1VertexNamesHelper::ToString(Game1VertexNames name) {
    int32_t v = static_cast<int32_t>(name);
    if (v == 0) return "NoName";
    if (v < 1 || v > 27) return std::to_string(v);
    return std::string(1, static_cast<char>('A' + (v - 1) / 9)) + std::to_string((v - 1) % 9 + 1);
}

// Rows count downwards, so 2 - z puts the highest points in the top row. A2 at (2,1,2) falls on
// column 1, row 0 (P2) in X0, on column 0, row 0 (P1) in Y0 and on column 1, row 2 (P8) in Z0.
Game1ViewCell Game1TaskVertexNamesHelper::CellInView(Game1Views view, int32_t x, int32_t y, int32_t z) {
    switch (view) {
        case Game1Views::X0: return {y, 2 - z};
        case Game1Views::Y0: return {2 - x, 2 - z};
        case Game1Views::Z0: return {y, x};
    }
    // Reached only by a value that is none of the three views; GridPoint turns this cell into
    // NoName.
    return {-1, -1};
}

namespace {

// Coordinates need no test here: 2 - z leaves 0 ... 2 exactly when z does, so GridPoint catches
// them after the mapping.
Game1TaskVertexNames GridPointInView(Game1Views view, int32_t x, int32_t y, int32_t z) {
    const Game1ViewCell c = Game1TaskVertexNamesHelper::CellInView(view, x, y, z);
    return GridPoint(c.Column, c.Row);
}

}  // namespace

Game1TaskVertexNames Game1TaskVertexNamesHelper::GetNameByXYZ_X0(int32_t x, int32_t y, int32_t z) {
    return GridPointInView(Game1Views::X0, x, y, z);
}

Game1TaskVertexNames Game1TaskVertexNamesHelper::GetNameByXYZ_Y0(int32_t x, int32_t y, int32_t z) {
    return GridPointInView(Game1Views::Y0, x, y, z);
}

Game1TaskVertexNames Game1TaskVertexNamesHelper::GetNameByXYZ_Z0(int32_t x, int32_t y, int32_t z) {
    return GridPointInView(Game1Views::Z0, x, y, z);
}

std::string Game1TaskVertexNamesHelper::ToString(Game1TaskVertexNames name) {
    int32_t v = static_cast<int32_t>(name);
    if (v == 0) return "NoName";
    if (v < 1 || v > 9) return std::to_string(v);
    return "P" + std::to_string(v);
}

}  // namespace orv::game1
