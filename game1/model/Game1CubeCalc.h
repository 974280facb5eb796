// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game1/model/Game1VertexNames.h"

namespace orv::game1 {

// One lattice point as the rules see it: a name and its integer coordinates.
class Game1CubeCalcVertex {
public:
    Game1VertexNames VertexName = Game1VertexNames::NoName;

    int32_t X() const { return Game1VertexNamesHelper::GetXbyName(VertexName); }
    int32_t Y() const { return Game1VertexNamesHelper::GetYbyName(VertexName); }
    int32_t Z() const { return Game1VertexNamesHelper::GetZbyName(VertexName); }
    std::string Describe() const { return Game1VertexNamesHelper::ToString(VertexName); }
};

// A segment the analysis keeps. Undirected for every test; only undo uses the direction.
struct Game1CubeCalcSegment {
    Game1VertexNames VertexNameA = Game1VertexNames::NoName;  // drawn from
    Game1VertexNames VertexNameB = Game1VertexNames::NoName;  // drawn to

    bool Has(Game1VertexNames v) const { return VertexNameA == v || VertexNameB == v; }
    bool Joins(Game1VertexNames a, Game1VertexNames b) const {
        return (VertexNameA == a && VertexNameB == b) || (VertexNameA == b && VertexNameB == a);
    }
};

// The rule book of drawing on the lattice. Keeps the logical figure and answers every tap
// with the ordered steps the visible figure has to play out. Every geometric question is
// answered exactly on the points' integer coordinates: nothing here needs a scene.
class Game1CubeCalc {
public:
    // What lies on the way between two lattice points.
    class ColliderResults {
    public:
        const Game1CubeCalcVertex* firstPoint = nullptr;
        const Game1CubeCalcVertex* lastPoint = nullptr;
        std::vector<const Game1CubeCalcVertex*> points;         // first, the points between, last
        std::vector<const Game1CubeCalcVertex*> pointsBetween;  // nearest the first point first
        // Kept segments that a segment between the two would cross or run along, nearest the
        // first point first; one that only ends at a point on the way is not among them.
        std::vector<Game1CubeCalcSegment> cylinders;
    };

    // One step of an answer: one action, and only that action's fields set.
    class AnalyseResult {
    public:
        enum class Actions : int32_t {
            BusyPoint = 0,
            CrossOverSegment = 1,
            RemoveLine = 2,
            DrawLine = 3,
            Closed = 4,  // reserved, never produced
            SetSelected = 5,
            SetDeseleted = 6,
            SoundSelect = 7,
            SoundDeselect = 8,
            SoundError = 9,
            SoundDrawLine = 10,
            SoundRemoveLine = 11,
        };

        Actions Action = Actions::BusyPoint;
        Game1VertexNames BusyPoint = Game1VertexNames::NoName;
        Game1VertexNames CrossOverSegmentPoint1 = Game1VertexNames::NoName;
        Game1VertexNames CrossOverSegmentPoint2 = Game1VertexNames::NoName;
        Game1VertexNames DrawFrom = Game1VertexNames::NoName;
        Game1VertexNames DrawTo = Game1VertexNames::NoName;
        Game1VertexNames RemoveFrom = Game1VertexNames::NoName;
        Game1VertexNames RemoveTo = Game1VertexNames::NoName;
        Game1VertexNames SetSelectedVertex = Game1VertexNames::NoName;
        Game1VertexNames SetDeselectedVertex = Game1VertexNames::NoName;

        AnalyseResult() = default;
        explicit AnalyseResult(Actions a) : Action(a) {}

        // "DrawLine A1>A2", "CrossOverSegment A2,A4", "SoundError": for logs and tests.
        std::string ToString() const;
        static const char* ActionName(Actions a);
    };

    Game1CubeCalc();

    std::vector<Game1CubeCalcVertex> VertexList;    // the 27 points, A1 ... C9
    std::vector<Game1CubeCalcSegment> SegmentList;  // oldest first

    Game1VertexNames SelectedVertex = Game1VertexNames::NoName;  // NoName: nothing selected

    // Every name handed in must name a point of VertexList; otherwise std::logic_error
    // is thrown before anything changes.
    std::vector<AnalyseResult> AnalyseClicked(Game1VertexNames clckdVertex);
    std::vector<AnalyseResult> DoUndoOperation();
    // Brings back what the last undo took away, undo by undo, until a new line is drawn;
    // an empty list when there is nothing to bring back.
    std::vector<AnalyseResult> DoRedoOperation();
    bool CanRedo() const { return !redo_.empty(); }

    ColliderResults AnalyseCollisions(const Game1CubeCalcVertex* point1, const Game1CubeCalcVertex* point2) const;
    ColliderResults AnalyseTwoPoints(const Game1CubeCalcVertex* point1, const Game1CubeCalcVertex* point2) const {
        return AnalyseCollisions(point1, point2);
    }
    void KeepNewSegment(Game1VertexNames from, Game1VertexNames to);
    void RemoveSegment(const Game1CubeCalcSegment& segment);

    // The point of a name; throws std::logic_error when there is none.
    const Game1CubeCalcVertex* Vertex(Game1VertexNames name) const;
    std::string Describe() const;

private:
    int CountSegmentsAt(Game1VertexNames v) const;
    // An undone segment and the selection that undo found.
    struct Undone {
        Game1CubeCalcSegment segment;
        Game1VertexNames selected;
    };
    std::vector<Undone> redo_;
};

}  // namespace orv::game1
