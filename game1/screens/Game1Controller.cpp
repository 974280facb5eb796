// SPDX-License-Identifier: MIT
#include "game1/screens/Game1Controller.h"

#include <cmath>

#include "game1/model/Game1Context.h"
#include "game1/model/Game1TaskFabric.h"
#include "game1/screens/Game1ScreenCommon.h"
#include "game1/screens/Game1CubeVertexMatrix.h"
#include "game1/screens/Game1Practice.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/services/Files.h"
#include "platform/services/Text.h"
#include "platform/core/Log.h"
#include "platform/world/Camera.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/ads/InterstitialGame.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"
#include "shell/ui/SaveNotice.h"

namespace orv::game1 {

using namespace ui;

namespace {

// Runs the play screen: its buttons, the two panels that ask before a restart or before the
// solution, and the turning, zooming and panning of the cube. Undo and the solution are passed to
// the vertex matrix, looked up in the scene at each use. The matrix reports back through
// SetSolutionFound and SetSolutionLost, whose flag decides on leaving whether the task is
// recorded. A panel keeps the action it was given until its button runs it, once. Zoom and pan
// change a scale and a shift, and Apply then derives the cameras from both.
Game1CubeVertexMatrix* Matrix() { return GameObject::FindObjectOfType<Game1CubeVertexMatrix>(true); }

// A scene that lacks one of the buttons is accepted: the null pointer is passed over and the rest
// are still wired.
void Connect(Button* b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn));
}

}  // namespace

// ---- the play screen ----

void Game1Controller::Start() {
    ShowSolvedNote(false);
    Connect(ButtonViewX, [this] { ButtonViewX_Click(); });
    Connect(ButtonViewY, [this] { ButtonViewY_Click(); });
    Connect(ButtonViewZ, [this] { ButtonViewZ_Click(); });
    // A developer's tool: players never see it.
    if (ButtonDebug) {
        ButtonDebug->gameObject()->SetActive(false);
        Connect(ButtonDebug, [this] { ButtonDebug_Click(); });
    }
    Connect(ButtonUndo, [this] { ButtonUndo_onClick(); });
    Connect(ButtonErase, [this] { ButtonErase_onClick(); });
    Connect(ButtonSolution, [this] { ButtonSolution_onClick(); });
    Connect(ButtonClose, [this] { ButtonClose_OnClick(); });
}

void Game1Controller::ButtonViewX_Click() { StartViewTurn(kViewX); }
void Game1Controller::ButtonViewY_Click() { StartViewTurn(kViewY); }
void Game1Controller::ButtonViewZ_Click() { StartViewTurn(kViewZ); }

// A press during a turn is dropped, with no sound, rather than queued. The target includes
// ViewFacing, so the cube ends at ViewTarget and not at the bare angles of the constant.
void Game1Controller::StartViewTurn(glm::vec3 target) {
    if (isRotation) return;
    PlaySFX(AudioClip::Click3);
    StartRoutine(RotateTo(Transform::QuatToEuler(ViewTarget(target))));
}

// Turns the cube by a share of the remaining angle in each frame, so it starts fast and slows
// towards the target. Without a cube it ends at once and leaves isRotation alone.
Routine Game1Controller::RotateTo(glm::vec3 targetEulerAngles) {
    if (isRotation || !GOCube) co_return;
    // Set before the first wait, so that another RotateTo started during this one ends at the
    // guard above.
    isRotation = true;
    // Also when the routine is stopped before its end.
    struct Clear {
        Game1Controller* c;
        // Runs at the normal end and also when the coroutine's frame is destroyed early, when the
        // component may be gone already; hence the IsAlive test before the write. It is declared
        // after the guard, so a refused call does not clear the flag of the turn in progress.
        ~Clear() {
            Engine* e = Engine::Current();
            if (e && e->IsAlive(c)) c->isRotation = false;
        }
    } clear{this};
    co_await NextFrame();
    const float speed = 5.0f;
    Transform* t = GOCube->transform();
    glm::quat target = Quaternion::Euler(targetEulerAngles);
    glm::quat current = t->localRotation;
    // Easing by shares comes ever closer without arriving, so the loop stops once the angle left
    // is no more than 1 and the line after it sets the exact target.
    while (Quaternion::Angle(t->localRotation, target) > 1.0f) {
        // At 60 frames a second the share is 5/60, about 0.083 of what is left. A frame longer
        // than 0.2 seconds would give more than 1 and overshoot; the cap makes it land on the
        // target instead.
        current = Quaternion::Lerp(current, target, std::min(Time::deltaTime() * speed, 1.0f));
        t->localRotation = current;
        co_await NextFrame();
    }
    t->localRotation = target;
}

void Game1Controller::ButtonUndo_onClick() {
    if (Game1CubeVertexMatrix* m = Matrix()) m->ButtonUndo_onClick();
}

// Nothing is erased here. The scene is loaded again only if the panel's button is pressed, and
// without the panel the press just makes its sound.
void Game1Controller::ButtonErase_onClick() {
    PlaySFX(AudioClip::Click2);
    if (auto* panel = ControllerOn<Game1ControllerRestartGame>("GOControllerRestartGame"))
        panel->ShowPanel([] { GameContext::Instance().LoadSceneGame1(); });
}

void Game1Controller::ButtonSolution_onClick() {
    PlaySFX(AudioClip::Click2);
    if (auto* panel = ControllerOn<Game1ControllerShowSolution>("GOControllerShowSolution"))
        panel->ShowPanel([this] { DoShowSolution(); });
}

void Game1Controller::DoShowSolution() {
    // The matrix tests for a shown solution on clicks and on redo but not on undo, so the disabled
    // button is what holds undo back. Nothing in this class enables the two buttons again.
    if (ButtonUndo) ButtonUndo->SetInteractable(false);
    if (ButtonSolution) ButtonSolution->SetInteractable(false);
    if (Game1CubeVertexMatrix* m = Matrix()) m->ShowSolution();
}

// The record depends on the figure at the moment of leaving, not on its having matched earlier: a
// player who solves the task and then removes a segment leaves with the flag cleared and nothing
// is recorded. Both closing the screen and quitting the application come through here.
void Game1Controller::SaveOnLeaving() {
    if (HasSolutionWhileClosing) SaveNotice::Try([] { RecordSolvedTask(); });
}

void Game1Controller::ButtonClose_OnClick() {
    PlaySFX(AudioClip::Click4);
    SaveOnLeaving();
    GameContext::Instance().LoadSceneGame1Levels();
}

void Game1Controller::OnApplicationQuit() { SaveOnLeaving(); }

void Game1Controller::ButtonDebug_Click() {
    const std::string path = Files::DataDir() + "/../Points.txt";
    // The text is appended below, so an older file has to go first or the two figures would run
    // together. This happens before the check for an empty figure, which therefore leaves no file
    // at all.
    if (Files::Exists(path)) Files::Delete(path);
    Game1CubeVertexMatrix* m = Matrix();
    if (!m || m->SegmentList.empty()) return;
    auto line = [](const Game1CubeVertex* v) {
        return "task.PointsList.Add(new Game1TaskPoint( \"" + v->gameObject()->name() + "\", " + std::to_string(v->X()) +
               ", " + std::to_string(v->Y()) + ", " + std::to_string(v->Z()) + "));";
    };
    std::string text;
    // Each segment gives its first point and the last one also its second, so A-B, B-C, C-D is
    // written as A, B, C, D. That describes the figure when each segment begins where the one
    // before it ended.
    for (const Game1SegmentItemPtr& s : m->SegmentList) text += line(s->Vertex1) + "\n";
    text += line(m->SegmentList.back()->Vertex2);
    if (!Files::AppendText(path, text)) {
        Log::Error("Cannot write the points to " + path);
        return;
    }
    Log::Info("File with points is created on:" + path);
}

// Looks for the picture below the child named "Image". If that child is renamed the result is
// null, and the callers then leave the button's look as it is.
Image* Game1Controller::CloseButtonPicture() const {
    if (!ButtonClose) return nullptr;
    GameObject* img = ButtonClose->gameObject()->FindChild("Image");
    return img ? img->GetComponentInChildren<Image>(true) : nullptr;
}

void Game1Controller::ShowSolvedNote(bool on) {
    if (!PanelSolved) return;
    if (on && TextSolved) {
        // The task's number in the list; a task from elsewhere has none.
        int number = 0;
        // The number is the task's position in the list plus one, so index 2 shows as 3. Names are
        // compared without regard to case, and with equal names the later position wins. Zero
        // means not found and selects the wording without a number.
        if (std::shared_ptr<Game1Task> task = CurrentTask()) {
            auto all = Game1TaskFabric().GetAllTasks();
            for (size_t i = 0; i < all.size(); ++i)
                if (text::EqualsIgnoreCase(all[i]->TaskName, task->TaskName)) number = static_cast<int>(i) + 1;
        }
        std::string n = std::to_string(number);
        SetText(TextSolved, number > 0 ? ResMngr::SelectString("Solved! Task " + n, "Gelöst! Aufgabe " + n, "Решено! Задача " + n)
                                       : ResMngr::SelectString("Solved!", "Gelöst!", "Решено!"));
    }
    PanelSolved->SetActive(on);
}

// The matrix calls this when the figure becomes right, not at each check while it stays right, so
// the sound plays once for each time it is solved.
void Game1Controller::SetSolutionFound() {
    PlaySFX(AudioClip::Succes);
    HasSolutionWhileClosing = true;
    ShowSolvedNote(true);
    if (Image* img = CloseButtonPicture()) {
        img->SetSprite(SpriteButtonCloseSolution);
        // Channels run from 0 to 1, so the green value 142 becomes about 0.557.
        img->SetColor(Color{15 / 255.0f, 142 / 255.0f, 37 / 255.0f, 1.0f});
    }
}

void Game1Controller::SetSolutionLost() {
    HasSolutionWhileClosing = false;
    ShowSolvedNote(false);
    if (Image* img = CloseButtonPicture()) {
        img->SetSprite(SpriteButtonClose);
        img->SetColor(Color{40 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f});
    }
}

std::string Game1Controller::Describe() const {
    return std::string("solved=") + (HasSolutionWhileClosing ? "true" : "false") +
           " turning=" + (isRotation ? "true" : "false");
}

void Game1Controller::References(RefVisitor& visit) {
    visit("GOCube", GOCube);
    visit("ButtonViewX", ButtonViewX);
    visit("ButtonViewY", ButtonViewY);
    visit("ButtonViewZ", ButtonViewZ);
    visit("ButtonUndo", ButtonUndo);
    visit("ButtonErase", ButtonErase);
    visit("ButtonSolution", ButtonSolution);
    visit("ButtonDebug", ButtonDebug);
    visit("ButtonClose", ButtonClose);
    visit("PanelSolved", PanelSolved);
    visit("TextSolved", TextSolved);
}

// ---- restart panel ----

void Game1ControllerRestartGame::WireButtons() { Connect(ButtonRestartGame, [this] { ButtonRestartGame_onClick(); }); }

void Game1ControllerRestartGame::LocalizeUI() {
    SetFirstLabel(ButtonRestartGame, ResMngr::SelectString("Restart", "Neustarten", "Начать сначала"));
    SetText(TextMessage,
            ResMngr::SelectString("Restart Game\r\n\r\n\r\nDo you really want to restart the game? ",
                                  "Spiel neustarten\r\n\r\n\r\nMöchten Sie das Spiel wirklich neu starten?",
                                  "Перезапуск игры\r\n\r\n\r\nВы действительно хотите перезапустить игру?"));
}

// A second call before the button is pressed replaces the earlier action; the two do not add up.
void Game1ControllerRestartGame::ShowPanel(std::function<void()> callback) {
    doRestart = std::move(callback);
    PanelController::ShowPanel();
}

void Game1ControllerRestartGame::ButtonRestartGame_onClick() {
    PlaySFX(AudioClip::Trash);
    // The action is taken out of the member and the member cleared before it runs, so a second
    // press finds nothing to do. The explicit null is needed because a moved-from std::function is
    // left in an unspecified state.
    std::function<void()> fn = std::move(doRestart);
    doRestart = nullptr;
    if (fn) fn();
    HidePanel();
}

void Game1ControllerRestartGame::References(RefVisitor& visit) {
    PanelController::References(visit);
    visit("TextMessage", TextMessage);
    visit("ButtonRestartGame", ButtonRestartGame);
}

void Game1ControllerRestartGame::OnCloned() {
    // A copy starts with no pending action, since the one stored here was given for the original's
    // panel.
    doRestart = nullptr;
}

// ---- solution panel ----

void Game1ControllerShowSolution::WireButtons() { Connect(ButtonShowByAd, [this] { ButtonShowByAd_onClick(); }); }

void Game1ControllerShowSolution::LocalizeUI() {
    SetFirstLabel(ButtonShowByAd, ResMngr::SelectString("Show Solution", "Lösung anzeigen", "Показать решение"));
    SetText(TextMessage,
            ResMngr::SelectString("\r\nTo see the solution you will also need to see an advertisement.\r\n",
                                  "\r\nUm die Lösung zu sehen, müssen Sie auch eine Anzeige ansehen.\r\n",
                                  "\r\nДля того чтобы увидеть решение, Вам необходимо будет также посмотреть рекламу.\r\n"));
}

void Game1ControllerShowSolution::ShowPanel(std::function<void()> callback) {
    doShowSolution = std::move(callback);
    PanelController::ShowPanel();
}

void Game1ControllerShowSolution::ButtonShowByAd_onClick() {
    // The advert's routine is started but not waited for, and its outcome is not asked for: the
    // solution is shown from this same call.
    StartRoutine(ShowInterstitial());
    PlaySFX(AudioClip::Hint);
    std::function<void()> fn = std::move(doShowSolution);
    doShowSolution = nullptr;
    if (fn) fn();
    HidePanel();
}

Routine Game1ControllerShowSolution::ShowInterstitial() { return ShowAdvertAfterLock(nullptr); }

void Game1ControllerShowSolution::References(RefVisitor& visit) {
    PanelController::References(visit);
    visit("TextMessage", TextMessage);
    visit("ButtonShowByAd", ButtonShowByAd);
}

void Game1ControllerShowSolution::OnCloned() {
    // The stored action holds a pointer to the play screen that opened the original panel, so a
    // copy must not keep it.
    doShowSolution = nullptr;
}

// ---- turning and zooming the cube ----

void Game1CubeRotation::Turn(glm::vec2 d) {
    Transform* t = transform();
    // Turning about the world's axes rather than the cube's own keeps a sideways drag a sideways
    // turn however the cube already lies. The two turns do not commute, so swapping them changes
    // the result of a slanted drag.
    t->RotateWorld({0.0f, -1.0f, 0.0f}, d.x * rotationSpeed);
    t->RotateWorld({1.0f, 0.0f, 0.0f}, d.y * rotationSpeed);
}

void Game1ZoomByTouch::Zoom(float deltaDistance) {
    Transform* t = T ? T : transform();
    // The x scale stands for all three axes, which are then set equal. With the default limits,
    // 4.95 plus 0.1 stops at 5. minScale must not exceed maxScale, as std::clamp requires.
    float s = std::clamp(t->localScale.x + deltaDistance, minScale, maxScale);
    if (t->localScale != glm::vec3(s)) t->localScale = glm::vec3(s);
    Apply();
}

void Game1ZoomByTouch::ZoomAt(float deltaDistance, glm::vec2 screenPoint) {
    Transform* t = T ? T : transform();
    Camera* cam = Camera::main();
    float before = t->localScale.x;
    Zoom(deltaDistance);
    if (!cam) return;
    // The ratio comes from the scale really reached, not from deltaDistance: at a limit the scale
    // does not change, k is 1 and the pan stays put. The lower bound avoids a division by zero.
    float k = t->localScale.x / std::max(before, 1e-6f);
    // What lay under the point stays there: its offset from the viewport's middle grows by k.
    Rect r = cam->PixelRect();
    glm::vec2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    glm::vec2 from = screenPoint - middle;
    // With no shift, a point 100 to the right of the middle and k = 2, the shift becomes 100 - 200
    // = -100: the spot now lies 200 from the figure's centre, and the centre has moved 100 left.
    // Apply may still cut this at the pan limits.
    shift_ = from - (from - shift_) * k;
    Apply();
}

void Game1ZoomByTouch::Pan(glm::vec2 movement) {
    // Apply cuts the stored sum itself, so dragging past the edge builds up nothing that would
    // have to be dragged back.
    shift_ += movement;
    Apply();
}

void Game1ZoomByTouch::Apply() {
    Transform* t = T ? T : transform();
    std::vector<Camera*> cams = Cameras;
    if (cams.empty())
        if (Camera* m = Camera::main()) cams.push_back(m);
    if (cams.empty()) return;
    // Zoomed in, the camera steps back as far as the figure grew and narrows its view to
    // match: the picture grows by the scale while what lies in front of what stays as at
    // rest (the figure at rest keeps every point's centre clear of the points in front).
    const float s = t->localScale.x;
    // The bases are read from the cameras as they stand at the first call, and again only if their
    // number changes. Working from them instead of from the current values keeps repeated calls
    // from multiplying the zoom.
    if (bases_.size() != cams.size()) {
        bases_.clear();
        for (Camera* c : cams) bases_.push_back({c->transform()->localPosition, c->fieldOfView});
    }
    const glm::vec3 centre = t->WorldPosition();
    for (size_t i = 0; i < cams.size(); ++i) {
        Camera* c = cams[i];
        // The picture's size goes with the tangent of half the angle, so the tangent is divided
        // and not the angle: 60 degrees at scale 2 gives about 32.2, not 30.
        float fov = glm::degrees(2.0f * std::atan(std::tan(glm::radians(bases_[i].fov) * 0.5f) / s));
        if (c->fieldOfView != fov) c->fieldOfView = fov;
        // Only a camera of its own place moves; one under another camera goes with it.
        if (c->transform()->parent() && c->transform()->parent()->gameObject()->GetComponent<Camera>()) continue;
        // A camera 10 from the centre stands 20 away at scale 2. Figure and distance grow alike,
        // so the perspective is unchanged.
        glm::vec3 p = centre + (bases_[i].position - centre) * s;
        if (c->transform()->localPosition != p) c->transform()->localPosition = p;
    }
    // The figure can be moved until any of its points lies in the middle at the largest
    // zoom, and not at all at the smallest.
    Rect r = cams.front()->PixelRect();
    // Runs from 0 at minScale to maxScale at maxScale. With limits 1 and 5, scale 3 gives 2/4 * 5
    // = 2.5, so a view 800 wide can be shifted by 400 * 2.5 = 1000 either way. Equal limits would
    // divide by zero and give 0 instead.
    float grown = maxScale > minScale ? std::max(0.0f, s - minScale) / (maxScale - minScale) * maxScale : 0.0f;
    glm::vec2 reach = glm::vec2(r.width, r.height) * 0.5f * grown;
    shift_ = glm::clamp(shift_, -reach, reach);
    for (Camera* c : cams)
        if (c->lensShift != shift_) c->lensShift = shift_;
}

std::string Game1ZoomByTouch::Describe() const {
    Transform* t = T ? T : const_cast<Game1ZoomByTouch*>(this)->transform();
    return "scale=" + std::to_string(t->localScale.x) + " pan=" + std::to_string(shift_.x) + "," + std::to_string(shift_.y);
}

void Game1ZoomByTouch::References(RefVisitor& visit) {
    visit("Cameras", Cameras);
}

void Game1ZoomByTouch::OnCloned() {
    // With T empty the methods fall back on the copy's own transform; a kept pointer would make
    // the copy zoom the original.
    T = nullptr;
}

}  // namespace orv::game1
