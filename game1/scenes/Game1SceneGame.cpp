// SPDX-License-Identifier: MIT
#include <cmath>

#include "game1/model/Game1AnalysisLattice.h"
#include "game1/screens/Game1TaskVertex.h"
#include "game1/scenes/Game1SceneBuilders.h"
#include "game1/screens/Game1Controller.h"
#include "game1/screens/Game1CubeVertexMatrix.h"
#include "game1/screens/Game1FigureParts.h"
#include "game1/screens/Game1Keys.h"
#include "game1/screens/Game1LatticeInput.h"
#include "game1/screens/Game1TaskController.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Camera.h"
#include "platform/world/Layers.h"
#include "platform/world/LineRenderer.h"
#include "platform/world/Mesh.h"
#include "platform/world/Physics.h"
#include "shell/ResMngr.h"
#include "shell/scenes/SceneKit.h"

namespace orv::game1::scenes {
namespace {

using namespace orv::style;

// Canvas units from the top of the screen.
constexpr float kViewsTop = 162.0f;
constexpr glm::vec2 kViewCard{216.0f, 262.0f};
constexpr float kViewGap = 18.0f;
constexpr float kViewInset = 12.0f;             // around the view's window
constexpr float kToolsTop = 1116.0f;
// The figure's band: all the room between the view cards and the tools.
constexpr float kCubeTop = kViewsTop + kViewCard.y;
constexpr float kCubeBottom = kToolsTop;
constexpr glm::vec2 kTool{200.0f, 124.0f};

// Lattice spacing of the visible cube, in world units; the points are 0.12 across at rest.
constexpr float kSpacing = 0.5f;
// The guide lines between neighbours: at zoom 1 on a 360 x 640 phone about 3 pixels wide.
constexpr float kGuideWidth = 0.016f;
// The zoom range of the cube, and the camera's vertical field of view.
constexpr float kMinZoom = 1.0f;
constexpr float kMaxZoom = 2.5f;
constexpr float kFieldOfView = 30.0f;
// The lattice's bounding sphere at zoom 1, its corner points at rest (a corner pulsing for
// a moment may touch the band's edge when the cube stands on a corner).
const float kFigureRadius = kSpacing * std::sqrt(3.0f) + Game1CubeVertexMatrix::kRestScale * 0.5f;
// At zoom 1 that sphere just fits the band's height whichever way the cube is turned, so
// the figure fills its band; zoomed in, the player moves it to see the rest.
const float kCameraDistance = kFigureRadius / std::sin(glm::radians(kFieldOfView * 0.5f));
// Where the views' grids lie: far above everything else, each in its own place.
constexpr glm::vec3 kViewsOrigin{0.0f, 500.0f, 0.0f};

int LayerOf(const char* name) {
    int l = Layers::NameToLayer(name);
    return l < 0 ? Layers::Default : l;
}

Color Rgb(uint32_t hex) { return Color::RGB(hex); }

Game1Resources* BuildResources() {
    GameObject* o = GameObject::Create("GOGame1Resources");
    auto* r = o->AddComponent<Game1Resources>();
    r->MaterialTaskLine = Material::Create(colors::Ink, "MaterialTaskLine");
    r->MaterialSelected = Material::Create(Rgb(0xffc531), "MaterialSelected");
    r->MaterialNotUsed = Material::Create(Rgb(0xb4bccb), "MaterialNotUsed");
    r->MaterialBusyPoint = Material::Create(Rgb(0xe2473c), "MaterialBusyPoint");
    r->MaterialCrossOverSegment = Material::Create(Rgb(0x9b2d8f), "MaterialCrossOverSegment");
    r->MaterialUsedDefault = Material::Create(Rgb(0x5b6781), "MaterialUsedDefault");
    r->MaterialUsed0 = Material::Create(colors::Teal, "MaterialUsed0");
    r->MaterialUsed1 = Material::Create(Rgb(0x3c7be0), "MaterialUsed1");
    r->MaterialUsed2 = Material::Create(Rgb(0xf08a24), "MaterialUsed2");
    r->MaterialUsed3 = Material::Create(Rgb(0xd94a8c), "MaterialUsed3");
    return r;
}

// A mesh without a collider (decoration and the views' parts take no rays).
GameObject* Shape(const std::string& name, GameObject* parent, MeshPtr mesh, MaterialPtr m, int layer) {
    GameObject* o = GameObject::Create(name, parent);
    o->AddComponent<MeshRenderer>(std::move(mesh), std::move(m));
    o->SetLayer(layer);
    return o;
}

GameObject* Rod(const std::string& name, GameObject* parent, glm::vec3 a, glm::vec3 b, float thickness, MaterialPtr m,
                int layer) {
    GameObject* o = Shape(name, parent, Mesh::Cylinder(), std::move(m), layer);
    o->transform()->localPosition = (a + b) * 0.5f;
    o->transform()->localRotation = Quaternion::FromToRotation({0.0f, 1.0f, 0.0f}, b - a);
    o->transform()->localScale = {thickness, glm::length(b - a) * 0.5f, thickness};
    return o;
}

// The camera's place: from a little above and to the right. The angle keeps every point's
// centre clear of the tap collider of any point in front of it (at -26 degrees C7 and C8
// lay behind A5 and A6); the view turns are quarter turns of the lattice, so this holds in each view.
const glm::quat kCameraRotation = Quaternion::Euler({20.0f, -39.0f, 0.0f});
// How far a view turn leaves its face turned away from the camera: square enough to hold
// the cube against its card, while every point behind still lies clear of the tap area of
// the points in front (below about 20 degrees they start to hide).
constexpr float kViewTiltDegrees = 22.0f;

// Turns the face that a view target brings to the front (the one looking along -Z) most of
// the way towards the camera.
glm::quat ViewFacing() {
    glm::vec3 toCamera = -(kCameraRotation * glm::vec3(0.0f, 0.0f, 1.0f));
    glm::quat full = Quaternion::FromToRotation({0.0f, 0.0f, -1.0f}, toCamera);
    float angle = Quaternion::Angle(glm::quat(1, 0, 0, 0), full);
    float share = angle > kViewTiltDegrees ? 1.0f - kViewTiltDegrees / angle : 0.0f;
    return Quaternion::Slerp(glm::quat(1, 0, 0, 0), full, share);
}

// Strokes of the view letters in a unit square (x right, y up, -1..1).
std::vector<std::vector<glm::vec2>> LetterStrokes(char letter) {
    switch (letter) {
        case 'X': return {{{-1, -1}, {1, 1}}, {{-1, 1}, {1, -1}}};
        case 'Y': return {{{-1, 1}, {0, 0}, {1, 1}}, {{0, 0}, {0, -1}}};
        default: return {{{-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};
    }
}

// The layer drawn over the figure: the view letters and the keyboard's cursor, never covered.
int MarksLayer() {
    int l = Layers::NameToLayer("FigureMarks");
    if (l < 0) l = Layers::Define("FigureMarks");
    return l < 0 ? Layers::Default : l;
}

// A stroke of a mark: a white halo, then the ink a hair nearer the camera.
void AddStroke(GameObject* mark, const std::string& name, const std::vector<glm::vec3>& pts, float width, Color ink,
               int layer) {
    for (int pass = 0; pass < 2; ++pass) {
        GameObject* o = GameObject::Create(name + (pass == 0 ? "Halo" : ""), mark);
        o->SetLayer(layer);
        // The mark faces the camera, so its local +z points away from it.
        o->transform()->localPosition = {0.0f, 0.0f, pass == 0 ? 0.01f : 0.0f};
        auto* line = o->AddComponent<LineRenderer>();
        line->width = pass == 0 ? width * 2.6f : width;
        line->color = pass == 0 ? colors::White : ink;
        line->SetPositions(pts);
    }
}

// Each view's letter, in the cards' ink with a white halo, just below the face that its
// view turn shows, turned towards the camera and drawn over the figure.
void AddViewMarks(GameObject* cube, int layer) {
    const char letters[3] = {'X', 'Y', 'Z'};
    const glm::vec3 targets[3] = {Game1Controller::kViewX, Game1Controller::kViewY, Game1Controller::kViewZ};
    constexpr float kHalf = 0.07f;
    for (int v = 0; v < 3; ++v) {
        glm::quat back = glm::inverse(Quaternion::Euler(targets[v]));
        glm::vec3 normal = back * glm::vec3(0.0f, 0.0f, -1.0f);
        glm::vec3 up = back * glm::vec3(0.0f, 1.0f, 0.0f);
        GameObject* mark = GameObject::Create(std::string("ViewMark") + letters[v], cube);
        mark->SetLayer(layer);
        mark->transform()->localPosition = normal * kSpacing - up * (kSpacing + 0.18f);
        auto* facing = mark->AddComponent<Game1FacingMark>();
        facing->facing = kCameraRotation;
        facing->keepInView = true;
        facing->anchor = mark->transform()->localPosition;
        int k = 0;
        for (const auto& stroke : LetterStrokes(letters[v])) {
            std::vector<glm::vec3> pts;
            for (glm::vec2 p : stroke) pts.push_back(glm::vec3(p.x, p.y, 0.0f) * kHalf);
            AddStroke(mark, "Stroke" + std::to_string(k++), pts, 0.022f, colors::Ink, layer);
        }
    }
}

// The keyboard's cursor: a ring around its point, hidden until a key uses it.
GameObject* AddCursor(GameObject* cube, int layer) {
    GameObject* cursor = GameObject::Create("LatticeCursor", cube);
    cursor->SetLayer(layer);
    cursor->AddComponent<Game1FacingMark>()->facing = kCameraRotation;
    std::vector<glm::vec3> ring;
    constexpr int kSides = 32;
    // Clear of the ball at the top of its pulse.
    const float radius = Game1CubeVertexMatrix::kPulseScale * 0.5f + 0.03f;
    for (int i = 0; i <= kSides; ++i) {
        float a = 6.2831853f * i / kSides;
        ring.push_back({std::cos(a) * radius, std::sin(a) * radius, 0.0f});
    }
    AddStroke(cursor, "Ring", ring, 0.022f, colors::Ink, layer);
    cursor->SetActive(false);
    return cursor;
}

// The player's cube: 27 points on the "Figure" layer under GOCube, which turns, zooms and
// takes drags; faint guide lines between neighbours keep the lattice readable.
GameObject* BuildCube() {
    const int layer = LayerOf("Figure");
    GameObject* cube = GameObject::Create("GOCube");
    cube->SetLayer(layer);

    MaterialPtr guide = Material::Create(Rgb(0xc3cbd9), "Guide", false);
    GameObject* guides = GameObject::Create("Guides", cube);
    guides->SetLayer(layer);
    auto pos = [](int x, int y, int z) {
        return Game1AnalysisLattice::LocalPosition(static_cast<Game1VertexNames>(1 + (2 - x) * 9 + (2 - z) * 3 + y), kSpacing);
    };
    int n = 0;
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            for (int z = 0; z < 3; ++z) {
                if (x < 2) Rod("Guide" + std::to_string(n++), guides, pos(x, y, z), pos(x + 1, y, z), kGuideWidth, guide, layer);
                if (y < 2) Rod("Guide" + std::to_string(n++), guides, pos(x, y, z), pos(x, y + 1, z), kGuideWidth, guide, layer);
                if (z < 2) Rod("Guide" + std::to_string(n++), guides, pos(x, y, z), pos(x, y, z + 1), kGuideWidth, guide, layer);
            }

    for (int raw = 1; raw <= 27; ++raw) {
        auto name = static_cast<Game1VertexNames>(raw);
        // Taps are judged on the resting lattice (Game1CubeVertexMatrix::PointAt): no collider.
        GameObject* p = Shape(Game1VertexNamesHelper::ToString(name), cube, Mesh::Sphere(), Material::Default(), layer);
        p->transform()->localPosition = Game1AnalysisLattice::LocalPosition(name, kSpacing);
        p->transform()->localScale = glm::vec3(Game1CubeVertexMatrix::kRestScale);
        p->AddComponent<Game1CubeVertex>()->VertexName = name;
    }
    AddViewMarks(cube, MarksLayer());
    AddCursor(cube, MarksLayer());
    cube->AddComponent<Game1CubeVertexMatrix>();
    auto* rotation = cube->AddComponent<Game1CubeRotation>();
    rotation->rotationSpeed = 0.6f;
    auto* zoom = cube->AddComponent<Game1ZoomByTouch>();
    zoom->minScale = kMinZoom;
    zoom->maxScale = kMaxZoom;
    auto* input = cube->AddComponent<Game1LatticeInput>();
    input->Matrix = cube->GetComponent<Game1CubeVertexMatrix>();
    input->Rotation = rotation;
    input->Zoom = zoom;
    return cube;
}

void BuildMainCamera() {
    // The screen behind everything: the canvas of this screen has no background picture,
    // so the cube's camera shows through it.
    GameObject* back = GameObject::Create("Background Camera");
    auto* bc = back->AddComponent<Camera>();
    bc->cullingMask = 0;
    bc->depth = -10.0f;
    bc->backgroundColor = colors::Paper;

    GameObject* o = GameObject::Create("Main Camera");
    auto* cam = o->AddComponent<Camera>();
    cam->isMainCamera = true;
    cam->fieldOfView = kFieldOfView;
    cam->cullingMask = Layers::Bit(LayerOf("Figure"));
    cam->clearFlags = CameraClearFlags::Depth;
    // The band between the views and the tools: it takes what a taller screen adds.
    cam->canvasViewport = Camera::CanvasViewport{0.0f, kCubeTop, 720.0f, kCubeBottom - kCubeTop, 0.0f, 1.0f, true};
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 100.0f;
    // Rods cross guide lines and end inside points: only a per-pixel test keeps what is in front on top.
    cam->depthTest = true;
    o->transform()->localRotation = kCameraRotation;
    o->transform()->localPosition = -(kCameraRotation * glm::vec3(0.0f, 0.0f, 1.0f)) * kCameraDistance;

    // The marks over the figure, seen from the same place.
    GameObject* m = GameObject::Create("Marks Camera", o);
    auto* mc = m->AddComponent<Camera>();
    mc->fieldOfView = kFieldOfView;
    mc->cullingMask = Layers::Bit(MarksLayer());
    mc->clearFlags = CameraClearFlags::Nothing;
    mc->rect = cam->rect;
    mc->canvasViewport = cam->canvasViewport;
    mc->nearClipPlane = cam->nearClipPlane;
    mc->farClipPlane = cam->farClipPlane;
    mc->depth = cam->depth + 0.5f;
}

// One view: its nine grid points (hidden until a task segment ends there), faint dots
// for the whole grid, and the orthographic camera that shows it through the card.
GameObject* BuildView(int v, const std::string& name, const Camera::CanvasViewport& viewport, MaterialPtr taskLine) {
    const int layer = LayerOf("TaskLayer");
    GameObject* view = GameObject::Create(name);
    view->SetLayer(layer);
    view->transform()->localPosition = kViewsOrigin + glm::vec3(10.0f * v, 0.0f, 0.0f);
    MaterialPtr dot = Material::Create(Rgb(0xc9d1df), "GridDot", false);
    GameObject* grid = GameObject::Create("Grid", view);
    grid->SetLayer(layer);
    for (int i = 0; i < 9; ++i) {
        glm::vec3 p{float(i % 3) - 1.0f, 1.0f - float(i / 3), 0.0f};
        GameObject* d = Shape("GridDot" + std::to_string(i + 1), grid, Mesh::Sphere(), dot, layer);
        d->transform()->localPosition = p + glm::vec3(0.0f, 0.0f, 0.3f);
        d->transform()->localScale = glm::vec3(0.12f);
        GameObject* gp = Shape("P" + std::to_string(i + 1), view, Mesh::Sphere(), taskLine, layer);
        gp->transform()->localPosition = p;
        gp->transform()->localScale = glm::vec3(0.24f);
        gp->AddComponent<Game1TaskVertex>()->VertexName = static_cast<Game1TaskVertexNames>(i + 1);
    }
    GameObject* points = GameObject::Create("ViewObjectPoints", view);
    points->SetLayer(layer);

    GameObject* co = GameObject::Create("Camera" + name, view);
    co->transform()->localPosition = {0.0f, 0.0f, -5.0f};
    auto* cam = co->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1.42f;
    cam->cullingMask = Layers::Bit(layer);
    cam->depth = 1.0f + v;
    cam->backgroundColor = colors::White;
    cam->canvasViewport = viewport;
    // Drawn smooth once per change of the task's lines, not again while the figure turns.
    cam->keepPicture = true;
    return view;
}

// The three view cards under the title bar. Each card is its view button: a white frame
// around the camera's window, the axis letter and the OK mark below it.
void BuildViews(GameObject* canvas, Game1Controller* c, Game1TaskController* tc, MaterialPtr taskLine) {
    const char* buttons[3] = {"ButtonViewX", "ButtonViewY", "ButtonViewZ"};
    const char* views[3] = {"ViewObjectX0", "ViewObjectY0", "ViewObjectZ0"};
    const char* letters[3] = {"X", "Y", "Z"};
    const float hole = kViewCard.x - 2.0f * kViewInset;
    auto letterSize = std::make_shared<TextSizeGroup>("ViewLetters");
    for (int v = 0; v < 3; ++v) {
        float x = (v - 1) * (kViewCard.x + kViewGap);
        GameObject* o = GameObject::CreateUI(buttons[v], canvas);
        Place(o, {0.5f, 1.0f}, {x, -kViewsTop}, kViewCard);
        auto* img = o->AddComponent<Image>();
        img->sprite = FrameSprite(kViewCard, {kViewInset, kViewInset, hole, hole}, 26.0f, 14.0f, colors::Card,
                                  colors::CardLip, metrics::kLip);
        auto* b = o->AddComponent<Button>();
        b->targetGraphic = img;

        float stripTop = kViewInset + hole;
        float strip = kViewCard.y - metrics::kLip - stripTop;
        Text* letter = MakeLabel(o, "Text", letters[v], 36, colors::Ink, Text::Align::MiddleCenter, true);
        letter->wrap = false;
        letter->sizeGroup = letterSize;
        Place(letter->gameObject(), {0.5f, 1.0f}, {0.0f, -stripTop}, {80.0f, strip});
        AddPicture(o, "ImageOK", Game1Picture("icon_ok"), {1.0f, 1.0f}, {-14.0f, -(stripTop + (strip - 40.0f) * 0.5f)},
                   {40.0f, 40.0f});

        float left = 360.0f + x - kViewCard.x * 0.5f + kViewInset;
        GameObject* view = BuildView(v, views[v], Camera::CanvasViewport{left, kViewsTop + kViewInset, hole, hole}, taskLine);
        (v == 0 ? tc->ViewObjectX0 : v == 1 ? tc->ViewObjectY0 : tc->ViewObjectZ0) = view;
        (v == 0 ? c->ButtonViewX : v == 1 ? c->ButtonViewY : c->ButtonViewZ) = b;
    }
}

Button* Tool(GameObject* canvas, const std::string& name, const std::string& icon, float x, ButtonKind kind) {
    Button* b = MakeIconFaceButton(canvas, name, icon, kTool, kind);
    Place(b->gameObject(), {0.5f, 1.0f}, {x, -kToolsTop}, kTool);
    FollowDown(b->gameObject(), 1.0f);
    return b;
}

void BuildRestartPanel(GameObject* canvas) {
    GameObject* ctrlObj = GameObject::CreateUI("GOControllerRestartGame", canvas);
    // Even room around the icon, the question and the button: the card is as high as they need.
    Panel p = MakePanel(ctrlObj, {630.0f, 600.0f});
    Image* icon = AddPicture(p.card, "ImageRestart", Game1Picture("icon_erase"), {0.5f, 1.0f}, {0.0f, -44.0f}, {110.0f, 110.0f});
    icon->color = colors::Danger;
    Text* message = MakeLabel(p.card, "TextMessage", "", 34, colors::Ink, Text::Align::MiddleCenter);
    message->gameObject()->rect()->Stretch(46.0f, 46.0f, 44.0f + 110.0f + 24.0f, 44.0f + 104.0f + 24.0f);
    auto* c = ctrlObj->AddComponent<Game1ControllerRestartGame>();
    c->PanelBackground = p.background;
    c->ButtonClose = p.close;
    c->TextMessage = message;
    c->ButtonRestartGame = MakePanelAction(p.card, "ButtonRestartGame", "sprites/game1/icon_erase.svg", ButtonKind::Danger);
}

void BuildSolutionPanel(GameObject* canvas) {
    GameObject* ctrlObj = GameObject::CreateUI("GOControllerShowSolution", canvas);
    Panel p = MakePanel(ctrlObj, {630.0f, 600.0f});
    Image* icon = AddPicture(p.card, "ImageSolution", Game1Picture("icon_solution"), {0.5f, 1.0f}, {0.0f, -44.0f},
                             {110.0f, 110.0f});
    icon->color = colors::Amber;
    Text* message = MakeLabel(p.card, "TextMessage", "", 34, colors::Ink, Text::Align::MiddleCenter);
    message->gameObject()->rect()->Stretch(46.0f, 46.0f, 170.0f, 170.0f);
    auto* c = ctrlObj->AddComponent<Game1ControllerShowSolution>();
    c->PanelBackground = p.background;
    c->ButtonClose = p.close;
    c->TextMessage = message;
    c->ButtonShowByAd = MakePanelAction(p.card, "ButtonShowByAd", "sprites/game1/icon_advert.svg", ButtonKind::Game1);
}

}  // namespace

void BuildGame1SceneGame() {
    orv::scenes::AddSoundObjects();
    Game1Resources* res = BuildResources();
    BuildMainCamera();
    GameObject* cube = BuildCube();
    if (auto* zoom = cube->GetComponent<Game1ZoomByTouch>())
        for (const char* name : {"Main Camera", "Main Camera/Marks Camera"})
            if (GameObject* o = GameObject::Find(name)) zoom->Cameras.push_back(o->GetComponent<Camera>());

    GameObject* canvas = MakeScreen();
    // The cameras draw the screen's background; the canvas only adds its parts.
    if (GameObject* bg = canvas->FindChild("Background")) bg->SetActive(false);
    TitleBar bar = MakeTitleBar(canvas, ResMngr::Game1Name(), false);
    // A white back button, so that the solved mark's green and grey show well.
    Button* close = MakeIconButton(bar.panel, "ButtonClose", "sprites/game1/close_open.svg", ButtonKind::Secondary);
    Place(close->gameObject(), {0.0f, 0.5f}, {24.0f, 0.0f}, {metrics::kMinTouch, metrics::kMinTouch});
    if (GameObject* img = close->gameObject()->FindChild("Image"))
        img->GetComponent<Image>()->color = Color{40 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f};

    GameObject* tcObj = GameObject::Create("GOTaskController");
    auto* tc = tcObj->AddComponent<Game1TaskController>();

    GameObject* ctrlObj = MakeLayer(canvas, "GOControllerGame");
    auto* c = ctrlObj->AddComponent<Game1Controller>();
    c->GOCube = cube;
    c->ViewFacing = ViewFacing();
    c->ButtonClose = close;
    c->SpriteButtonClose = Game1Picture("close_open");
    c->SpriteButtonCloseSolution = Game1Picture("close_solved");
    BuildViews(canvas, c, tc, res->MaterialTaskLine);

    const float step = kTool.x + 24.0f;
    c->ButtonUndo = Tool(canvas, "ButtonUndo", "sprites/game1/icon_undo.svg", -step, ButtonKind::Game1);
    c->ButtonErase = Tool(canvas, "ButtonErase", "sprites/game1/icon_erase.svg", 0.0f, ButtonKind::Game1);
    c->ButtonSolution = Tool(canvas, "ButtonSolution", "sprites/game1/icon_solution.svg", step, ButtonKind::Game1);
    ButtonStyle debug;
    debug.size = {120.0f, metrics::kMinTouch};
    debug.kind = ButtonKind::Soft;
    debug.fontSize = 28;
    c->ButtonDebug = MakeButton(bar.panel, "ButtonDebug", "Points", debug);
    Place(c->ButtonDebug->gameObject(), {1.0f, 0.5f}, {-24.0f, 0.0f}, debug.size);
    AddPracticeCode(bar.panel);

    // The note of a solve, at the top of the figure's band; taps go through it.
    {
        const glm::vec2 size{420.0f, 64.0f};
        GameObject* note = GameObject::CreateUI("PanelSolved", canvas);
        Place(note, {0.5f, 1.0f}, {0.0f, -(kCubeTop + 10.0f)}, size);
        auto* img = note->AddComponent<Image>();
        const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"420\" height=\"64\"><rect width=\"420\" "
                                "height=\"64\" rx=\"32\" fill=\"#0f8e25\"/></svg>";
        img->sprite = orv::Sprite::FromSvg("g1-solved-note", svg);
        img->raycastTarget = false;
        Text* t = MakeLabel(note, "TextSolved", "", 32, colors::White, Text::Align::MiddleCenter, true);
        t->wrap = false;
        t->gameObject()->rect()->Stretch(16.0f, 16.0f, 4.0f, 4.0f);
        c->PanelSolved = note;
        c->TextSolved = t;
    }

    // Panels last, so they draw over everything.
    BuildRestartPanel(canvas);
    BuildSolutionPanel(canvas);

    auto* keys = ctrlObj->AddComponent<Game1Keys>();
    keys->Controller = c;
    keys->Rotation = cube->GetComponent<Game1CubeRotation>();
    keys->Zoom = cube->GetComponent<Game1ZoomByTouch>();
    keys->Matrix = cube->GetComponent<Game1CubeVertexMatrix>();
    keys->Cursor = cube->FindChild("LatticeCursor");

    orv::scenes::AddAdverts(false, true);
    orv::scenes::AddBackKey(close);
}

}  // namespace orv::game1::scenes
