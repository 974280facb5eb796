// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game1/model/Game1CubeCalc.h"
#include "game1/model/Game1Generator.h"
#include "game1/model/Game1TaskFabric.h"
#include "platform/core/Log.h"

namespace orv::game1 {
namespace {

using V = Game1VertexNames;
using Actions = Game1CubeCalc::AnalyseResult::Actions;
using Set = Game1Lattice::SegmentSet;

// ---- An independent model of the rules, in the test's own terms: point names, the grid
// mapping of the name helpers, and distances in floating point. ----

struct Pt {
    int x, y, z;
};
Pt Of(V v) {
    return {Game1VertexNamesHelper::GetXbyName(v), Game1VertexNamesHelper::GetYbyName(v),
            Game1VertexNamesHelper::GetZbyName(v)};
}
V Name(int raw) { return static_cast<V>(raw); }

struct Seg {
    V a, b;
};

// Returns the grid point, 1 to 9, where v lands in view 0 (X0), 1 (Y0) or 2 (Z0). Two points in
// line with the viewing direction get the same number, which is how callers recognise a segment
// seen end-on.
int Grid(V v, int view) {
    Pt p = Of(v);
    Game1TaskVertexNames g = view == 0   ? Game1TaskVertexNamesHelper::GetNameByXYZ_X0(p.x, p.y, p.z)
                             : view == 1 ? Game1TaskVertexNamesHelper::GetNameByXYZ_Y0(p.x, p.y, p.z)
                                         : Game1TaskVertexNamesHelper::GetNameByXYZ_Z0(p.x, p.y, p.z);
    return static_cast<int>(g);
}

using Lines = std::array<std::set<std::pair<int, int>>, 3>;
// Each view becomes a set of pairs with the smaller grid point first, so direction, order and
// repeats do not matter: 7-3 and 3-7 are both {3,7}. A segment seen end-on adds nothing to that
// view. A long line stays distinct from its halves, as {3,7} is not {3,5} with {5,7}.
Lines LinesOf(const std::vector<Seg>& segs) {
    Lines out;
    for (const Seg& s : segs)
        for (int v = 0; v < 3; ++v) {
            int g = Grid(s.a, v), h = Grid(s.b, v);
            if (g != h) out[v].insert({std::min(g, h), std::max(g, h)});
        }
    return out;
}

// The midpoint is a lattice point exactly when all three differences are even: (2,0,2) passes over
// a point, (2,1,0) does not. The sign is irrelevant, since an even negative number also leaves
// remainder 0. Equal ends give true as well.
bool PointInside(const Seg& s) {
    Pt a = Of(s.a), b = Of(s.b);
    return (a.x - b.x) % 2 == 0 && (a.y - b.y) % 2 == 0 && (a.z - b.z) % 2 == 0;
}

// Whether two segments without a common end meet: two lattice lines meet, if at all, at a
// parameter whose denominator is at most 8, so walking one segment in steps of 1/840 (in
// integers) finds every point they share.
bool Meet(const Seg& s, const Seg& t) {
    // 840 is the least common multiple of 1 to 8, so a meeting point at any fraction with such a
    // denominator falls on a whole step; 3/8 is step 315. A smaller number could step over a
    // crossing.
    constexpr long K = 840;
    Pt a = Of(s.a), b = Of(s.b), c = Of(t.a), d = Of(t.b);
    long ex = d.x - c.x, ey = d.y - c.y, ez = d.z - c.z, len = ex * ex + ey * ey + ez * ez;
    for (long k = 0; k <= K; ++k) {
        // The vector from c to the point of s at step k, with everything multiplied by K to stay
        // in whole numbers.
        long px = K * a.x + k * (b.x - a.x) - K * c.x, py = K * a.y + k * (b.y - a.y) - K * c.y,
             pz = K * a.z + k * (b.z - a.z) - K * c.z;
        // The cross product with the direction of t is zero only when the point lies on the line
        // through t.
        if (py * ez - pz * ey != 0 || pz * ex - px * ez != 0 || px * ey - py * ex != 0) continue;
        // Being on the line is not enough: this product runs from 0 at c to K * len at d, and
        // values outside belong to the line beyond the ends of t. For a direction (2,1,0) len is 5
        // and the range is 0 to 4200.
        long along = px * ex + py * ey + pz * ez;
        if (along >= 0 && along <= K * len) return true;
    }
    return false;
}

// Tells whether two segments may not stand in one figure. Identical segments share both ends; the
// last match is then taken as the shared one, the other ends are equal too, and the direction test
// reports a clash.
bool Clash(const Seg& s, const Seg& t) {
    V shared = V::NoName;
    for (V a : {s.a, s.b})
        for (V b : {t.a, t.b})
            if (a == b) shared = a;
    if (shared == V::NoName) return Meet(s, t);
    // With one end in common they clash only when they leave it the same way.
    V o1 = s.a == shared ? s.b : s.a, o2 = t.a == shared ? t.b : t.a;
    Pt c = Of(shared), d1 = Of(o1), d2 = Of(o2);
    int ax = d1.x - c.x, ay = d1.y - c.y, az = d1.z - c.z, bx = d2.x - c.x, by = d2.y - c.y, bz = d2.z - c.z;
    bool parallel = ay * bz - az * by == 0 && az * bx - ax * bz == 0 && ax * by - ay * bx == 0;
    // Parallel with a positive product means both leave the shared end the same way and overlap.
    // Directions (1,0,0) and (-1,0,0) give -1: a line that simply goes straight on, which is
    // allowed.
    return parallel && ax * bx + ay * by + az * bz > 0;
}

// A set is drawable when no segment passes over a lattice point, no point has more than two
// segments and no pair clashes. Being connected is not required, so several separate polylines
// pass, and so does an empty set.
bool Drawable(const std::vector<Seg>& segs) {
    // Indexed directly by the raw names 1 to 27, hence 28 entries.
    std::array<int, 28> degree{};
    for (size_t i = 0; i < segs.size(); ++i) {
        if (PointInside(segs[i])) return false;
        if (++degree[int(segs[i].a)] > 2 || ++degree[int(segs[i].b)] > 2) return false;
        for (size_t j = i + 1; j < segs.size(); ++j)
            if (Clash(segs[i], segs[j])) return false;
    }
    return true;
}

// A segment is spare when the views stay the same without it. Trying one at a time is enough:
// removing more segments can never bring a lost line back, so if no single one can go, no group
// can.
bool NoSpare(const std::vector<Seg>& segs) {
    Lines all = LinesOf(segs);
    for (size_t i = 0; i < segs.size(); ++i) {
        std::vector<Seg> rest = segs;
        rest.erase(rest.begin() + long(i));
        if (LinesOf(rest) == all) return false;
    }
    return true;
}

// Turns lattice segment numbers into named ends, in ascending order, so that the rules above can
// judge the solver's and the lattice's answers without using their tables of conflicts. A negative
// number ends the walk.
std::vector<Seg> SegsOf(const Set& set) {
    std::vector<Seg> out;
    for (int s = set.first(); s >= 0; s = set.next(s + 1))
        out.push_back({Game1Lattice::NameOf(Game1Lattice::Get().At(s).a), Game1Lattice::NameOf(Game1Lattice::Get().At(s).b)});
    return out;
}

Lines LinesOf(const Game1Task& task) {
    std::vector<Seg> segs;
    // A task is a chain of points, each neighbouring pair a segment. Writing the bound as i + 1
    // keeps an empty list from wrapping around below zero.
    for (size_t i = 0; i + 1 < task.PointsList.size(); ++i)
        segs.push_back({Game1VertexNamesHelper::Parse(task.PointsList[i].Name),
                        Game1VertexNamesHelper::Parse(task.PointsList[i + 1].Name)});
    return LinesOf(segs);
}

// Every drawable set of segments without a spare one whose views are `target`: all subsets
// of the segments that fit the views (at most 18 of them, or it gives up with -1).
int BruteForce(const Lines& target) {
    // Numbers the 36 pairs from 0 to 35: for 3 and 7, lo is 2 and hi is 6, which gives bit 15 + 2
    // = 17. The two ends must differ, because 1 with 1 would land on bit 0, the place of the pair
    // 1 and 2; both uses below keep to that.
    auto bit = [](int g, int h) {  // grid points 1 ... 9, one bit per unordered pair
        int lo = std::min(g, h) - 1, hi = std::max(g, h) - 1;
        return uint64_t{1} << (hi * (hi - 1) / 2 + lo);
    };
    std::array<uint64_t, 3> want{};
    for (int v = 0; v < 3; ++v)
        for (auto [g, h] : target[v]) want[v] |= bit(g, h);
    std::vector<Seg> fit;
    // Runs parallel to fit: shows[i] holds the lines that fit[i] leaves in the three views, with
    // no bits for a view that sees it end-on.
    std::vector<std::array<uint64_t, 3>> shows;
    for (int a = 1; a <= 27; ++a)
        for (int b = a + 1; b <= 27; ++b) {
            Seg s{Name(a), Name(b)};
            if (PointInside(s)) continue;
            std::array<uint64_t, 3> show{};
            for (int v = 0; v < 3; ++v)
                if (int g = Grid(s.a, v), h = Grid(s.b, v); g != h) show[v] = bit(g, h);
            // A segment showing even one line that the target lacks cannot belong to any answer,
            // so leaving it out loses nothing and keeps the subsets few.
            if ((show[0] & ~want[0]) || (show[1] & ~want[1]) || (show[2] & ~want[2])) continue;
            fit.push_back(s);
            shows.push_back(show);
        }
    // Eighteen segments already mean 262144 subsets, and each further one doubles that. The -1 is
    // no count, so callers have to test for a negative result first.
    if (fit.size() > 18) return -1;
    int count = 0;
    for (uint32_t mask = 0; mask < (1u << fit.size()); ++mask) {
        std::array<uint64_t, 3> seen{};
        for (size_t i = 0; i < fit.size(); ++i)
            if ((mask >> i) & 1u)
                for (int v = 0; v < 3; ++v) seen[v] |= shows[i][v];
        // Comparing the united views is cheap and rejects a subset before the slow geometric
        // checks below are run on it.
        if (seen != want) continue;
        std::vector<Seg> pick;
        for (size_t i = 0; i < fit.size(); ++i)
            if ((mask >> i) & 1u) pick.push_back(fit[i]);
        if (Drawable(pick) && NoSpare(pick)) ++count;
    }
    return count;
}

// ---- The lattice tables ----

TEST(Game1Lattice, SegmentsAndConflictsAgreeWithTheIndependentRules) {
    const Game1Lattice& lattice = Game1Lattice::Get();
    int numbered = 0;
    for (int a = 1; a <= 27; ++a)
        for (int b = 1; b <= 27; ++b) {
            int s = lattice.Index(Game1Lattice::PointOf(Name(a)), Game1Lattice::PointOf(Name(b)));
            // The two loops ask for every ordered pair, so the lattice must know a segment from
            // either end and have no number for a point with itself.
            bool expected = a != b && !PointInside({Name(a), Name(b)});
            ASSERT_EQ(s >= 0, expected) << a << "-" << b;
            // Counts each unordered pair once, although both directions are looked up.
            if (s >= 0 && a < b) ++numbered;
        }
    EXPECT_EQ(numbered, Game1Lattice::kSegments);
    for (int s = 0; s < Game1Lattice::kSegments; ++s) {
        // A set with a single member lets SegsOf translate the segment number into its named ends.
        Seg ss = SegsOf([&] { Set one; one.set(s); return one; }())[0];
        for (int t = s + 1; t < Game1Lattice::kSegments; ++t) {
            Seg tt = SegsOf([&] { Set one; one.set(t); return one; }())[0];
            ASSERT_EQ(lattice.Conflicts(s).test(t), Clash(ss, tt))
                << Game1VertexNamesHelper::ToString(ss.a) << Game1VertexNamesHelper::ToString(ss.b) << " "
                << Game1VertexNamesHelper::ToString(tt.a) << Game1VertexNamesHelper::ToString(tt.b);
        }
    }
}

// ---- The solver ----

Set RandomSegments(Game1Random& rng, int n) {
    // The same number may be drawn twice, so n is the most the set can hold, not its exact size.
    Set set;
    for (int i = 0; i < n; ++i) set.set(static_cast<int>(rng.Below(Game1Lattice::kSegments)));
    return set;
}

TEST(Game1Solver, CountsWhatTheBruteForceCounts) {
    // The views of small random sets of segments (drawable or not) and of small figures
    // from the generator, which often share their views with other figures.
    Game1Random rng(7);
    std::vector<Set> questions;
    // Below(4) gives 0 to 3, so these sets are drawn from one to four segments. Nothing makes them
    // drawable, which is where views without any figure come from.
    for (int i = 0; i < 150; ++i) questions.push_back(RandomSegments(rng, 1 + static_cast<int>(rng.Below(4))));
    for (uint64_t seed = 0; seed < 150; ++seed) questions.push_back(Game1Generator::Generate(seed, Game1Difficulty::Easy).SegmentSet());
    int compared = 0, several = 0, none = 0;
    for (const Set& segs : questions) {
        Lines lines = LinesOf(SegsOf(segs));
        int expected = BruteForce(lines);
        // Too many segments fit these views for the brute force, so there is no count to compare
        // with.
        if (expected < 0) continue;
        ++compared;
        // The cap has to lie above every brute-force count, or the solver would stop early and the
        // counts would differ for that reason alone; the capped flag is checked for it.
        Game1Solution found = Game1Solver::Solve(Game1Projections::OfSegments(segs), 10000);
        ASSERT_EQ(found.count, expected) << "question " << compared;
        EXPECT_FALSE(found.capped);
        if (expected > 1) ++several;
        if (expected == 0) ++none;
        if (expected > 0) {
            std::vector<Seg> first = SegsOf(found.first);
            // Which figure comes first is left open, so it is judged by the rules: it must show
            // the asked views, be drawable and have no spare segment.
            EXPECT_EQ(LinesOf(first), lines);
            EXPECT_TRUE(Drawable(first));
            EXPECT_TRUE(NoSpare(first));
        } else {
            EXPECT_TRUE(found.first.none());
        }
    }
    // These minimums keep the comparison meaningful: of the 300 questions at most 100 may be
    // skipped, and both unusual outcomes have to occur.
    EXPECT_GE(compared, 200);
    EXPECT_GE(several, 10) << "the questions should include views shared by several figures";
    EXPECT_GE(none, 3) << "and views that no drawable figure has";
}

TEST(Game1Solver, StopsAtTheCap) {
    // Task 3 has far more than ten figures.
    Game1Projections t = Game1Projections::OfTask(*Game1TaskFabric().GetAllTasks()[2]);
    Game1Solution capped = Game1Solver::Solve(t, 10);
    EXPECT_EQ(capped.count, 10);
    EXPECT_TRUE(capped.capped);
    // With a cap of 0 the count is 0 even though figures exist, so a count that reached its cap
    // says nothing about the true number.
    Game1Solution none = Game1Solver::Solve(t, 0);
    EXPECT_EQ(none.count, 0);
}

TEST(Game1Solver, EveryBuiltInTaskHasAFigure) {
    int k = 0;
    for (const auto& task : Game1TaskFabric().GetAllTasks()) {
        SCOPED_TRACE(task->TaskName);
        ++k;
        Lines lines = LinesOf(*task);
        Game1Solution found = Game1Solver::Solve(Game1Projections::OfTask(*task), 1000);
        ASSERT_GE(found.count, 1);
        std::vector<Seg> first = SegsOf(found.first);
        EXPECT_EQ(LinesOf(first), lines);
        EXPECT_TRUE(Drawable(first));
        EXPECT_TRUE(NoSpare(first));
        // The task's own figure is drawable, so it or a part of it is among those counted.
        std::vector<Seg> own;
        for (size_t i = 0; i + 1 < task->PointsList.size(); ++i)
            own.push_back({Game1VertexNamesHelper::Parse(task->PointsList[i].Name),
                           Game1VertexNamesHelper::Parse(task->PointsList[i + 1].Name)});
        EXPECT_TRUE(Drawable(own));
        // The exact number is compared only where the brute force can manage it; for the other
        // tasks a count of at least one and a valid first figure have to do.
        if (int brute = BruteForce(lines); brute >= 0) {
            EXPECT_EQ(found.count, brute);
        }
    }
    // Pins the length of the list, so the loop cannot pass by running over nothing.
    EXPECT_EQ(k, 23);
}

// The measure on the built-in tasks: the rating the closing note tabulates, kept so that a
// change of the measure is a deliberate one.
TEST(Game1Rating, BuiltInTasks) {
    // One score per built-in task in list order. The loop below indexes this table by task, so the
    // two must be kept the same length.
    const int expected[23] = {8, 24, 18, 28, 16, 12, 19, 16, 18, 20, 22, 23, 14, 23, 25, 23, 16, 18, 17, 20, 27, 18, 19};
    auto tasks = Game1TaskFabric().GetAllTasks();
    std::array<int, 3> bands{};
    for (size_t i = 0; i < tasks.size(); ++i) {
        Game1Rating r = Game1Rating::Of(Game1Projections::OfTask(*tasks[i]));
        EXPECT_EQ(r.score, expected[i]) << tasks[i]->TaskName;
        ++bands[static_cast<int>(r.band)];
    }
    // The built-in tasks reach every band.
    for (int n : bands) EXPECT_GT(n, 0);
}

TEST(Game1Rating, BandsAndTheirEdges) {
    // Each limit belongs to the lower band: kEasyMax is still Easy and the next score is Medium.
    // The scores 0 and 90 stand for the outer ends.
    struct Case {
        int score;
        Game1Difficulty band;
    } cases[] = {{0, Game1Difficulty::Easy},    {Game1Rating::kEasyMax, Game1Difficulty::Easy},
                 {Game1Rating::kEasyMax + 1, Game1Difficulty::Medium}, {Game1Rating::kMediumMax, Game1Difficulty::Medium},
                 {Game1Rating::kMediumMax + 1, Game1Difficulty::Hard},  {90, Game1Difficulty::Hard}};
    for (const Case& c : cases) EXPECT_EQ(Game1Rating::Band(c.score), c.band) << c.score;
}

// ---- The generator ----

uint64_t Fnv(uint64_t h, const std::string& s) {
    // The bytes are taken as unsigned so that the result does not depend on whether char is
    // signed. The product wraps at 64 bits, which the hash relies on.
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
    // The closing bar separates the strings, so that "ab" followed by "c" does not hash like "a"
    // followed by "bc".
    return (h ^ '|') * 0x100000001b3ull;
}

// Draws the figure tap by tap on the analysis lattice: every tap after the first must
// draw exactly the next segment, and nothing may be refused.
::testing::AssertionResult DrawnByTaps(Game1CubeCalc* calc, const Game1Figure& f) {
    // The loop runs over a copy because RemoveSegment changes the list itself.
    for (auto seg : std::vector<Game1CubeCalcSegment>(calc->SegmentList)) calc->RemoveSegment(seg);
    // A point still selected from the figure before would make the first tap draw a segment from
    // it.
    calc->SelectedVertex = V::NoName;
    for (size_t i = 0; i < f.points.size(); ++i) {
        V tap = Game1Lattice::NameOf(f.points[i]);
        int draws = 0;
        for (const auto& r : calc->AnalyseClicked(tap)) {
            // Any of these actions means that the tap was refused or took something away, so the
            // figure could not be drawn in this order.
            if (r.Action == Actions::SoundError || r.Action == Actions::BusyPoint ||
                r.Action == Actions::CrossOverSegment || r.Action == Actions::RemoveLine)
                return ::testing::AssertionFailure() << f.ToString() << ": tap " << i << " gives " << r.ToString();
            if (r.Action == Actions::DrawLine) {
                ++draws;
                if (r.DrawFrom != Game1Lattice::NameOf(f.points[i - 1]) || r.DrawTo != tap)
                    return ::testing::AssertionFailure() << f.ToString() << ": tap " << i << " gives " << r.ToString();
            }
        }
        // The first tap only chooses the starting point; each later one must draw exactly one
        // segment.
        if (draws != (i == 0 ? 0 : 1))
            return ::testing::AssertionFailure() << f.ToString() << ": tap " << i << " drew " << draws;
    }
    // Five points such as A6 A9 B9 B6 C2 must leave four segments. A closed loop names its start
    // again at the end, so the same difference holds.
    if (calc->SegmentList.size() != f.points.size() - 1)
        return ::testing::AssertionFailure() << f.ToString() << ": " << calc->SegmentList.size() << " kept";
    return ::testing::AssertionSuccess();
}

TEST(Game1Generator, TenThousandSeedsPerDifficulty) {
    Log::SetQuiet(true);
    // One rules object serves all 30000 figures, which is why DrawnByTaps empties it before each.
    auto rules = std::make_unique<Game1CubeCalc>();
    Game1CubeCalc* calc = rules.get();
    // FNV-1a over the figures of seeds 0 ... 9999: the same on every machine and library.
    const uint64_t expectedHash[3] = {10793311513949460973ull, 16209429867621304433ull, 4013893759939587645ull};
    for (int d = 0; d < 3; ++d) {
        const auto difficulty = static_cast<Game1Difficulty>(d);
        SCOPED_TRACE(Game1DifficultyName(difficulty));
        uint64_t hash = 0xcbf29ce484222325ull;
        int closed = 0, longSegments = 0;
        for (uint64_t seed = 0; seed < 10000; ++seed) {
            Game1Rating r;
            Game1Figure f = Game1Generator::Generate(seed, difficulty, &r);
            hash = Fnv(hash, f.ToString());
            ASSERT_GE(f.SegmentCount(), 2) << seed;
            std::vector<Seg> segs;
            // The loop below records every point but the last, which is treated separately because
            // it alone may repeat the start.
            std::set<int> visited;
            for (size_t i = 0; i + 1 < f.points.size(); ++i) {
                segs.push_back({Game1Lattice::NameOf(f.points[i]), Game1Lattice::NameOf(f.points[i + 1])});
                // One polyline: no point twice, but for the start closing a loop.
                ASSERT_TRUE(visited.insert(f.points[i]).second) << f.ToString();
            }
            // The comparison comes first, so a closing point is accepted without being inserted;
            // any other last point must be new.
            ASSERT_TRUE(f.points.back() == f.points.front() || visited.insert(f.points.back()).second) << f.ToString();
            if (f.Closed()) ++closed;
            ASSERT_TRUE(Drawable(segs)) << f.ToString();
            ASSERT_TRUE(NoSpare(segs)) << f.ToString();
            Lines lines = LinesOf(segs);
            // Every view must show at least one line, so no figure may be seen entirely end-on
            // from one side.
            for (int v = 0; v < 3; ++v) ASSERT_FALSE(lines[v].empty()) << f.ToString();
            // The rating filled in by Generate must fall in the band that was asked for, not
            // merely in a neighbouring one.
            ASSERT_EQ(r.band, difficulty) << f.ToString();
            ASSERT_LE(r.score, Game1Rating::kGeneratedMax) << f.ToString();
            // The rating is that of the figure's views, as a player sees them.
            Game1Task task = f.ToTask("practice");
            ASSERT_EQ(Game1Rating::Of(Game1Projections::OfTask(task)).score, r.score);
            ASSERT_TRUE(DrawnByTaps(calc, f));
            for (const Seg& s : segs) {
                Pt a = Of(s.a), b = Of(s.b);
                // The sum of the differences is 1 for a step to a direct neighbour, while a
                // diagonal such as (1,1,0) gives 2 and is counted.
                if (std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z) > 1) ++longSegments;
            }
        }
        // The seeds are fixed, so these counts are the same in every run; the wide minimums only
        // require that such figures stay common.
        EXPECT_GT(closed, 100) << "some figures are closed loops";
        EXPECT_GT(longSegments, 1000) << "figures use diagonals and jumps";
        EXPECT_EQ(hash, expectedHash[d]);
    }
}

TEST(Game1Generator, SameSeedSameFigure) {
    // The last seed is the largest 64-bit value, so the whole range of seeds has to be accepted.
    struct Case {
        uint64_t seed;
        Game1Difficulty difficulty;
        const char* figure;
    } cases[] = {
        {0, Game1Difficulty::Easy, "A6 A9 B9 B6 C2"},
        {1, Game1Difficulty::Medium, "C6 A2 B2 A5 A4 A1"},
        {2, Game1Difficulty::Hard, "A7 C5 A4 A3 B1 B2 B9 C4"},
        {18446744073709551615ull, Game1Difficulty::Hard, "A7 B7 A4 C7 B4 B1 A9 C8 C5 C9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Game1Generator::Generate(c.seed, c.difficulty).ToString(), c.figure) << c.seed;
        // The second call must not be influenced by the first, so the generator may keep no state
        // between calls.
        EXPECT_EQ(Game1Generator::Generate(c.seed, c.difficulty).ToString(), c.figure) << c.seed;
    }
    // The difficulty is part of the seed's meaning.
    EXPECT_NE(Game1Generator::Generate(5, Game1Difficulty::Easy).ToString(),
              Game1Generator::Generate(5, Game1Difficulty::Medium).ToString());
}

TEST(Game1Random, KnownSequence) {
    // splitmix64's published first output for seed 0 feeds the first state word.
    uint64_t state = 0;
    EXPECT_EQ(Game1Random::SplitMix(state), 0xe220a8397b1dcdafull);
    Game1Random rng(42);
    std::array<int, 5> counts{};
    for (int i = 0; i < 5000; ++i) ++counts[rng.Below(5)];
    // 5000 draws over five values average 1000 each with a standard deviation of about 28, so 150
    // is a wide margin. Indexing counts also relies on Below(5) staying within 0 to 4.
    for (int n : counts) EXPECT_NEAR(n, 1000, 150);
}

}  // namespace
}  // namespace orv::game1
