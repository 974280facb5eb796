// SPDX-License-Identifier: MIT
#include "platform/ui/Focus.h"
#include "game1/scenes/Game1SceneBuilders.h"
#include <algorithm>
#include <cmath>

#include "game1/screens/Game1LevelsController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/world/Camera.h"
#include "platform/world/Layers.h"
#include "platform/world/LineRenderer.h"
#include "platform/world/Mesh.h"
#include "shell/scenes/SceneKit.h"

namespace orv::game1::scenes {
namespace {

using namespace orv::style;

// Assembles the level selection scene: a scrolling task list, an off-screen stage that renders the
// tasks' thumbnails, and the panels for rules, adverts and practice. BuildGame1SceneLevels sets up
// the stage, then the canvas with its title bar and top buttons, then the controller and list, and
// the panels after them. The parts are joined by storing pointers in the controllers' fields, so a
// button or image has to be created before the field that refers to it is filled.
constexpr glm::vec2 kEntrySize{660.0f, 150.0f};
constexpr float kListTop = 292.0f;
constexpr float kThumb = 112.0f;
// The thumbnails' stage: far below the rest of the scene.
constexpr glm::vec3 kStage{0.0f, -500.0f, 0.0f};

// One entry: the number on a teal badge, the three projections, the mark.
Button* MakeTaskTemplate(GameObject* content) {
    Button* b = orv::scenes::AddEntryTemplate(content, kEntrySize);
    GameObject* o = b->gameObject();
    // The lip takes up the bottom of the button, so the middle of the visible face lies half a lip
    // above the middle of the whole entry. Everything placed on the entry uses this offset.
    const float mid = metrics::kLip * 0.5f;

    GameObject* badge = GameObject::CreateUI("Badge", o);
    Place(badge, {0.0f, 0.5f}, {20.0f, mid}, {96.0f, 96.0f});
    auto* face = badge->AddComponent<Image>();
    face->sprite = RoundedSprite({96.0f, 96.0f}, 24.0f, colors::Teal, colors::TealLip, 6.0f);
    // Decoration must not catch the pointer, or a press on the badge would not reach the button
    // beneath it.
    face->raycastTarget = false;
    // The number is the entry's "Text" label.
    Text* nr = MakeLabel(o, "Text", "", 40, colors::White, Text::Align::MiddleCenter, true);
    nr->wrap = false;
    // The extra 3 is half of the badge's own 6 unit lip, which centres the number on the badge's
    // face. Horizontally both centres are at 68: 20 + 48 for the badge, 24 + 44 for the number.
    Place(nr->gameObject(), {0.0f, 0.5f}, {24.0f, mid + 3.0f}, {88.0f, 80.0f});
    ShareTextSize("EntryNr", {nr});  // one size with every other entry's number (the clones)

    const char* names[3] = {"ImageX", "ImageY", "ImageZ"};
    for (int i = 0; i < 3; ++i) {
        // The plates start at 136, 262 and 388, so the last one ends at 500 and leaves the right
        // end of the 660 wide entry to the status mark.
        float x = 136.0f + i * (kThumb + 14.0f);
        GameObject* plate = GameObject::CreateUI(std::string("Plate") + "XYZ"[i], o);
        Place(plate, {0.0f, 0.5f}, {x, mid}, {kThumb, kThumb});
        auto* pimg = plate->AddComponent<Image>();
        pimg->sprite = RoundedSprite({kThumb, kThumb}, 16.0f, Color::RGB(0xf1f4f9), Color::RGB(0xf1f4f9), 0.0f);
        pimg->raycastTarget = false;
        // The picture starts without a sprite and is inset by 4 on each side, so the plate shows
        // as a border around it.
        Image* img = AddPicture(o, names[i], nullptr, {0.0f, 0.5f}, {x + 4.0f, mid}, {kThumb - 8.0f, kThumb - 8.0f});
        img->preserveAspect = true;
    }
    const float face_h = kEntrySize.y - metrics::kLip;
    AddPicture(o, "ImageStatus", Game1Picture("level_closed"), {1.0f, 0.5f}, {-30.0f, mid}, {face_h * 0.5f, face_h * 0.5f});
    return b;
}

void BuildTaskList(GameObject* canvas, Game1LevelsController* ctrl) {
    orv::scenes::AddLevelList(canvas, kListTop, kEntrySize, ctrl, MakeTaskTemplate);
}

// A thumbnail's side in pixels: as shown on this window, at most 128 (69 tasks' worth
// are kept for the run, 4 MB at 128).
int ThumbnailPixels() {
    // Without an engine or renderer there is no window to measure, so the upper limit is used.
    // Otherwise the 104 unit picture is scaled and rounded up: a scale of 1 gives 104, 1.5 gives
    // 156 and is cut to 128, and 0.25 gives 26 and is raised to 32.
    Engine* e = Engine::Current();
    Renderer* r = e ? e->renderer() : nullptr;
    if (!r) return 128;
    float shown = (kThumb - 8.0f) * ScreenMapping::For(r->OutputWidth(), r->OutputHeight()).scale;
    return std::clamp(static_cast<int>(std::ceil(shown)), 32, 128);
}

// The thumbnail renderer: a line over a faint 3 x 3 grid, seen by a camera that draws
// into its own texture only when asked. The grid has a layer of its own, so that the
// renderer can draw it once and the line alone for each projection.
void BuildRenderTask() {
    int layer = Layers::NameToLayer("Thumbnail");
    // A negative number means the layer is not available. The stage then falls back to the default
    // layer, and the grid to the line's layer, in which case the two can no longer be drawn
    // separately by mask.
    if (layer < 0) layer = Layers::Default;
    int gridLayer = Layers::Define("ThumbnailGrid");
    if (gridLayer < 0) gridLayer = layer;
    GameObject* root = GameObject::Create("GOLevelRenderTask");
    root->SetLayer(layer);
    root->transform()->localPosition = kStage;
    auto* rt = root->AddComponent<Game1LevelRenderTask>();

    MaterialPtr dot = Material::Create(Color::RGB(0xb4bccb), "ThumbnailDot", false);
    for (int i = 0; i < 9; ++i) {
        GameObject* d = GameObject::Create("Dot" + std::to_string(i + 1), root);
        d->SetLayer(gridLayer);
        d->AddComponent<MeshRenderer>(Mesh::Sphere(), dot);
        // Fills the grid row by row from the top left: i = 0 gives (-1, 1), i = 5 gives (1, 0) and
        // i = 8 gives (1, -1). The row needs the integer division. The depth of 0.5 puts the dots
        // farther from the camera, which stands at -5, than the stage's origin.
        d->transform()->localPosition = {float(i % 3) - 1.0f, 1.0f - float(i / 3), 0.5f};
        d->transform()->localScale = glm::vec3(0.2f);
    }
    GameObject* lineObj = GameObject::Create("LineRender", root);
    lineObj->SetLayer(layer);
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->width = 0.22f;
    line->color = colors::Ink;
    rt->LineRender = line;

    GameObject* camObj = GameObject::Create("CameraRender", root);
    camObj->SetLayer(layer);
    camObj->transform()->localPosition = {0.0f, 0.0f, -5.0f};
    auto* cam = camObj->AddComponent<Camera>();
    cam->orthographic = true;
    // Half the height of the view. The grid reaches 1 from the centre and half the line's width
    // adds 0.11, so a line along the edge keeps a margin of 0.21.
    cam->orthographicSize = 1.32f;
    cam->cullingMask = Layers::Bit(layer) | Layers::Bit(gridLayer);
    // The same colour as the plates in the list entries, so a thumbnail's background merges with
    // the plate behind it.
    cam->backgroundColor = Color::RGB(0xf1f4f9);
    // Width and height are equal to match the square pictures. The size is taken from the window
    // as it is when the scene is built.
    cam->targetTexture = RenderTexture::Create(ThumbnailPixels(), ThumbnailPixels());
    rt->cameraRender = cam;
}

void BuildRulesPanel(GameObject* canvas) {
    orv::scenes::RulesPanel r = orv::scenes::AddRulesPanel(canvas, 1040.0f, Game1Picture("rules"), {150.0f, 150.0f}, "TextMessage", 180.0f);
    auto* c = r.controller->AddComponent<Game1LevelsControllerHowToPlay>();
    c->PanelBackground = r.panel.background;
    c->ButtonClose = r.panel.close;
    c->TextTitle = r.title;
    c->TextMessage = r.body;
    c->ButtonWatchOnYoutube =
        MakePanelAction(r.panel.card, "ButtonWatchOnYoutube", "sprites/game1/icon_video.svg", ButtonKind::Danger);
}

void BuildOpenByAdPanel(GameObject* canvas) {
    orv::scenes::MessagePanel m =
        orv::scenes::AddMessagePanel(canvas, "GOControllerOpenLevelByAd", 800.0f, "ImageLocked", Game1Picture("level_closed"),
                                     &colors::Teal, "ButtonOpenByAd", "sprites/game1/icon_advert.svg", ButtonKind::Game1);
    orv::scenes::AddOpenByAdvertController<Game1LevelsControllerOpenByAd>(m);
}

}  // namespace

void BuildGame1SceneLevels() {
    orv::scenes::AddSoundObjects();
    BuildRenderTask();
    GameObject* canvas = MakeScreen();
    TitleBar bar = MakeTitleBar(canvas, "", true);

    Button* howTo = orv::scenes::AddHowToPlayButton(canvas, 322.0f, -169.0f);
    // Here the position comes before the width, the reverse of the call above. Two buttons 322
    // wide at -169 and 169 leave a gap of 16 between them.
    Button* practice = AddPracticeButton(canvas, 169.0f, 322.0f);
    ShareCaptionSize("TopButtons", {howTo, practice});

    GameObject* ctrlObj = MakeLayer(canvas, "GOControllerLevels");
    auto* ctrl = ctrlObj->AddComponent<Game1LevelsController>();
    ctrl->ButtonClose = bar.close;
    ctrl->ButtonHowToPlay = howTo;
    ctrl->SpriteLevelDone = Game1Picture("level_done");
    ctrl->SpriteLevelOpen = Game1Picture("level_open");
    ctrl->SpriteLevelClosed = Game1Picture("level_closed");
    ctrl->ColorSpriteLevelDone = colors::Success;
    ctrl->ColorSpriteLevelOpen = colors::Teal;
    ctrl->ColorSpriteLevelClosed = Color::RGB(0xa3abbb);
    BuildTaskList(canvas, ctrl);

    BuildRulesPanel(canvas);
    BuildOpenByAdPanel(canvas);
    // The panel keeps a pointer to the button that opens it, so the button has to exist by now.
    BuildPracticePanel(canvas, practice);

    orv::scenes::AddAdverts(true, true);
    orv::scenes::AddBackKey(bar.close);
}

}  // namespace orv::game1::scenes
