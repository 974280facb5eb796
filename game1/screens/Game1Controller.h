// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widgets.h"
#include "platform/world/WorldSystem.h"
#include "shell/ui/Panels.h"

namespace orv::game1 {

// The play screen of game 1: the view turns, undo, erase, the solution and leaving,
// and the solved mark on the close button.
class Game1Controller : public ComponentT<Game1Controller> {
public:
    const char* TypeName() const override { return "Game1Controller"; }
    std::string Describe() const override;

    GameObject* GOCube = nullptr;
    Button* ButtonViewX = nullptr;
    Button* ButtonViewY = nullptr;
    Button* ButtonViewZ = nullptr;
    Button* ButtonUndo = nullptr;
    Button* ButtonErase = nullptr;
    Button* ButtonSolution = nullptr;
    Button* ButtonDebug = nullptr;
    Button* ButtonClose = nullptr;
    bool HasSolutionWhileClosing = false;
    SpritePtr SpriteButtonClose;
    SpritePtr SpriteButtonCloseSolution;
    bool isRotation = false;
    // The note over the figure while it matches its task ("Solved! Task 3"); takes no taps.
    GameObject* PanelSolved = nullptr;
    Text* TextSolved = nullptr;

    static constexpr glm::vec3 kViewX{0.0f, 0.0f, 0.0f};
    static constexpr glm::vec3 kViewY{0.0f, 90.0f, 0.0f};
    static constexpr glm::vec3 kViewZ{-90.0f, 0.0f, 0.0f};
    // Applied after each view's orientation so that its face ends looking (nearly) at the
    // camera; the scene sets it from where its camera stands.
    glm::quat ViewFacing{1.0f, 0.0f, 0.0f, 0.0f};
    // The orientation a view button turns the cube to.
    glm::quat ViewTarget(glm::vec3 view) const { return ViewFacing * Quaternion::Euler(view); }

    void Start() override;
    void LookAhead() override {
        if (ButtonDebug) ButtonDebug->gameObject()->SetActive(false);
    }
    void OnApplicationQuit() override;
    void References(RefVisitor& visit) override;

    void ButtonViewX_Click();
    void ButtonViewY_Click();
    void ButtonViewZ_Click();
    Routine RotateTo(glm::vec3 targetEulerAngles);
    void ButtonUndo_onClick();
    void ButtonErase_onClick();
    void ButtonSolution_onClick();
    void DoShowSolution();
    void ButtonClose_OnClick();
    void ButtonDebug_Click();
    void SetSolutionFound();
    void SetSolutionLost();

private:
    // What leaving keeps: a figure that matches its task is recorded as solved.
    void SaveOnLeaving();
    void StartViewTurn(glm::vec3 target);
    Image* CloseButtonPicture() const;
    void ShowSolvedNote(bool on);
};

// The confirmation before the task is started afresh.
class Game1ControllerRestartGame : public ComponentT<Game1ControllerRestartGame, PanelController> {
public:
    const char* TypeName() const override { return "Game1ControllerRestartGame"; }
    Text* TextMessage = nullptr;
    Button* ButtonRestartGame = nullptr;
    std::function<void()> doRestart;

    void References(RefVisitor& visit) override;
    void OnCloned() override;
    void LocalizeUI() override;
    void ShowPanel(std::function<void()> callback);
    void ButtonRestartGame_onClick();

protected:
    void WireButtons() override;
};

// The notice that the solution comes with an advert.
class Game1ControllerShowSolution : public ComponentT<Game1ControllerShowSolution, PanelController> {
public:
    const char* TypeName() const override { return "Game1ControllerShowSolution"; }
    Text* TextMessage = nullptr;
    Button* ButtonShowByAd = nullptr;
    std::function<void()> doShowSolution;

    void References(RefVisitor& visit) override;
    void OnCloned() override;
    void LocalizeUI() override;
    void ShowPanel(std::function<void()> callback);
    void ButtonShowByAd_onClick();
    Routine ShowInterstitial();

protected:
    void WireButtons() override;
};

// Turns its object by a drag's movement; the lattice input decides when a press is a turn.
class Game1CubeRotation : public ComponentT<Game1CubeRotation> {
public:
    const char* TypeName() const override { return "Game1CubeRotation"; }
    float rotationSpeed = 1.0f;  // degrees per canvas unit of pointer movement
    // About the world's downward axis by the horizontal movement, then about its rightward
    // axis by the vertical one.
    void Turn(glm::vec2 pointerMovement);
};

// The figure's size and place on the screen: zoomed between minScale and maxScale, and
// moved across the screen (a pan, as a shifted lens: what lies in front of what stays as
// at rest) only as far as the zoom has grown it, so that a zoomed-in player can bring any
// part into view, and the whole figure is back in the middle at the smallest zoom.
class Game1ZoomByTouch : public ComponentT<Game1ZoomByTouch> {
public:
    const char* TypeName() const override { return "Game1ZoomByTouch"; }
    std::string Describe() const override;
    float maxScale = 5.0f;
    float minScale = 1.0f;
    float wheelStep = 0.1f;  // scale change per wheel notch
    // The cameras that show the figure, moved together; the main camera when empty.
    std::vector<Camera*> Cameras;
    Transform* T = nullptr;
    void Awake() override { T = transform(); }
    void References(RefVisitor& visit) override;
    void OnCloned() override;

    // Scale by deltaDistance about the figure's centre.
    void Zoom(float deltaDistance);
    // The same, keeping what lies under a screen point under it.
    void ZoomAt(float deltaDistance, glm::vec2 screenPoint);
    // Moves the figure by a movement in screen units.
    void Pan(glm::vec2 movement);
    glm::vec2 PanOffset() const { return shift_; }

private:
    void Apply();
    glm::vec2 shift_{0.0f};
    struct Base {
        glm::vec3 position;
        float fov;
    };
    std::vector<Base> bases_;  // each camera's place and view at scale 1
};

}  // namespace orv::game1
