#include <set>
#include <vector>

#include "Game1ScreenTest.h"
#include "game1/model/Game1LevelsStateStorage.h"
#include "platform/services/Os.h"
#include "platform/ui/RectTransform.h"

namespace orv::game1::test {
namespace {

class Game1LevelsScreen : public Game1ScreenTest {
protected:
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
                out.push_back(Levels()->ButtonOfTask(k)->gameObject()->FindChild(view)->GetComponent<orv::Image>()->sprite->texture().get());
        return out;
    };
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    const auto first = textures();
    d->LoadScene("MainScene");
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
    EXPECT_EQ(textures(), first);
    // Equal projections share one picture; different ones do not.
    EXPECT_LT(std::set<const orv::Texture*>(first.begin(), first.end()).size(), first.size());
    EXPECT_GT(std::set<const orv::Texture*>(first.begin(), first.end()).size(), 3u);
}

TEST_F(Game1LevelsScreen, AFirstRunListsEveryTaskWithTheFirstOneOpen) {
    Run();
    d->LoadScene("Game1SceneLevels");
    d->Frames(1);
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
