// SPDX-License-Identifier: MIT
#include <algorithm>
#include <functional>
#include <set>
#include <vector>

#include "Game1ScreenTest.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "platform/services/Os.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/world/Camera.h"

namespace orv::game1::test {
namespace {

class Game1LevelsScreen : public Game1ScreenTest {
protected:
    // The thumbnails not in view are drawn at least one entry's a frame.
    static constexpr int kFramesForAll = 23;

    orv::Image* Picture(int k, const char* view) {
        return Levels()->ButtonOfTask(k)->gameObject()->FindChild(view)->GetComponent<orv::Image>();
    }
    bool HasThumbnails(int k) {
        for (const char* view : {"ImageX", "ImageY", "ImageZ"}) {
            orv::Image* img = Picture(k, view);
            if (!img->sprite || !img->sprite->texture()) return false;
        }
        return true;
    }
    Game1LevelRenderTask* Rig() const { return orv::GameObject::FindObjectOfType<Game1LevelRenderTask>(true); }
    // The entries that the list's viewport shows, at least in part, in order.
    std::vector<int> EntriesInView() {
        auto span = [](orv::GameObject* o) {
            glm::vec2 c[4];
            o->rect()->WorldCorners(c);
            return std::pair{std::min({c[0].y, c[1].y, c[2].y, c[3].y}), std::max({c[0].y, c[1].y, c[2].y, c[3].y})};
        };
        const auto [lo, hi] = span(d->Require("ScrollLevels"));
        std::vector<int> out;
        for (int k = 1; k <= 23; ++k) {
            const auto [elo, ehi] = span(Levels()->ButtonOfTask(k)->gameObject());
            if (ehi > lo && elo < hi) out.push_back(k);
        }
        return out;
    }
    void ExpectThumbnailsInView() {
        for (int k : EntriesInView()) EXPECT_TRUE(HasThumbnails(k)) << "entry " << k << " shows without thumbnails";
    }
    std::string StatusOf(int k) {
        auto* img = Levels()->ButtonOfTask(k)->gameObject()->FindChild("ImageStatus")->GetComponent<orv::Image>();
        const std::string n = img && img->sprite ? img->sprite->name() : "";
        for (const char* s : {"level_done", "level_open", "level_closed"})
            if (n.find(s) != std::string::npos) return s;
        return n;
    }
};

// The projections are drawn once per run: a later visit of the list shows the very
// same pictures instead of drawing and reading back every one again.
TEST_F(Game1LevelsScreen, ThumbnailsAreDrawnOncePerRun) {
    Run();
    auto textures = [this] {
        std::vector<const orv::Texture*> out;
        for (int k = 1; k <= 23; ++k)
            for (const char* view : {"ImageX", "ImageY", "ImageZ"})
                out.push_back(Picture(k, view)->sprite->texture().get());
        return out;
    };
    d->LoadScene("Game1SceneLevels");
    d->Frames(kFramesForAll);
    ASSERT_EQ(Levels()->ThumbnailsLeft(), 0u);
    EXPECT_GT(Rig()->ProjectionsDrawn(), 0);
    const auto first = textures();
    d->LoadScene("MainScene");
    d->LoadScene("Game1SceneLevels");
    // All of them on the first frame, none drawn.
    EXPECT_EQ(Levels()->ThumbnailsLeft(), 0u);
    EXPECT_EQ(Rig()->ProjectionsDrawn(), 0);
    EXPECT_EQ(textures(), first);
    // Equal projections share one picture; different ones do not.
    EXPECT_LT(std::set<const orv::Texture*>(first.begin(), first.end()).size(), first.size());
    EXPECT_GT(std::set<const orv::Texture*>(first.begin(), first.end()).size(), 3u);
}

// The first frame shows every entry in view with its three thumbnails, wherever the list
// opens; the others follow within a few frames, those next to the view first.
TEST_F(Game1LevelsScreen, EntriesInViewHaveTheirThumbnailsOnTheFirstFrame) {
    struct Case {
        const char* where;
        float scroll;  // the place remembered from an earlier visit of the list
    };
    for (const Case& c : {Case{"top", 0.0f}, Case{"middle", 1500.0f}, Case{"end", 100000.0f}}) {
        SCOPED_TRACE(c.where);
        Run();
        orv::GameContext::Instance().Game1Context().TaskListScroll = c.scroll;
        d->LoadScene("Game1SceneLevels");
        const std::vector<int> shown = EntriesInView();
        ASSERT_GE(shown.size(), 4u);
        if (c.scroll == 0.0f) {
            EXPECT_EQ(shown.front(), 1);
        } else if (c.scroll > 10000.0f) {
            EXPECT_EQ(shown.back(), 23);
        } else {
            EXPECT_GT(shown.front(), 1);
            EXPECT_LT(shown.back(), 23);
        }
        ExpectThumbnailsInView();
        EXPECT_EQ(Levels()->ThumbnailsLeft(), 23u - shown.size()) << "only what the first frame shows is drawn in it";

        // One entry a frame at the least: the nearest to the view comes next.
        Levels()->thumbnailBudgetMs = 0.0;
        d->Frames(1);
        EXPECT_EQ(Levels()->ThumbnailsLeft(), 22u - shown.size());
        EXPECT_TRUE((shown.front() > 1 && HasThumbnails(shown.front() - 1)) ||
                    (shown.back() < 23 && HasThumbnails(shown.back() + 1)));

        d->Frames(kFramesForAll);
        EXPECT_EQ(Levels()->ThumbnailsLeft(), 0u);
        for (int k = 1; k <= 23; ++k) EXPECT_TRUE(HasThumbnails(k)) << k;
    }
}

// However fast the list is scrolled while the thumbnails are still being drawn, no entry
// shows without them.
TEST_F(Game1LevelsScreen, ScrollingShowsNoEntryWithoutThumbnails) {
    glm::vec2 at;        // the list's centre, top-left origin
    float reach = 0.0f;  // from there to near its top or bottom edge
    struct Case {
        const char* how;
        bool fast;                        // reaches the end before the rest could be drawn
        std::function<void(int)> frame;   // the i-th frame of the scroll (one driver call)
    };
    const std::vector<Case> cases = {
        {"wheel, a notch a frame", false, [&](int) { d->Wheel(-1.0f); }},
        {"wheel, to the end at once", true, [&](int i) { i == 0 ? d->Wheel(-100.0f) : d->Frames(1); }},
        {"flung upwards", false, [&](int i) {
             // From the bottom of the list to its top in three frames, then let go.
             if (i == 0) d->Down(at.x, at.y + reach);
             else if (i < 4) d->Move(at.x, at.y + reach - 2.0f * reach * float(i) / 3.0f);
             else if (i == 4) d->Up(at.x, at.y - reach);
             else d->Frames(1);  // it goes on by itself
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Run();
        d->LoadScene("Game1SceneLevels");
        Levels()->thumbnailBudgetMs = 0.0;
        ExpectThumbnailsInView();
        orv::GameObject* list = d->Require("ScrollLevels");
        const glm::vec2 centre = d->CenterOf(list);
        at = {centre.x, 1280.0f - centre.y};
        reach = list->rect()->size().y * 0.5f - 20.0f;
        d->Move(at.x, at.y);  // the wheel turns what the pointer is over
        for (int i = 0; i < 120 && EntriesInView().back() < 23; ++i) {
            const size_t left = Levels()->ThumbnailsLeft();
            c.frame(i);
            ExpectThumbnailsInView();
            if (c.fast && EntriesInView().back() == 23) {
                EXPECT_GT(left, 3u) << "the end came into view after most were drawn";
            }
        }
        EXPECT_EQ(EntriesInView().back(), 23);
    }
}

// While the menu rests it looks ahead at the list: the entries the list opens with are
// drawn then, and the list's first frame draws none.
TEST_F(Game1LevelsScreen, TheMenuDrawsTheFirstThumbnailsAhead) {
    Run();
    d->LoadScene("MainScene");
    d->app().engine().PrepareAhead({"Game1SceneLevels"});
    d->app().engine().StepPrepareAhead(8.0);
    EXPECT_EQ(d->Scene(), "MainScene");
    EXPECT_EQ(orv::GameObject::FindObjectOfType<orv::game1::Game1LevelsController>(true), nullptr);
    EXPECT_TRUE(d->TakeSounds().empty());
    d->LoadScene("Game1SceneLevels");
    EXPECT_EQ(Rig()->ProjectionsDrawn(), 0);
    ExpectThumbnailsInView();
    EXPECT_GT(Levels()->ThumbnailsLeft(), 0u);
}

// Each projection draws only its line over a copy of the grid drawn once: the picture is
// the one the camera makes of the line and the grid together.
TEST_F(Game1LevelsScreen, AThumbnailLooksAsTheCameraShowsItsProjection) {
    Run();
    d->LoadScene("Game1SceneLevels");
    auto* rig = Rig();
    orv::Renderer& r = d->app().renderer();
    const orv::RenderTexturePtr target = rig->cameraRender->targetTexture;
    ASSERT_TRUE(target);
    const float w = float(target->width()), h = float(target->height());
    auto pixelsOf = [&](const orv::Texture* tex) {
        const orv::Vertex quad[4] = {{{0.0f, h}, orv::Color::White(), {0.0f, 1.0f}},
                                     {{0.0f, 0.0f}, orv::Color::White(), {0.0f, 0.0f}},
                                     {{w, 0.0f}, orv::Color::White(), {1.0f, 0.0f}},
                                     {{w, h}, orv::Color::White(), {1.0f, 1.0f}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        orv::RenderTexture::SetActive(target);
        r.Clear(orv::Color::Black());
        r.DrawTriangles(tex, quad, 4, idx, 6);
        std::vector<uint8_t> px = orv::RenderTexture::ReadPixels();
        orv::RenderTexture::SetActive(nullptr);
        return px;
    };
    auto whole = [&](const std::vector<glm::vec2>& points) {
        rig->SetPointsToRenderer(points);
        orv::RenderTexture::SetActive(target);
        rig->cameraRender->Render();
        std::vector<uint8_t> px = orv::RenderTexture::ReadPixels();
        orv::RenderTexture::SetActive(nullptr);
        return px;
    };
    const std::vector<uint8_t> empty = whole({});
    for (int k = 1; k <= 23; ++k) {
        const std::shared_ptr<Game1Task> task = Task(k);  // the catalogue is built anew on each call
        const Game1Task& t = *task;
        for (const auto& points : {Game1LevelRenderTask::PointsX0(t), Game1LevelRenderTask::PointsY0(t),
                                   Game1LevelRenderTask::PointsZ0(t)}) {
            orv::SpritePtr s = rig->DrawProjection(points);
            ASSERT_TRUE(s && s->texture()) << k;
            const std::vector<uint8_t> expected = whole(points);
            ASSERT_NE(expected, empty) << k << ": the line shows";
            EXPECT_EQ(pixelsOf(s->texture().get()), expected) << k;
        }
    }
}

TEST_F(Game1LevelsScreen, AFirstRunListsEveryTaskWithTheFirstOneOpen) {
    Run();
    d->LoadScene("Game1SceneLevels");
    d->Frames(kFramesForAll);
    auto* ctrl = Levels();
    ASSERT_EQ(ctrl->TaskVMList->size(), 23u);
    for (int k = 1; k <= 23; ++k) {
        orv::GameObject* b = ctrl->ButtonOfTask(k)->gameObject();
        EXPECT_EQ(b->parent(), ctrl->PanelLevelsContent);
        EXPECT_EQ(b->FindChild("Text")->GetComponent<orv::Text>()->text(), std::to_string(k) + ".");
        EXPECT_EQ(StatusOf(k), k == 1 ? "level_open" : "level_closed") << k;
        for (const char* view : {"ImageX", "ImageY", "ImageZ"}) {
            auto* img = b->FindChild(view)->GetComponent<orv::Image>();
            ASSERT_TRUE(img->sprite && img->sprite->texture()) << k << " " << view;
            EXPECT_EQ(img->sprite->pivot, glm::vec2(0.0f));
        }
    }
    EXPECT_FALSE(d->Visible("ButtonLevelTemplate"));
    // (150 + 10) x (23 + 2)
    EXPECT_FLOAT_EQ(ctrl->PanelLevelsContent->rect()->size().y, 4000.0f);
    EXPECT_EQ(d->TextOf("PanelUp/TextGameTitle"), "Tressly");
    EXPECT_EQ(d->TextOf("ButtonHowToPlay"), "How to play");

    TapTask(1);
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_EQ(d->Scene(), "Game1SceneGame");
}

TEST_F(Game1LevelsScreen, ASolvedTaskShowsDoneAndOpensTheNext) {
    Run();
    orv::game1::Game1LevelsStateStorage().SaveIsDone("Tressly_01");
    // Solving goes through the context on the play screen; here the list is read anew.
    orv::GameContext::Instance().Game1Context().TaskVMList = orv::GameContext::Instance().Game1Context().LoadAllTasks();
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    EXPECT_EQ(StatusOf(1), "level_done");
    EXPECT_EQ(StatusOf(2), "level_open");
    EXPECT_EQ(StatusOf(3), "level_closed");
    TapTask(2);
    ASSERT_EQ(d->Scene(), "Game1SceneGame");
    EXPECT_EQ(orv::GameContext::Instance().Game1Context().CurrentTask->TaskName, Task(2)->TaskName);
}

TEST_F(Game1LevelsScreen, ALockedTaskOpensByAdvertForThisRunOnly) {
    const std::string dir = KeptDataDir();
    Run("en", "empty", dir);
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    TapTask(3);
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_EQ(d->Scene(), "Game1SceneLevels");
    ASSERT_TRUE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    EXPECT_EQ(d->TextOf("GOControllerOpenLevelByAd/ButtonOpenByAd"), "Open");
    // Closed with its close button, the task stays locked.
    d->Click("GOControllerOpenLevelByAd/ButtonClose");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_FALSE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    EXPECT_EQ(StatusOf(3), "level_closed");

    // No advert is loaded ("empty"), and the task opens all the same.
    TapTask(3);
    d->Click("GOControllerOpenLevelByAd/ButtonOpenByAd");
    EXPECT_EQ(d->TakeSounds(), (Sounds{"Click1", "Click2"}));
    EXPECT_FALSE(d->Visible("GOControllerOpenLevelByAd/PanelBackground"));
    EXPECT_EQ(StatusOf(3), "level_open");
    EXPECT_EQ(StatusOf(4), "level_closed");
    TapTask(3);
    ASSERT_EQ(d->Scene(), "Game1SceneGame");
    EXPECT_EQ(orv::GameContext::Instance().Game1Context().CurrentTask->TaskName, Task(3)->TaskName);
    // Back on the list in the same run, it is still open.
    d->Click("PanelUp/ButtonClose");
    d->Frames(2);
    EXPECT_EQ(StatusOf(3), "level_open");

    // The next run of the app has it locked again.
    Run("en", "empty", dir);
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    EXPECT_EQ(StatusOf(3), "level_closed");
}

// Back from a task the list opens where it was left, for the rest of the run; the next
// run starts at the top.
TEST_F(Game1LevelsScreen, TheListKeepsItsPlaceAfterATask) {
    Run();
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    GameObject* content = d->Require("PanelLevelsContent");
    glm::vec2 c = d->CenterOf(content->parent());
    d->Move(c.x, 1280.0f - c.y);
    for (int i = 0; i < 6; ++i) d->Wheel(-1.0f);
    d->Frames(1);
    const float place = content->rect()->anchoredPosition.y;
    ASSERT_GT(place, 200.0f);
    const int k = 8;  // in view down there, and locked: opened by advert first
    TapTask(k);
    d->Click("GOControllerOpenLevelByAd/ButtonOpenByAd");
    TapTask(k);
    ASSERT_EQ(d->Scene(), "Game1SceneGame");
    d->Click("PanelUp/ButtonClose");
    d->Frames(2);
    ASSERT_EQ(d->Scene(), "Game1SceneLevels");
    EXPECT_NEAR(d->Require("PanelLevelsContent")->rect()->anchoredPosition.y, place, 1.0f);

    Run();
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    EXPECT_NEAR(d->Require("PanelLevelsContent")->rect()->anchoredPosition.y, 0.0f, 1.0f);
}

TEST_F(Game1LevelsScreen, TheRulesPanelOffersTheHelpVideo) {
    Run();
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    EXPECT_FALSE(d->Visible("GOControllerGameRules/PanelBackground"));
    d->Click("ButtonHowToPlay");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click1"});
    EXPECT_TRUE(d->Visible("GOControllerGameRules/PanelBackground"));
    size_t urls = orv::Os::OpenedUrls().size();
    d->Click("GOControllerGameRules/ButtonWatchOnYoutube");
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click2"});
    EXPECT_EQ(orv::Os::OpenedUrls().size(), urls + 1);
    EXPECT_FALSE(d->Visible("GOControllerGameRules/PanelBackground"));

    d->Click("PanelUp/ButtonClose");
    d->Frames(1);
    EXPECT_EQ(d->TakeSounds(), Sounds{"Click4"});
    EXPECT_EQ(d->Scene(), "MainScene");
}

TEST_F(Game1LevelsScreen, TextsInGerman) {
    Run("de");
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    EXPECT_EQ(d->TextOf("ButtonHowToPlay"), "Spielanleitung");
    EXPECT_EQ(d->TextOf("GOControllerGameRules/ButtonWatchOnYoutube"), "Auf Youtube ansehen");
    EXPECT_EQ(d->TextOf("GOControllerOpenLevelByAd/ButtonOpenByAd"), "Öffnen");
    EXPECT_EQ(d->TextOf("GOControllerGameRules/TextMessage"),
              "Finde eine dreidimensionale Figur mit Hilfe der drei gegebenen Projektionen auf die Ebene.\r\n\r\nEs ist "
              "nur eine durchgezogene Linie erlaubt, die sich nicht mit anderen kreuzen darf. \r\n\r\nEs ist möglich, "
              "dass diese Linie in einer Schlinge geschlossen ist.");
    EXPECT_EQ(d->TextOf("GOControllerOpenLevelByAd/TextMessage").substr(0, 26), "Das Level ist geschlossen.");
}

}  // namespace
}  // namespace orv::game1::test
