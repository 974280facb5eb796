// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>
#include <tuple>

#include "game1/model/Game1Task.h"
#include "game1/model/Game1VertexNames.h"

namespace orv::game1 {
namespace {

using H = Game1VertexNamesHelper;
using T = Game1TaskVertexNamesHelper;
using V = Game1VertexNames;
using P = Game1TaskVertexNames;

// Joins the three separate lookups into one tuple in the order x, y, z, so a test can compare a
// whole point at once or unpack it with structured bindings.
std::tuple<int, int, int> Xyz(V v) { return {H::GetXbyName(v), H::GetYbyName(v), H::GetZbyName(v)}; }

// Values run letter by letter with nine digits each, so B1 is 9 + 1 = 10 and C9 is 18 + 9 = 27.
// Tests below cast raw numbers from 1 to 27 to points and depend on this unbroken run.
TEST(Game1Names, EnumValuesFollowLetterAndDigit) {
    EXPECT_EQ(static_cast<int>(V::NoName), 0);
    EXPECT_EQ(static_cast<int>(V::A1), 1);
    EXPECT_EQ(static_cast<int>(V::A9), 9);
    EXPECT_EQ(static_cast<int>(V::B1), 10);
    EXPECT_EQ(static_cast<int>(V::B9), 18);
    EXPECT_EQ(static_cast<int>(V::C1), 19);
    EXPECT_EQ(static_cast<int>(V::C9), 27);
    EXPECT_EQ(static_cast<int>(P::P1), 1);
    EXPECT_EQ(static_cast<int>(P::P9), 9);
}

// Every point against the rule written out by letter and digit, independent of the tables.
TEST(Game1Names, CoordinatesOfAllPointsFollowTheRule) {
    const std::map<char, int> xByLetter = {{'A', 2}, {'B', 1}, {'C', 0}};
    for (char letter : {'A', 'B', 'C'}) {
        for (int k = 1; k <= 9; ++k) {
            std::string name = std::string(1, letter) + std::to_string(k);
            V v = H::Parse(name);
            SCOPED_TRACE(name);
            EXPECT_EQ(H::ToString(v), name);
            EXPECT_EQ(H::GetXbyName(v), xByLetter.at(letter));
            // y repeats every three digits and z drops by one with each group of three. For k = 7,
            // y = 6 % 3 = 0 and z = 2 - 6 / 3 = 0.
            EXPECT_EQ(H::GetYbyName(v), (k - 1) % 3);
            EXPECT_EQ(H::GetZbyName(v), 2 - (k - 1) / 3);
        }
    }
}

TEST(Game1Names, ExamplePoints) {
    EXPECT_EQ(Xyz(V::A1), std::make_tuple(2, 0, 2));
    EXPECT_EQ(Xyz(V::A7), std::make_tuple(2, 0, 0));
    EXPECT_EQ(Xyz(V::B5), std::make_tuple(1, 1, 1));
    EXPECT_EQ(Xyz(V::C3), std::make_tuple(0, 2, 2));
    EXPECT_EQ(Xyz(V::C9), std::make_tuple(0, 2, 0));
}

TEST(Game1Names, CoordinatesOutsideTheLatticeAreMinusOne) {
    // 0 is NoName and 28 is one past C9, so both edges of the valid run are covered. The answer
    // has to be -1 because 0 is a real coordinate.
    for (int raw : {0, 28, 100, -1}) {
        V v = static_cast<V>(raw);
        SCOPED_TRACE(raw);
        EXPECT_EQ(Xyz(v), std::make_tuple(-1, -1, -1));
    }
}

TEST(Game1Names, ParseIgnoresCaseAndRefusesOtherTexts) {
    EXPECT_EQ(H::Parse("b5"), V::B5);
    EXPECT_EQ(H::Parse("a7"), V::A7);
    EXPECT_EQ(H::Parse("C9"), V::C9);
    EXPECT_EQ(H::Parse("NoName"), V::NoName);
    // The texts fail in different ways: wrong letter, digit zero, a second digit, nothing at all,
    // no letter, a leading space. P1 names a point of the view grid, not of the lattice.
    for (const char* bad : {"D1", "A0", "A10", "", "5", " A1", "P1"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(H::Parse(bad), std::invalid_argument);
    }
}

// (x, y, z) -> expected grid point in X0, Y0, Z0.
struct ViewCase {
    V point;
    P x0, y0, z0;
};

TEST(Game1Names, ViewMappingExamples) {
    // A1 is (2, 0, 2): X0 gives 1 + 0 + 3 * 0 = 1, Y0 gives 1 + 0 + 3 * 0 = 1, and Z0 gives 1 + 0
    // + 3 * 2 = 7.
    const ViewCase cases[] = {
        {V::A7, P::P7, P::P7, P::P7},
        {V::C3, P::P3, P::P3, P::P3},
        {V::B5, P::P5, P::P5, P::P5},
        {V::A1, P::P1, P::P1, P::P7},
        {V::C1, P::P1, P::P3, P::P1},
        {V::A9, P::P9, P::P7, P::P9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(H::ToString(c.point));
        auto [x, y, z] = Xyz(c.point);
        EXPECT_EQ(T::GetNameByXYZ_X0(x, y, z), c.x0);
        EXPECT_EQ(T::GetNameByXYZ_Y0(x, y, z), c.y0);
        EXPECT_EQ(T::GetNameByXYZ_Z0(x, y, z), c.z0);
    }
}

TEST(Game1Names, ViewsFollowColumnAndRowRule) {
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) {
                // A column step adds 1 and a row step adds 3. Rows count against z, hence 2 - z,
                // and Y0 also mirrors x.
                EXPECT_EQ(static_cast<int>(T::GetNameByXYZ_X0(x, y, z)), 1 + y + 3 * (2 - z));
                EXPECT_EQ(static_cast<int>(T::GetNameByXYZ_Y0(x, y, z)), 1 + (2 - x) + 3 * (2 - z));
                EXPECT_EQ(static_cast<int>(T::GetNameByXYZ_Z0(x, y, z)), 1 + y + 3 * x);
            }
}

TEST(Game1Names, EachViewCoversEveryGridPointThreeTimes) {
    std::array<std::map<P, int>, 3> counts;
    for (int raw = 1; raw <= 27; ++raw) {
        auto [x, y, z] = Xyz(static_cast<V>(raw));
        ++counts[0][T::GetNameByXYZ_X0(x, y, z)];
        ++counts[1][T::GetNameByXYZ_Y0(x, y, z)];
        ++counts[2][T::GetNameByXYZ_Z0(x, y, z)];
    }
    for (const auto& view : counts) {
        // The map holds just the values that were hit, so nine entries without NoName mean that no
        // grid point was missed. Each view drops one coordinate with three values, which puts 27 /
        // 9 = 3 lattice points on each grid point.
        ASSERT_EQ(view.size(), 9u);
        EXPECT_EQ(view.count(P::NoName), 0u);
        for (const auto& [p, n] : view) EXPECT_EQ(n, 3) << T::ToString(p);
    }
}

TEST(Game1Names, ViewsIgnoreTheDroppedCoordinateAndRefuseOthersOutOfRange) {
    EXPECT_EQ(T::GetNameByXYZ_X0(5, 0, 2), P::P1);
    EXPECT_EQ(T::GetNameByXYZ_Y0(0, -7, 0), P::P9);
    EXPECT_EQ(T::GetNameByXYZ_Z0(0, 0, 99), P::P1);

    EXPECT_EQ(T::GetNameByXYZ_X0(0, 3, 0), P::NoName);
    EXPECT_EQ(T::GetNameByXYZ_X0(0, 0, -1), P::NoName);
    // The range must be checked before the formula is used: for (3, 0, 0) it would give 1 - 1 + 6
    // = 6, a real but wrong grid point.
    EXPECT_EQ(T::GetNameByXYZ_Y0(3, 0, 0), P::NoName);
    EXPECT_EQ(T::GetNameByXYZ_Y0(0, 0, 3), P::NoName);
    EXPECT_EQ(T::GetNameByXYZ_Z0(-1, 0, 0), P::NoName);
    EXPECT_EQ(T::GetNameByXYZ_Z0(0, 3, 0), P::NoName);
    // Lookups of an unknown lattice point give -1 coordinates and so no grid point.
    EXPECT_EQ(T::GetNameByXYZ_X0(-1, -1, -1), P::NoName);
    EXPECT_EQ(T::GetNameByXYZ_Y0(-1, -1, -1), P::NoName);
    EXPECT_EQ(T::GetNameByXYZ_Z0(-1, -1, -1), P::NoName);
}

TEST(Game1Task, NewTaskIsEmpty) {
    Game1Task task;
    EXPECT_TRUE(task.PointsList.empty());
    EXPECT_EQ(task.CountOfPoints(), 0);
    EXPECT_FALSE(task.FirstPoint().has_value());
    EXPECT_FALSE(task.LastPoint().has_value());

    task.PointsList.emplace_back("A7", 2, 0, 0);
    task.PointsList.emplace_back("B5", 1, 1, 1);
    EXPECT_EQ(task.CountOfPoints(), 2);
    EXPECT_EQ(task.FirstPoint()->Name, "A7");
    EXPECT_EQ(task.LastPoint()->Name, "B5");
}

TEST(Game1Task, SegmentsAreUndirected) {
    Game1TaskSegment s(P::P7, P::P5);
    EXPECT_EQ(s, Game1TaskSegment(P::P5, P::P7));
    EXPECT_EQ(s, Game1TaskSegment(P::P7, P::P5));
    EXPECT_NE(s, Game1TaskSegment(P::P7, P::P3));
    // Both ends of P5-P5 occur in s, so a comparison that just looked for each end in the other
    // segment would wrongly accept it.
    EXPECT_NE(s, Game1TaskSegment(P::P5, P::P5));
}

}  // namespace
}  // namespace orv::game1
