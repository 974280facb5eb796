// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "game1/model/Game1CubeCalc.h"
#include "game1/screens/Game1FigureParts.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace orv {
class Camera;
}

namespace orv::game1 {

class Game1TaskController;

// The figure the player builds: 27 visible points and one cylinder per segment. A tap
// on a point goes to the click analysis; its answer is played out with sounds and short
// animations, after which the segments are regrouped, recoloured and checked against
// the three views.
class Game1CubeVertexMatrix : public ComponentT<Game1CubeVertexMatrix> {
public:
    using UpdateAction = std::function<void()>;

    const char* TypeName() const override { return "Game1CubeVertexMatrix"; }
    std::string Describe() const override;

    std::vector<Game1CubeVertex*> VertexList;
    std::vector<Game1SegmentItemPtr> SegmentList;  // oldest first
    bool solutionViaHint = false;
    Game1TaskController* taskController = nullptr;
    GameObject* goImageOkX = nullptr;
    GameObject* goImageOkY = nullptr;
    GameObject* goImageOkZ = nullptr;
    bool oldValueHasSolution = false;

    void Start() override;
    void OnCloned() override;

    // The rules of drawing and their copy of the figure.
    Game1CubeCalc& Calc() { return calc_; }
    const Game1CubeCalc& Calc() const { return calc_; }

    void Vertex_Clicked(Game1CubeVertex* sender);
    void DoOperationByAnalysedData(const std::vector<Game1CubeCalc::AnalyseResult>& outResultList);
    void ButtonUndo_onClick();
    // Brings back what undo took away (no button: Ctrl+Y and Ctrl+Shift+Z).
    void Redo();
    // The point a tap at a screen point means: the nearest ball that the ray through it
    // meets, judged at the balls' resting size and place; none when a drawn rod lies in
    // front; when the ray meets nothing, the ball whose centre lies nearest on the screen
    // within a finger's reach.
    Game1CubeVertex* PointAt(glm::vec2 screenPoint) const;
    void ShowSolution();
    void UpdateColorsByGrouppedElements();
    void InitForIsTaskCorrect();
    void UpdateHasSolutionAndTaskButtonsAreCorrect();

    // Timed routines.
    Routine SetSelected(Game1CubeVertex* vertex, bool selectedOrNot, UpdateAction updateAction = {});
    Routine SetUsed(Game1CubeVertex* vertex, bool isUsed, UpdateAction updateAction = {});
    Routine BuildCylinderBetweenPointsTestToEdit(Game1CubeVertex* vertex1, Game1CubeVertex* vertex2,
                                                 UpdateAction updateAction = {});
    Routine RemoveCylinderBetweenPointsTestToEdit(Game1CubeVertex* vertex1, Game1CubeVertex* vertex2,
                                                  UpdateAction updateAction = {});
    Routine ShowBusyAnimation(Game1CubeVertex* vertex, UpdateAction updateAction = {});
    Routine ShowCrossOverSegment(Game1CubeVertex* vertex1, Game1CubeVertex* vertex2, UpdateAction updateAction = {});

    // The visible point of a name; throws std::logic_error when there is none.
    Game1CubeVertex* VertexByName(Game1VertexNames name) const;

    static constexpr float kRestScale = 0.12f;
    static constexpr float kPulseScale = 0.2f;
    // A tap that misses every ball still takes the ball whose centre lies nearest on the
    // screen within this radius (canvas units: 44 px across on a 360x640 phone).
    static constexpr float kFingerRadius = 44.0f;
    static constexpr float kPhaseSeconds = 0.2f;
    static constexpr float kRodThickness = 0.07f;

private:
    Routine Pulse(Game1CubeVertex* vertex, float from, float to);
    Routine ScaleTo(Game1SegmentItemPtr item, glm::vec3 from, glm::vec3 to);
    Game1CubeVertex* NearestOnScreen(Camera* cam, glm::vec2 at) const;
    Game1CubeCalc calc_;
};

}  // namespace orv::game1
