// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>

namespace orv::game1 {

// The 27 points of the 3x3x3 lattice. The letter gives X (A 2, B 1, C 0); the digit k
// gives Y = (k-1) mod 3 and Z = 2 - (k-1) div 3.
enum class Game1VertexNames : int32_t {
    NoName = 0,
    A1 = 1, A2, A3, A4, A5, A6, A7, A8, A9,
    B1 = 10, B2, B3, B4, B5, B6, B7, B8, B9,
    C1 = 19, C2, C3, C4, C5, C6, C7, C8, C9,
};

// The nine points of a 3x3 projection grid, P = 1 + column + 3 * row (P1 top left).
enum class Game1TaskVertexNames : int32_t {
    NoName = 0,
    P1 = 1, P2, P3, P4, P5, P6, P7, P8, P9,
};

class Game1VertexNamesHelper {
public:
    // Case-insensitive ("a7" gives A7). Throws std::invalid_argument for a text that names no member.
    static Game1VertexNames Parse(const std::string& text);
    // -1 for any value outside A1 ... C9, NoName included.
    static int32_t GetXbyName(Game1VertexNames name);
    static int32_t GetYbyName(Game1VertexNames name);
    static int32_t GetZbyName(Game1VertexNames name);
    // The member's name ("A7", "NoName"); a value that is no member gives its number.
    static std::string ToString(Game1VertexNames name);
};

// The three views of the lattice, seen along X, Y and Z.
enum class Game1Views { X0, Y0, Z0 };
// A place in a view's 3 x 3 grid: the column from the left and the row from the top.
struct Game1ViewCell {
    int32_t Column = 0;
    int32_t Row = 0;
};

class Game1TaskVertexNamesHelper {
public:
    // The one mapping of the views: where lattice point (x, y, z), each from 0, lies in
    // a view's grid (outside 0 ... 2 when it lies off the lattice).
    static Game1ViewCell CellInView(Game1Views view, int32_t x, int32_t y, int32_t z);
    // Each reads only the two coordinates that its view keeps; NoName when one of them
    // lies outside 0 ... 2.
    static Game1TaskVertexNames GetNameByXYZ_X0(int32_t x, int32_t y, int32_t z);
    static Game1TaskVertexNames GetNameByXYZ_Y0(int32_t x, int32_t y, int32_t z);
    static Game1TaskVertexNames GetNameByXYZ_Z0(int32_t x, int32_t y, int32_t z);
    // "P5", "NoName"; a value that is no member gives its number.
    static std::string ToString(Game1TaskVertexNames name);
};

}  // namespace orv::game1
