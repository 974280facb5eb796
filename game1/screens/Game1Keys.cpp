// SPDX-License-Identifier: MIT
#include "game1/screens/Game1Keys.h"

#include "game1/screens/Game1Controller.h"
#include "game1/screens/Game1CubeVertexMatrix.h"
#include "platform/core/Input.h"
#include "platform/ui/Focus.h"
#include "platform/world/Camera.h"

namespace orv::game1 {
namespace {

// Stops at the first name that went down, so two synonyms pressed in one frame still act once.
bool AnyKey(std::initializer_list<const char*> names) {
    for (const char* n : names)
        if (Input::GetKeyDown(n)) return true;
    return false;
}

void Press(Button* b) {
    if (b && b->IsActiveAndEnabled()) b->OnPointerClick(PointerEvent{});
}

struct Arrow {
    const char* key;
    glm::vec2 screen;
};
constexpr Arrow kArrows[] = {{"Left", {-1, 0}}, {"Right", {1, 0}}, {"Up", {0, 1}}, {"Down", {0, -1}}};

}  // namespace

void Game1Keys::Update() {
    const InputFrame& in = Input::Frame();
    FocusSystem* focus = FocusSystem::Current();
    // Like the focus ring: the pointer, or the ring itself, hides the cursor.
    if (shown_ && (in.pointerPressed || !in.touches.empty() || (focus && focus->focused()))) Show(false);

    if (Controller) {
        if (AnyKey({"Ctrl+Z", "U"})) Press(Controller->ButtonUndo);
        if (AnyKey({"1", "Keypad 1"})) Press(Controller->ButtonViewX);
        if (AnyKey({"2", "Keypad 2"})) Press(Controller->ButtonViewY);
        if (AnyKey({"3", "Keypad 3"})) Press(Controller->ButtonViewZ);
    }
    if (Matrix && AnyKey({"Ctrl+Y", "Ctrl+Shift+Z"})) Matrix->Redo();
    for (const Arrow& a : kArrows) {
        // As a drag of that many degrees would turn it.
        if (Rotation && Input::GetKeyDown(std::string("Ctrl+") + a.key))
            Rotation->Turn(a.screen * (kTurnDegrees / Rotation->rotationSpeed));
        if (Zoom && Input::GetKeyDown(std::string("Shift+") + a.key)) {
            Zoom->Pan(a.screen * kPanUnits);
        }
    }
    if (Zoom) {
        // "+" is Shift+= on many keyboards.
        if (AnyKey({"+", "=", "Shift+=", "Shift++", "Keypad +"})) Zoom->Zoom(Zoom->wheelStep);  // a key press zooms as one wheel notch
        if (AnyKey({"-", "Keypad -"})) Zoom->Zoom(-Zoom->wheelStep);
    }
    if (!Matrix) return;

    // The lattice cursor.
    glm::vec3 move{0.0f};
    bool used = false;
    for (const Arrow& a : kArrows)
        if (Input::GetKeyDown(a.key)) move = glm::vec3(a.screen, 0.0f), used = true;
    if (Input::GetKeyDown("PageUp")) move = {0, 0, 1}, used = true;
    if (Input::GetKeyDown("PageDown")) move = {0, 0, -1}, used = true;
    // Enter and Space that the focus ring took pressed its button and are gone.
    const bool tap = AnyKey({"Return", "Keypad Enter", "Space"});
    if (!used && !tap) return;
    // Moving the cursor takes the keyboard from the ring.
    if (used && focus && focus->focused()) focus->Hide();
    if (!shown_) {
        // The first key shows the cursor where the player is drawing, or in the middle.
        Game1VertexNames sel = Matrix->Calc().SelectedVertex;
        if (cursor_ == Game1VertexNames::NoName || sel != Game1VertexNames::NoName)
            cursor_ = sel != Game1VertexNames::NoName ? sel : Game1VertexNames::B5;
        Show(true);
        if (tap) return;  // first shown, then used
    } else if (used) {
        Game1VertexNames next = Neighbour(move);
        if (next != Game1VertexNames::NoName) cursor_ = next;
    }
    if (tap && !Matrix->solutionViaHint) Matrix->Vertex_Clicked(Matrix->VertexByName(cursor_));
    Show(true);
    KeepInView();
}

Game1VertexNames Game1Keys::Neighbour(glm::vec3 direction) const {
    Camera* cam = Camera::main();
    if (!cam || cursor_ == Game1VertexNames::NoName) return Game1VertexNames::NoName;
    const int x = Game1VertexNamesHelper::GetXbyName(cursor_), y = Game1VertexNamesHelper::GetYbyName(cursor_),
              z = Game1VertexNamesHelper::GetZbyName(cursor_);
    const glm::vec3 from = Matrix->VertexByName(cursor_)->transform()->WorldPosition();
    const glm::vec3 fromScreen = cam->WorldToScreenPoint(from);
    Game1VertexNames best = Game1VertexNames::NoName;
    float bestCos = 0.35f;  // within about 70 degrees of the direction
    const int steps[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const auto& s : steps) {
        int nx = x + s[0], ny = y + s[1], nz = z + s[2];
        if (nx < 0 || nx > 2 || ny < 0 || ny > 2 || nz < 0 || nz > 2) continue;
        auto name = static_cast<Game1VertexNames>(1 + (2 - nx) * 9 + (2 - nz) * 3 + ny);
        glm::vec3 to = Matrix->VertexByName(name)->transform()->WorldPosition();
        glm::vec3 d;
        if (direction.z != 0.0f) {
            // Depth: along the camera's forward axis.
            d = glm::vec3(0, 0, glm::dot(to - from, cam->transform()->Forward()));
        } else {
            glm::vec3 ts = cam->WorldToScreenPoint(to);
            d = glm::vec3(ts.x - fromScreen.x, ts.y - fromScreen.y, 0.0f);
        }
        float len = glm::length(d);
        if (len < 1e-5f) continue;
        float c = glm::dot(d / len, direction);
        if (c > bestCos) {
            bestCos = c;
            best = name;
        }
    }
    return best;
}

void Game1Keys::Show(bool on) {
    shown_ = on;
    if (!Cursor) return;
    if (on && Matrix && cursor_ != Game1VertexNames::NoName)
        Cursor->transform()->localPosition = Matrix->VertexByName(cursor_)->transform()->localPosition;
    if (Cursor->activeSelf() != on) Cursor->SetActive(on);
}

void Game1Keys::KeepInView() {
    Camera* cam = Camera::main();
    if (!cam || !Zoom || !Matrix || cursor_ == Game1VertexNames::NoName) return;
    // Zoomed in, the figure follows the cursor so that its point stays in the band.
    Rect r = cam->PixelRect();
    glm::vec3 p = cam->WorldToScreenPoint(Matrix->VertexByName(cursor_)->transform()->WorldPosition());
    const float inset = std::min(r.width, r.height) * 0.15f;
    glm::vec2 want = glm::clamp(glm::vec2(p), glm::vec2(r.x + inset, r.y + inset),
                                glm::vec2(r.x + r.width - inset, r.y + r.height - inset));
    if (want != glm::vec2(p)) Zoom->Pan(want - glm::vec2(p));
}

std::string Game1Keys::Describe() const {
    return std::string("cursor=") + Game1VertexNamesHelper::ToString(cursor_) + (shown_ ? " shown" : " hidden");
}

void Game1Keys::References(RefVisitor& visit) {
    visit("Controller", Controller);
    visit("Rotation", Rotation);
    visit("Zoom", Zoom);
    visit("Matrix", Matrix);
    visit("Cursor", Cursor);
}

}  // namespace orv::game1
