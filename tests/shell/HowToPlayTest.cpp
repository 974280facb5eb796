// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ShellTest.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "shell/ui/Style.h"

namespace orv::test {
namespace {

// What a player sees of "How to play" on a selection screen: the button's face and icon,
// where the panel's title sits, and the texts.
struct Look {
    Color face;
    std::string icon;
    float buttonTop = 0, buttonHeight = 0, titleTop = 0, cardTop = 0;
};

class HowToPlayTest : public ShellAppTest {
protected:
    // Corners 0 and 2 lie diagonally opposite each other, so two of the four are enough to
    // describe the box.
    static glm::vec4 Box(GameObject* o) {  // left, bottom, right, top in canvas units
        glm::vec2 c[4];
        o->rect()->WorldCorners(c);
        return {c[0].x, c[0].y, c[2].x, c[2].y};
    }
    // Takes the button's values first, then presses it, since the panel's boxes are read only once
    // the panel is open and the layout has been rebuilt. The panel is still open on return, and
    // the test relies on that.
    Look Read() {
        Look l;
        GameObject* button = d->Require("ButtonHowToPlay");
        l.face = button->GetComponent<style::RoundedShape>()->face;
        auto* icon = button->FindChild("Image")->GetComponent<Image>();
        l.icon = icon->sprite ? icon->sprite->name() : "";
        l.buttonTop = Box(button).w;
        l.buttonHeight = Box(button).w - Box(button).y;
        d->Click("ButtonHowToPlay");
        ForceRebuildLayout();
        l.titleTop = Box(d->Require("GOControllerGameRules/TextTitle")).w;
        l.cardTop = Box(d->Require("GOControllerGameRules/PanelCard")).w;
        return l;
    }
};

TEST_F(HowToPlayTest, OneLookInEveryGame) {
    const struct {
        const char* scene;
        const char* rules;  // the start of the rules text
    } games[] = {
        {"Game1SceneLevels", "Finde eine dreidimensionale Figur"},
        {"Game2SceneLevels", "Dieses Spiel zeigt den Blick"},
        {"Game3SceneLevels", "Die Fliege bewegt sich"},
    };
    std::optional<Look> first;
    for (const auto& g : games) {
        SCOPED_TRACE(g.scene);
        Start("de", "", "empty");
        d->LoadScene(g.scene);
        d->Frames(2);
        EXPECT_EQ(d->TextOf("ButtonHowToPlay/Text"), "Spielanleitung");
        Look l = Read();
        EXPECT_TRUE(d->Visible("GOControllerGameRules/PanelBackground"));
        EXPECT_EQ(d->TextOf("GOControllerGameRules/TextTitle"), "Spielanleitung");
        // The first game keeps the start of its rules under another object name. The scene is
        // wrapped in a std::string so that == compares the characters and not two pointers.
        std::string body = d->TextOf(std::string(g.scene) == "Game1SceneLevels" ? "GOControllerGameRules/TextMessage"
                                                                                 : "GOControllerGameRules/TextBlock1");
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the body begins with the expected words.
        EXPECT_EQ(body.rfind(g.rules, 0), 0u) << body;
        if (!first) {
            first = l;
            EXPECT_EQ(l.face, style::colors::Card);
            EXPECT_EQ(l.icon, "sprites/shell/icon_help.svg");
            continue;
        }
        EXPECT_EQ(l.face, first->face);
        EXPECT_EQ(l.icon, first->icon);
        EXPECT_FLOAT_EQ(l.buttonTop, first->buttonTop);
        EXPECT_FLOAT_EQ(l.buttonHeight, first->buttonHeight);
        // The title stands at the same place under the card's top edge.
        EXPECT_FLOAT_EQ(l.cardTop - l.titleTop, first->cardTop - first->titleTop);
    }
}

}  // namespace
}  // namespace orv::test
