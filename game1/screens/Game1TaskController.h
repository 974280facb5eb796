// SPDX-License-Identifier: MIT
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game1/model/Game1Task.h"
#include "game1/screens/Game1TaskVertex.h"
#include "game1/screens/Game1FigureParts.h"
#include "platform/core/GameObject.h"

namespace orv::game1 {

// The three projection views of the task being played, drawn once when the screen
// starts, and the answer check of the player's figure view by view.
class Game1TaskController : public ComponentT<Game1TaskController> {
public:
    const char* TypeName() const override { return "Game1TaskController"; }
    std::string Describe() const override;
    // The views must exist before the player's figure makes its first check.
    int ExecutionOrder() const override { return -10; }

    std::shared_ptr<Game1Task> task;
    GameObject* ViewObjectX0 = nullptr;
    GameObject* ViewObjectY0 = nullptr;
    GameObject* ViewObjectZ0 = nullptr;
    std::vector<Game1TaskVertex*> VertexListX0, VertexListY0, VertexListZ0;
    std::vector<Game1TaskSegment> SegmentListX0, SegmentListY0, SegmentListZ0;

    void Start() override;
    void References(RefVisitor& visit) override;
    void OnCloned() override;

    // Throws std::invalid_argument for a task of fewer than two points (nothing drawn).
    void SetTask(std::shared_ptr<Game1Task> task);
    void BuildAndDrawCylindersAndPoints(const std::string& label, GameObject* parent, Game1TaskVertex* from,
                                        Game1TaskVertex* to);

    static std::vector<Game1TaskSegment> GetCopySegmentListForOneAxis(const std::vector<Game1SegmentItemPtr>& segments,
                                                                      bool x, bool y, bool z);
    bool IsCorrectX0(const std::vector<Game1SegmentItemPtr>& segments) const;
    bool IsCorrectY0(const std::vector<Game1SegmentItemPtr>& segments) const;
    bool IsCorrectZ0(const std::vector<Game1SegmentItemPtr>& segments) const;

    // Whether two segment lists hold the same segments, each taken as an unordered pair.
    static bool SameSegments(std::vector<Game1TaskSegment> player, std::vector<Game1TaskSegment> taskSegments);
};

}  // namespace orv::game1
