// SPDX-License-Identifier: MIT
#include <algorithm>
#include <functional>

#include "AppTest.h"
#include "platform/ui/Graphic.h"
#include "shell/ui/Lookups.h"

namespace orv::test {
namespace {

using namespace orv;

struct Box {
    glm::vec2 lo, hi;
};

Box BoxOf(GameObject* o) {
    glm::vec2 k[4];
    o->rect()->WorldCorners(k);
    return {glm::min(glm::min(k[0], k[1]), glm::min(k[2], k[3])), glm::max(glm::max(k[0], k[1]), glm::max(k[2], k[3]))};
}

// Canvas units a caption keeps from its button's left and right edges, and from an icon
// beside it; below, it stays above the button's lip.
constexpr float kEdgeMargin = 20.0f;
constexpr float kIconGap = 12.0f;
constexpr float kLip = 8.0f;

// One text of a row: where it must stay, and the icon it must keep clear of (if any).
struct Member {
    Text* text = nullptr;
    GameObject* box = nullptr;
    GameObject* icon = nullptr;
};

class SiblingCaptions : public AppTest {
protected:
    void Draw() { d->app().engine().RenderNow(); }

    // The shown buttons among `paths`, their captions and their icons ("Image").
    std::vector<Member> Buttons(const std::vector<std::string>& paths) {
        std::vector<Member> out;
        for (const auto& p : paths) {
            if (!d->Visible(p)) continue;
            GameObject* b = d->Require(p);
            out.push_back({ui::CaptionOf(b), b, b->FindChild("Image")});
        }
        return out;
    }
    // The label `name` of every entry of a list, with the entry's status mark.
    std::vector<Member> Entries(const std::vector<std::string>& names) {
        std::vector<Member> out;
        for (auto& entry : d->Require("PanelLevelsContent")->children()) {
            if (!entry->activeSelf()) continue;
            for (const auto& n : names) {
                GameObject* label = ui::Below(entry.get(), n);
                if (!label) ADD_FAILURE() << entry->name() << " has no " << n;
                else out.push_back({label->GetComponent<Text>(), entry.get(), entry->FindChild("ImageStatus")});
            }
        }
        return out;
    }

    // Inside its box by the margins and clear of its icon.
    void ExpectFits(const Member& m, float edgeMargin = kEdgeMargin) {
        ASSERT_NE(m.text, nullptr);
        SCOPED_TRACE(m.text->gameObject()->name() + " \"" + m.text->text() + "\"");
        const glm::vec2 lo = m.text->shownMin(), hi = m.text->shownMax();
        const Box b = BoxOf(m.box);
        EXPECT_GE(lo.x, b.lo.x + edgeMargin);
        EXPECT_LE(hi.x, b.hi.x - edgeMargin);
        EXPECT_GE(lo.y, b.lo.y + kLip);
        EXPECT_LE(hi.y, b.hi.y);
        if (!m.icon || !m.icon->activeInHierarchy()) return;
        const Box i = BoxOf(m.icon);
        if (i.hi.x <= (lo.x + hi.x) * 0.5f) EXPECT_GE(lo.x - i.hi.x, kIconGap) << "too close to the icon on its left";
        else EXPECT_GE(i.lo.x - hi.x, kIconGap) << "too close to the icon on its right";
    }
    // Drawn at one size, and each fits.
    void ExpectOneRow(const std::string& row, const std::vector<Member>& members, float edgeMargin = kEdgeMargin) {
        SCOPED_TRACE(row);
        ASSERT_GE(members.size(), 2u);
        const int size = members.front().text->shownPixelSize();
        EXPECT_GT(size, 0);
        for (const Member& m : members) {
            ASSERT_NE(m.text, nullptr);
            EXPECT_EQ(m.text->shownPixelSize(), size) << m.text->text();
            ExpectFits(m, edgeMargin);
        }
    }
    // A dashboard chip: its figure and its icon.
    Member Chip(const std::string& chip, const std::string& text, const std::string& icon) {
        return {d->Require(text)->GetComponent<Text>(), d->Require(chip), d->Require(chip + "/" + icon)};
    }
};

// Every row of sibling buttons, and every list, in the three languages: one text size per
// row, every caption inside its button and clear of its icon.
TEST_F(SiblingCaptions, OneSizePerRowAndEveryCaptionFitsItsButton) {
    for (const char* lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        Run(lang);
        d->LoadScene("MainScene");
        d->Wait(0.5);  // taps any quicker would count towards the menu's language switch
        Draw();
        ExpectOneRow("menu games", Buttons({"ButtonGame1", "ButtonGame2", "ButtonGame3"}));
        ExpectOneRow("menu buttons", Buttons({"ButtonMoreGames", "ButtonSettings", "ButtonExit"}));
        d->Click("ButtonSettings");
        Draw();
        ExpectOneRow("settings", Buttons({"ButtonMusic", "ButtonSounds", "ButtonWebPage"}));
        d->Wait(0.5);
        d->Click("GOControllerSettings/PanelBackground/PanelCard/ButtonClose");
        d->Key("Escape");
        Draw();
        ExpectOneRow("exit question", Buttons({"ButtonExitYes", "GOControllerExitQuestion/PanelBackground/PanelCard/ButtonClose"}));

        d->LoadScene("Game1SceneLevels");
        Draw();
        ExpectOneRow("Tressly list", Entries({"Text"}));
        d->LoadScene("Game1SceneGame");
        Draw();
        ExpectOneRow("Tressly views", Buttons({"ButtonViewX", "ButtonViewY", "ButtonViewZ"}));

        d->LoadScene("Game2SceneLevels");
        Draw();
        ExpectOneRow("Pellow list numbers", Entries({"TextNr"}));
        ExpectOneRow("Pellow list difficulty", Entries({"TextDifficulty"}));
        ExpectOneRow("Pellow list lines", Entries({"TextTasksAnsMaxErrors", "TextBestTime"}));

        d->LoadScene("Game3SceneLevels");
        Draw();
        ExpectOneRow("Zumbit top buttons", Buttons({"ButtonHowToPlay", "ButtonSettings"}));
        for (const char* label : {"TextNr", "TextFieldSize", "TextBestResult"})
            ExpectOneRow(std::string("Zumbit list ") + label, Entries({label}));
        d->Click("ButtonSettings");
        Draw();
        ExpectOneRow("Zumbit presets", Buttons({"ButtonEasy", "ButtonMedium", "ButtonHard"}));
    }
}

// The figures of the play screens' dashboards, with the largest counts: one size per
// row, clear of their icons and of their chips' edges.
TEST_F(SiblingCaptions, DashboardFiguresKeepClearOfTheirIcons) {
    constexpr float kChipMargin = 10.0f;
    Run();
    auto& pellow = GameContext::Instance().Game2Context();
    pellow.CurrentLevel = game2::Game2LevelsService().GetLevels(pellow).back();  // twelve questions
    d->LoadScene("Game2SceneGame");
    d->Wait(12.0);
    Draw();
    ExpectOneRow("Pellow counts", {Chip("PanelQuestions", "TextQuestions", "ImageQuestions"),
                                   Chip("PanelErrors", "TextErrors", "ImageErrors")},
                 kChipMargin);
    ExpectFits(Chip("PanelTime", "TextTime", "ImageTextTime"), kChipMargin);

    OpenZumbitLevel(1);
    Draw();
    ExpectOneRow("Zumbit counts", {Chip("PanelTaskNr", "TextTaskNr", "Image"), Chip("PanelMovements", "TextMovements", "Image")},
                 kChipMargin);
    const int zumbit = d->Require("TextTaskNr")->GetComponent<Text>()->shownPixelSize();

    // The two games' dashboards show their figures at one size (a level of six questions).
    pellow.CurrentLevel = game2::Game2LevelsService().GetLevels(pellow).front();
    d->LoadScene("Game2SceneGame");
    d->Frames(2);
    Draw();
    EXPECT_EQ(d->Require("TextQuestions")->GetComponent<Text>()->shownPixelSize(), zumbit);
}

// The end panels as they open after play.
TEST_F(SiblingCaptions, EndPanelButtonsShareOneSize) {
    for (const char* lang : {"en", "de", "ru"}) {
        SCOPED_TRACE(lang);
        Run(lang);
        PlayPellowToTheLastAnswer(1);
        d->Wait(1.1);
        ASSERT_TRUE(d->Visible("PanelEndGameOverlay"));
        Draw();
        ExpectOneRow("Pellow won", Buttons({"ButtonEndGameNextLevel", "ButtonEndGameToMenu", "ButtonEndGamePlayAgain"}));

        // Zumbit: the seventh task of level 1 unlocks level 2; a mistake after it ends the game.
        OpenZumbitLevel(1);
        ZumbitSolve(6);
        ZumbitAnswer(true);
        d->Wait(2.7);
        ASSERT_TRUE(d->Visible("ImageEndGameStateLevel"));
        Draw();
        const std::vector<std::string> end = {"ButtonEndGameNextLevel", "PanelEndGameOverlay/Panel/ButtonEndGameContinue",
                                              "PanelEndGameOverlay/Panel/ButtonEndGameToMenu",
                                              "PanelEndGameOverlay/Panel/ButtonEndGamePlayAgain"};
        ExpectOneRow("Zumbit level unlocked", Buttons(end));
        d->Wait(2.1);  // the advert's lock
        d->Click("PanelEndGameOverlay/Panel/ButtonEndGameContinue");
        ZumbitAnswer(false);
        d->Wait(2.7);
        ASSERT_FALSE(d->Visible("ImageEndGameStateLevel"));
        Draw();
        ExpectOneRow("Zumbit game over", Buttons(end));
    }
}

}  // namespace
}  // namespace orv::test
