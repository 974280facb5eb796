#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game1/model/Game1VertexNames.h"
#include "platform/core/GameObject.h"

namespace orv::game1 {

// One point of the analysis lattice; its object carries a sphere collider.
class Game1CubeCalcVertex : public ComponentT<Game1CubeCalcVertex> {
public:
    Game1VertexNames VertexName = Game1VertexNames::NoName;
    GameObject* GObject = nullptr;

    int32_t X() const { return Game1VertexNamesHelper::GetXbyName(VertexName); }
    int32_t Y() const { return Game1VertexNamesHelper::GetYbyName(VertexName); }
    int32_t Z() const { return Game1VertexNamesHelper::GetZbyName(VertexName); }

    void Start() override { GObject = gameObject(); }
    const char* TypeName() const override { return "Game1CubeCalcVertex"; }
    std::string Describe() const override { return Game1VertexNamesHelper::ToString(VertexName); }
};

// A segment the analysis keeps. Undirected for every test; only undo uses the direction.
struct Game1CubeCalcSegment {
    Game1VertexNames VertexNameA = Game1VertexNames::NoName;  // drawn from
    Game1VertexNames VertexNameB = Game1VertexNames::NoName;  // drawn to
    GameObject* Cylinder = nullptr;                           // owned: destroyed with the segment

    bool Has(Game1VertexNames v) const { return VertexNameA == v || VertexNameB == v; }
    bool Joins(Game1VertexNames a, Game1VertexNames b) const {
        return (VertexNameA == a && VertexNameB == b) || (VertexNameA == b && VertexNameB == a);
    }
};

// The rule book of drawing on the lattice. Keeps the logical figure and answers every tap
// with the ordered steps the visible figure has to play out. Geometric questions go to a
// ray cast over its own lattice: 27 spheres and one capsule per kept segment.
class Game1CubeCalc : public ComponentT<Game1CubeCalc> {
public:
    // What a ray between two analysis points met.
    class ColliderResults {
    public:
        Game1CubeCalcVertex* firstPoint = nullptr;
        Game1CubeCalcVertex* lastPoint = nullptr;
        std::vector<Game1CubeCalcVertex*> points;         // first, the points between, last
        std::vector<Game1CubeCalcVertex*> pointsBetween;  // in report order
        std::vector<GameObject*> cylinders;               // analysis cylinders, in report order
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

    std::vector<Game1CubeCalcVertex*> VertexList;
    std::vector<Game1CubeCalcSegment> SegmentList;  // oldest first

    Game1VertexNames SelectedVertex = Game1VertexNames::NoName;  // NoName: nothing selected

    // Every name handed in must name a point of VertexList; otherwise std::logic_error
    // is thrown before anything changes.
    std::vector<AnalyseResult> AnalyseClicked(Game1VertexNames clckdVertex);
    std::vector<AnalyseResult> DoUndoOperation();

    ColliderResults AnalyseCollisions(Game1CubeCalcVertex* point1, Game1CubeCalcVertex* point2) const;
    ColliderResults AnalyseTwoPoints(Game1CubeCalcVertex* point1, Game1CubeCalcVertex* point2) const {
        return AnalyseCollisions(point1, point2);
    }
    void KeepNewSegment(Game1VertexNames from, Game1VertexNames to);
    void RemoveSegment(const Game1CubeCalcSegment& segment);

    // The 27 points among the root's active descendants; run at start, and by the lattice
    // builder so that the analysis works before the first frame.
    void CollectVertexList();

    void Start() override { CollectVertexList(); }
    const char* TypeName() const override { return "Game1CubeCalc"; }
    std::string Describe() const override;
    void RemapReferences(const CloneMap& map) override;

private:
    Game1CubeCalcVertex* Vertex(Game1VertexNames name) const;
    const Game1CubeCalcSegment& SegmentOfCylinder(const GameObject* cylinder) const;
    int CountSegmentsAt(Game1VertexNames v) const;
};

}  // namespace orv::game1
