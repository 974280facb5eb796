// SPDX-License-Identifier: MIT
#include "game1/screens/Game1LevelsController.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "game1/model/Game1Context.h"
#include "platform/core/Engine.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "shell/GameContext.h"
#include "shell/ResMngr.h"
#include "shell/audio/GlobalManager.h"
#include "shell/ui/Lookups.h"

namespace orv::game1 {

using namespace ui;

namespace {

// Fills the level list of game 1, takes a tap on an entry to the play scene or to the panel that
// opens a closed task, and draws the projection thumbnails. BuildList makes the buttons and queues
// the tasks whose pictures are not remembered yet; RestoreScroll then lays the entries out, which
// the distance checks of the drawing passes rely on. The queue is worked off first for what is in
// view, then over later frames. Buttons, dictionary and panel hold addresses of entries in the
// context's task list, so those entries must stay in place while they are in use.
void Connect(Button* b, std::function<void()> fn) {
    if (b) b->onClick.AddListener(std::move(fn));
}

// Gives null for a missing object, child or image alike, so SetThumbnails simply passes over that
// picture.
Image* PictureIn(GameObject* o, const char* name) {
    GameObject* c = o ? o->FindDescendant(name) : nullptr;
    return c ? c->GetComponent<Image>() : nullptr;
}

}  // namespace

// ---- the list ----

void Game1LevelsController::Start() {
    Connect(ButtonClose, [this] { ButtonClose_onClick(); });
    Connect(ButtonHowToPlay, [this] { ButtonHowToPlay_onClick(); });
    // Building comes before the scroll, since the layout needs the entries, and the scroll before
    // the drawing, since it decides which entries are in view.
    BuildList();
    LocalizeUI();
    RestoreScroll();
    // The entries of the first frame get their thumbnails now, the others over the next
    // frames: drawing all of them at once made the first frame slow.
    DrawThumbnailsInView();
    if (!thumbnailsLeft_.empty()) StartRoutine(DrawThumbnailsLeft());
}

// While the menu rests: the thumbnails of the entries that the list opens with.
void Game1LevelsController::LookAhead() {
    BuildList();
    LocalizeUI();
    RestoreScroll();
    // A later BuildList finds the sprites drawn here through Drawn and sets them without queueing
    // the entry.
    DrawThumbnailsInView();
}

void Game1LevelsController::BuildList() {
    TaskVMList = &GameContext::Instance().Game1Context().TaskVMList;
    // Both hold pointers to the buttons and objects of an earlier build, so they are emptied
    // before the new entries are made.
    ModelToButtonsDict.clear();
    thumbnailsLeft_.clear();
    ui::SizeEntryList(PanelLevelsContent, ButtonLevelTemplate, TaskVMList->size());
    BuildTaskButtonAndAddToParent();
}

// Back from a task: the list opens where it was left. The entries are laid out either way,
// so that what the first frame shows is known.
void Game1LevelsController::RestoreScroll() {
    if (!PanelLevelsContent) return;
    ForceRebuildLayout();
    const float y = GameContext::Instance().Game1Context().TaskListScroll;
    if (y != 0.0f) {
        RectTransform* content = PanelLevelsContent->rect();
        // The same difference goes to both positions, so the world corners that DistanceFromView
        // reads in this frame already match the scroll. With 300 kept and the content at 0, both
        // rise by 300.
        const float d = y - content->anchoredPosition.y;
        content->anchoredPosition.y += d;
        content->localPosition.y += d;
        if (auto* scroll = PanelLevelsContent->parent()->GetComponent<ScrollRect>()) scroll->Clamp();
    }
}

// Needs render_. BuildTaskButtonAndAddToParent checks it before it calls this or queues an entry,
// and OnCloned clears it together with the queue.
void Game1LevelsController::SetThumbnails(GameObject* o, const Game1Task& task) {
    if (Image* x = PictureIn(o, "ImageX")) x->SetSprite(render_->GetSpriteByTask_X0(task));
    if (Image* y = PictureIn(o, "ImageY")) y->SetSprite(render_->GetSpriteByTask_Y0(task));
    if (Image* z = PictureIn(o, "ImageZ")) z->SetSprite(render_->GetSpriteByTask_Z0(task));
}

// How far an entry lies outside the list's viewport (0: at least partly inside), in canvas units.
float Game1LevelsController::DistanceFromView(GameObject* entry) const {
    GameObject* view = PanelLevelsContent ? PanelLevelsContent->parent() : nullptr;
    // Without rectangles the entry counts as in view, so it is drawn at once instead of waiting
    // for a distance that can't be measured.
    if (!view || !view->rect() || !entry->rect()) return 0.0f;
    glm::vec2 v[4], e[4];
    view->rect()->WorldCorners(v);
    entry->rect()->WorldCorners(e);
    auto range = [](const glm::vec2 (&c)[4]) {
        // Takes the lowest and highest of all four corners, so the order in which they come
        // doesn't matter.
        return std::pair{std::min({c[0].y, c[1].y, c[2].y, c[3].y}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
    };
    auto [vlo, vhi] = range(v);
    auto [elo, ehi] = range(e);
    // For a view from 100 to 900, an entry from 950 to 1050 gives 50 and one from 850 to 950 gives
    // 0. One of the two differences is positive only when the entry lies wholly above or below.
    return std::max({0.0f, elo - vhi, vlo - ehi});
}

void Game1LevelsController::DrawThumbnailsInView() {
    // The predicate does the drawing as well as the choosing: erase_if asks it once per entry, and
    // what was drawn leaves the queue. There is no time limit here, because these entries are
    // about to be shown.
    std::erase_if(thumbnailsLeft_, [this](const Waiting& w) {
        if (DistanceFromView(w.entry) > 0.0f) return false;
        SetThumbnails(w.entry, *w.task);
        return true;
    });
}

void Game1LevelsController::DrawThumbnailsNearView(double budgetMs) {
    const auto began = std::chrono::steady_clock::now();
    // Sorted anew on each call because scrolling changes the distances. Entries equally far away
    // keep their order in the queue.
    std::stable_sort(thumbnailsLeft_.begin(), thumbnailsLeft_.end(), [this](const Waiting& a, const Waiting& b) {
        return DistanceFromView(a.entry) < DistanceFromView(b.entry);
    });
    size_t done = 0;
    while (done < thumbnailsLeft_.size()) {
        SetThumbnails(thumbnailsLeft_[done].entry, *thumbnailsLeft_[done].task);
        ++done;
        // The time is checked after an entry, not before, so at least one is drawn even with a
        // budget of 0 and the queue shrinks on every call. A call can therefore run over the
        // budget by up to one entry's three pictures.
        if (std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count() >= budgetMs) break;
    }
    // The drawn entries are the first ones after the sort, so they are removed in one go.
    thumbnailsLeft_.erase(thumbnailsLeft_.begin(), thumbnailsLeft_.begin() + static_cast<std::ptrdiff_t>(done));
}

// Runs after the frame's scrolling (input and the scroll view's own motion), so an entry
// that comes into view is drawn before the frame shows it.
Routine Game1LevelsController::DrawThumbnailsLeft() {
    while (!thumbnailsLeft_.empty()) {
        // Waits before drawing, since Start has just drawn what the current frame shows.
        co_await NextFrame();
        DrawThumbnailsInView();
        // What is in view has been served, so the budget goes to the entries nearest to it, which
        // a scroll would reach first.
        if (!thumbnailsLeft_.empty()) DrawThumbnailsNearView(thumbnailBudgetMs);
    }
}

void Game1LevelsController::LocalizeUI() {
    if (GameObject* title = GameObject::Find("PanelUp/TextGameTitle"))
        if (auto* t = title->GetComponent<Text>()) t->SetText(ResMngr::Game1Name());
    if (ButtonHowToPlay)
        if (GameObject* label = ButtonHowToPlay->gameObject()->FindChild("Text"))
            SetText(label->GetComponent<Text>(), HowToPlayTitle());
}

void Game1LevelsController::BuildTaskButtonAndAddToParent() {
    if (!ButtonLevelTemplate || !PanelLevelsContent || !TaskVMList) return;
    // Hidden objects are searched too. When there is none, the entries are still built, but get no
    // thumbnails and are not queued.
    render_ = GameObject::FindObjectOfType<Game1LevelRenderTask>(true);
    int k = 1;
    for (Game1TaskViewModel& entry : *TaskVMList) {
        GameObject* o = GameObject::Instantiate(ButtonLevelTemplate->gameObject(), PanelLevelsContent);
        auto* b = o->GetComponent<Button>();
        if (GameObject* label = o->FindChild("Text")) SetText(label->GetComponent<Text>(), std::to_string(k) + ".");
        UpdateButtonStatusIconByTask(b, entry);
        // Thumbnails drawn before in this run are set at once; the others when the entry is
        // about to show, or soon after.
        if (render_ && entry.Task) {
            // Drawn is true only when all three pictures are remembered, so setting them here
            // renders nothing.
            if (render_->Drawn(*entry.Task)) SetThumbnails(o, *entry.Task);
            else thumbnailsLeft_.push_back({o, entry.Task});
        }
        // The listener keeps the entry's address rather than a copy, so a tap sees IsClosed as it
        // is by then and not as it was when the list was built.
        Game1TaskViewModel* e = &entry;
        Connect(b, [this, e] { TaskButton_OnClick(*e); });
        // The key is the address of the list's own element; a copy of the view model would not be
        // found again.
        ModelToButtonsDict[e] = b;
        ++k;
    }
    ButtonLevelTemplate->gameObject()->SetActive(false);
}

void Game1LevelsController::UpdateButtonStatusIconByTask(Button* button, const Game1TaskViewModel& entry) {
    if (!button) return;
    GameObject* o = button->gameObject()->FindChild("ImageStatus");
    if (!o) return;
    o->SetActive(true);
    auto* img = o->GetComponent<Image>();
    if (!img) return;
    // Closed is tested before done, so an entry that is both shows the closed mark.
    if (entry.IsClosed) {
        img->SetSprite(SpriteLevelClosed);
        img->SetColor(ColorSpriteLevelClosed);
    } else if (entry.IsDone) {
        img->SetSprite(SpriteLevelDone);
        img->SetColor(ColorSpriteLevelDone);
    } else {
        img->SetSprite(SpriteLevelOpen);
        img->SetColor(ColorSpriteLevelOpen);
    }
}

// Looks the button up by the entry's address and does nothing when the entry is not in the current
// list.
void Game1LevelsController::UpdateButtonStatusIconByTask(const Game1TaskViewModel& entry) {
    auto it = ModelToButtonsDict.find(&entry);
    if (it != ModelToButtonsDict.end()) UpdateButtonStatusIconByTask(it->second, entry);
}

void Game1LevelsController::TaskButton_OnClick(Game1TaskViewModel& entry) {
    PlaySFX(AudioClip::Click1);
    if (entry.IsClosed) {
        // Opening the task only changes its mark through this callback; the player taps the entry
        // again to play it. The callback captures this controller, so it must not be called after
        // the controller is gone.
        if (auto* panel = ControllerOn<Game1LevelsControllerOpenByAd>("GOControllerOpenLevelByAd"))
            panel->ShowPanel(entry, [this](const Game1TaskViewModel& e) { UpdateButtonStatusIconByTask(e); });
        return;
    }
    // The task and the scroll position go into the context before the scene is loaded, because
    // they have to outlast this list. RestoreScroll reads the position back.
    GameContext::Instance().Game1Context().CurrentTask = entry.Task;
    if (PanelLevelsContent) GameContext::Instance().Game1Context().TaskListScroll = PanelLevelsContent->rect()->anchoredPosition.y;
    GameContext::Instance().LoadSceneGame1();
}

void Game1LevelsController::ButtonClose_onClick() {
    PlaySFX(AudioClip::Click4);
    GameContext::Instance().LoadSceneMain();
}

void Game1LevelsController::ButtonHowToPlay_onClick() {
    PlaySFX(AudioClip::Click1);
    if (auto* panel = ControllerOn<Game1LevelsControllerHowToPlay>("GOControllerGameRules")) panel->ShowPanel();
}

// Counts from 1 like the labels: 1 gives the first element, while 0 or a number past the end gives
// null.
Button* Game1LevelsController::ButtonOfTask(int k) const {
    if (!TaskVMList || k < 1 || k > static_cast<int>(TaskVMList->size())) return nullptr;
    auto it = ModelToButtonsDict.find(&(*TaskVMList)[k - 1]);
    return it == ModelToButtonsDict.end() ? nullptr : it->second;
}

std::string Game1LevelsController::Describe() const {
    std::string s = "tasks=" + std::to_string(TaskVMList ? TaskVMList->size() : 0) + " marks=";
    if (TaskVMList)
        for (const Game1TaskViewModel& e : *TaskVMList) s += e.IsClosed ? 'L' : e.IsDone ? 'D' : 'O';
    return s;
}

void Game1LevelsController::References(RefVisitor& visit) {
    visit("ButtonClose", ButtonClose);
    visit("ButtonHowToPlay", ButtonHowToPlay);
    visit("PanelLevelsContent", PanelLevelsContent);
    visit("ButtonLevelTemplate", ButtonLevelTemplate);
}

void Game1LevelsController::OnCloned() {
    // The copied dictionary and queue would point at the original's buttons and entries, so the
    // clone would change the original's list. TaskVMList can stay, as it points into the shared
    // context.
    ModelToButtonsDict.clear();
    render_ = nullptr;
    thumbnailsLeft_.clear();
}

// ---- rules ----

LocalText Game1LevelsControllerHowToPlay::RulesText() const {
    return {
        "Find a three-dimensional figure using the given three projections on the plane.\r\n\r\nOnly one solid "
        "line is allowed, which cannot intersect with others. \r\n\r\nIt is possible for this line to be closed "
        "in a loop.",
        "Finde eine dreidimensionale Figur mit Hilfe der drei gegebenen Projektionen auf die Ebene.\r\n\r\nEs "
        "ist nur eine durchgezogene Linie erlaubt, die sich nicht mit anderen kreuzen darf. \r\n\r\nEs ist "
        "möglich, dass diese Linie in einer Schlinge geschlossen ist.",
        "По заданным трем проекциям на плоскости найдите трехмерную фигуру. \r\n\r\nДопустима лишь одна "
        "сплошная линия, которая не может пересекатся с другими. \r\n\r\nВозможно кольцевое замыкание этой "
        "линии."};
}

void Game1LevelsControllerHowToPlay::WireButtons() {
    Connect(ButtonWatchOnYoutube, [this] { ButtonWatchOnYoutube_onClick(); });
}

void Game1LevelsControllerHowToPlay::LocalizeUI() {
    // The shared labels are set by the base panel; only the button that this panel adds is
    // labelled here.
    HowToPlayPanel::LocalizeUI();
    SetFirstLabel(ButtonWatchOnYoutube, ResMngr::SelectString("Watch on Youtube", "Auf Youtube ansehen", "Смотреть на ютубе"));
}

void Game1LevelsControllerHowToPlay::ButtonWatchOnYoutube_onClick() {
    PlaySFX(AudioClip::Click2);
    GameContext::Instance().OpenGame1HelpPage();
    HidePanel();
}

void Game1LevelsControllerHowToPlay::References(RefVisitor& visit) {
    HowToPlayPanel::References(visit);
    visit("TextMessage", TextMessage);
    visit("ButtonWatchOnYoutube", ButtonWatchOnYoutube);
}

// ---- open by advert ----

void Game1LevelsControllerOpenByAd::ShowPanel(Game1TaskViewModel& entry,
                                              std::function<void(const Game1TaskViewModel&)> callback) {
    // Both fields are set before the panel is shown, so whatever runs on showing already finds the
    // task. The entry is held by address and not owned.
    taskModel = &entry;
    updateByTaskModel = std::move(callback);
    PanelController::ShowPanel();
}

// The task opens whether or not an advert was ready, for this run only.
void Game1LevelsControllerOpenByAd::OpenOffered() {
    // Nothing is offered before ShowPanel or after ForgetOffered, and then the call changes
    // nothing.
    if (!taskModel) return;
    if (taskModel->Task) GameContext::Instance().Game1Context().KeepTaskAsOpenedInTheSession(taskModel->Task->TaskName);
    // Has to be cleared before the callback runs, since the callback picks the icon from this
    // flag.
    taskModel->IsClosed = false;
    if (updateByTaskModel) updateByTaskModel(*taskModel);
}

void Game1LevelsControllerOpenByAd::ForgetOffered() {
    // The entry and the callback go together, so no later call can reach an old entry or the list
    // controller that the callback captured.
    taskModel = nullptr;
    updateByTaskModel = nullptr;
}

std::string Game1LevelsControllerOpenByAd::Describe() const {
    return "task=" + (taskModel && taskModel->Task ? taskModel->Task->TaskName : std::string("none"));
}

// ---- thumbnails ----

namespace {

// The points (-1, 1) and (0, 0) give "game1-projection:-1,1;0,0;". The cast drops fractions, which
// loses nothing for the whole grid coordinates. The order counts, so the same line run backwards
// has a key of its own.
std::string ProjectionKey(const std::vector<glm::vec2>& points) {
    std::string key = "game1-projection:";
    for (const glm::vec2& p : points) key += std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ";";
    return key;
}

}  // namespace

namespace {

// A view's grid places as points about its centre, y up.
std::vector<glm::vec2> PointsIn(Game1Views view, const Game1Task& task) {
    std::vector<glm::vec2> pts;
    for (const Game1TaskPoint& p : task.PointsList) {
        const Game1ViewCell c = Game1TaskVertexNamesHelper::CellInView(view, p.X, p.Y, p.Z);
        // Rows count downwards while y points up, hence the two opposite differences: column 0,
        // row 0 becomes (-1, 1) and column 2, row 1 becomes (1, 0). The points keep the task's
        // order, because the line joins them one after the other.
        pts.push_back({float(c.Column - 1), float(1 - c.Row)});
    }
    return pts;
}

}  // namespace

std::vector<glm::vec2> Game1LevelRenderTask::PointsX0(const Game1Task& task) { return PointsIn(Game1Views::X0, task); }
std::vector<glm::vec2> Game1LevelRenderTask::PointsY0(const Game1Task& task) { return PointsIn(Game1Views::Y0, task); }
std::vector<glm::vec2> Game1LevelRenderTask::PointsZ0(const Game1Task& task) { return PointsIn(Game1Views::Z0, task); }

SpritePtr Game1LevelRenderTask::GetSpriteByTask_X0(const Game1Task& task) { return Render(PointsX0(task)); }
SpritePtr Game1LevelRenderTask::GetSpriteByTask_Y0(const Game1Task& task) { return Render(PointsY0(task)); }
SpritePtr Game1LevelRenderTask::GetSpriteByTask_Z0(const Game1Task& task) { return Render(PointsZ0(task)); }

// Only looks the keys up and draws nothing, so it is cheap enough to ask for each entry while the
// list is built.
bool Game1LevelRenderTask::Drawn(const Game1Task& task) const {
    return RememberedSprite(ProjectionKey(PointsX0(task))) && RememberedSprite(ProjectionKey(PointsY0(task))) &&
           RememberedSprite(ProjectionKey(PointsZ0(task)));
}

// A projection is drawn once per run: the list shows the same pictures on every visit,
// and tasks with equal projections share one.
SpritePtr Game1LevelRenderTask::Render(const std::vector<glm::vec2>& points) {
    // The key holds neither the view nor the task, so equal point lists share a sprite even across
    // different views.
    const std::string key = ProjectionKey(points);
    if (SpritePtr kept = RememberedSprite(key)) return kept;
    SpritePtr s = DrawProjection(points);
    // A failed drawing is not remembered, so the next request tries again.
    if (s) RememberSprite(key, s);
    return s;
}

// The background and the grid are the same in every thumbnail and cost most of one (nine
// spheres): they are drawn once, and each projection draws only its line over a copy.
bool Game1LevelRenderTask::PrepareGrid() {
    if (gridTried_) return grid_ != nullptr;
    // Set before the checks, so a failed attempt is not repeated: from then on each projection is
    // drawn in full by the camera.
    gridTried_ = true;
    if (!cameraRender || !LineRender || !cameraRender->targetTexture) return false;
    // A copy stands for the camera's clear only when that leaves every pixel opaque.
    if (cameraRender->clearFlags != CameraClearFlags::SolidColor || cameraRender->backgroundColor.a < 1.0f) return false;
    // Empties the line so that the kept picture holds only the background and the grid.
    LineRender->SetPositionCount(0);
    grid_ = RTImage(cameraRender);
    return grid_ != nullptr;
}

SpritePtr Game1LevelRenderTask::DrawProjection(const std::vector<glm::vec2>& points) {
    Engine* engine = Engine::Current();
    Renderer* r = engine ? engine->renderer() : nullptr;
    if (!r || !cameraRender || !cameraRender->targetTexture) return nullptr;
    // Must come before the points are set, because PrepareGrid empties the line on its first run.
    const bool overGrid = PrepareGrid();
    SetPointsToRenderer(points);
    TexturePtr tex;
    if (overGrid) {
        Camera* cam = cameraRender;
        const RenderTexturePtr target = cam->targetTexture;
        const float w = float(target->width()), h = float(target->height());
        // Two triangles cover the whole target, from (0, 0) to its width and height. The texture's
        // v grows with y, so the grid is copied the same way up, and white leaves its colours as
        // they are.
        const Vertex quad[4] = {{{0.0f, h}, Color::White(), {0.0f, 1.0f}},
                                {{0.0f, 0.0f}, Color::White(), {0.0f, 0.0f}},
                                {{w, 0.0f}, Color::White(), {1.0f, 0.0f}},
                                {{w, h}, Color::White(), {1.0f, 1.0f}}};
        static const int idx[6] = {0, 1, 2, 0, 2, 3};
        RenderTexturePtr before = RenderTexture::active();
        RenderTexture::SetActive(target);
        r->DrawTriangles(grid_.get(), quad, 4, idx, 6);
        RenderTexture::SetActive(before);
        const uint32_t mask = cam->cullingMask;
        const CameraClearFlags clear = cam->clearFlags;
        // Only the line's layer is left, so the spheres are not drawn a second time. The old mask
        // still applies: a layer that the camera did not show stays hidden.
        cam->cullingMask = mask & Layers::Bit(LineRender->gameObject()->layer());
        // A clear would wipe out the grid that was just copied into the target.
        cam->clearFlags = CameraClearFlags::Nothing;
        tex = RTImage(cam);
        // Put back before the result is checked, so a failed read does not leave the camera
        // showing only the line.
        cam->cullingMask = mask;
        cam->clearFlags = clear;
    } else {
        tex = RTImage(cameraRender);
    }
    if (!tex) return nullptr;
    // Counts pictures really drawn; sprites taken from memory never get this far.
    ++drawn_;
    return Sprite::FromTexture(tex, {0.0f, 0.0f}, 0.01f);
}

void Game1LevelRenderTask::SetPointsToRenderer(const std::vector<glm::vec2>& points) {
    if (!LineRender) return;
    // The count is set first so that each index written below exists. It also drops the leftover
    // points of a longer line drawn before.
    LineRender->SetPositionCount(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) LineRender->SetPosition(static_cast<int>(i), {points[i].x, points[i].y, 0.0f});
}

TexturePtr Game1LevelRenderTask::RTImage(Camera* camera) {
    if (!camera || !camera->targetTexture) return nullptr;
    RenderTexturePtr before = RenderTexture::active();
    // The target stays active through both the rendering and the reading, since the pixels are
    // read from the active target. The one that was active before is put back for the caller.
    RenderTexture::SetActive(camera->targetTexture);
    camera->Render();
    // The pixels are copied out because the next picture is drawn into the same target; the kept
    // grid depends on this as well.
    TexturePtr tex = RenderTexture::ReadPixelsToTexture();
    RenderTexture::SetActive(before);
    return tex;
}

void Game1LevelRenderTask::References(RefVisitor& visit) {
    visit("cameraRender", cameraRender);
    visit("LineRender", LineRender);
}

void Game1LevelRenderTask::OnCloned() {
    // The clone makes a grid from its own camera and target on its first drawing, and gets a new
    // attempt even if the original's had failed.
    grid_ = nullptr;
    gridTried_ = false;
    drawn_ = 0;
}

}  // namespace orv::game1
