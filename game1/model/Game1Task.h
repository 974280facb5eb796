// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game1/model/Game1VertexNames.h"

namespace orv::game1 {

// One point of a task's polyline: the lattice point's name and its coordinates.
struct Game1TaskPoint {
    std::string Name;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;

    Game1TaskPoint() = default;
    Game1TaskPoint(std::string name, int32_t x, int32_t y, int32_t z)
        : Name(std::move(name)), X(x), Y(y), Z(z) {}

    bool operator==(const Game1TaskPoint&) const = default;
};

// A task: a polyline through lattice points, in drawing order. Points may repeat;
// a last point equal to the first closes a loop.
class Game1Task {
public:
    Game1Task() = default;

    std::vector<Game1TaskPoint> PointsList;
    // The progress key; compared without regard to case.
    std::string TaskName;
    std::string DisplayName;

    std::optional<Game1TaskPoint> FirstPoint() const {
        if (PointsList.empty()) return std::nullopt;
        return PointsList.front();
    }
    std::optional<Game1TaskPoint> LastPoint() const {
        if (PointsList.empty()) return std::nullopt;
        return PointsList.back();
    }
    int32_t CountOfPoints() const { return static_cast<int32_t>(PointsList.size()); }
};

// A task as the selection screen and the locking rule see it.
struct Game1TaskViewModel {
    std::shared_ptr<Game1Task> Task;
    bool IsDone = false;
    bool IsClosed = false;
};

// A segment on a projection grid. Undirected: equal when the names match in either order.
struct Game1TaskSegment {
    Game1TaskVertexNames NameA = Game1TaskVertexNames::NoName;
    Game1TaskVertexNames NameB = Game1TaskVertexNames::NoName;

    Game1TaskSegment() = default;
    Game1TaskSegment(Game1TaskVertexNames a, Game1TaskVertexNames b) : NameA(a), NameB(b) {}

    bool Matches(Game1TaskVertexNames a, Game1TaskVertexNames b) const {
        return (NameA == a && NameB == b) || (NameA == b && NameB == a);
    }
    bool operator==(const Game1TaskSegment& o) const { return Matches(o.NameA, o.NameB); }
};

}  // namespace orv::game1
