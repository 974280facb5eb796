// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Game2ScreenTest.h"
#include "game2/screens/Game2ItemPicture.h"
#include "game2/screens/Game2LevelRes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/services/Random.h"

namespace orv::game2::test {
namespace {

using namespace orv;
using CT = orv::game2::DivGroup::ContainerTypes;

// Hand-made trees, built into a 400 x 300 panel of the play scene with a picture
// library whose families each hold one picture named after the family, so that the
// built objects tell which element they show.
class PictureBuilderTest : public Game2ScreenTest {
protected:
    void SetUp() override {
        Start();
        d->LoadScene("Game2SceneGame");
        c = PlayScreen();
        ASSERT_NE(c, nullptr);
        res = c->clipartRes;
        ASSERT_NE(res, nullptr);
        panel = GameObject::CreateUI("TestPanel", GameObject::Find("Canvas"));
        panel->rect()->Anchor({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 300.0f});
        for (const char* family : {"a", "b", "c", "d"})
            res->ResDict[family] = {Sprite::FromSvg(family, "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 1 1'/>")};
    }

    static std::unique_ptr<Div> Item(const std::string& family, int index = 0, bool flip = false) {
        auto item = std::make_unique<DivItem>();
        item->BildFamily = family;
        item->BildIndex = index;
        item->DoFlip = flip;
        return item;
    }
    static std::unique_ptr<DivGroup> Group(CT type, std::vector<std::unique_ptr<Div>> children, bool flip = false) {
        auto g = std::make_unique<DivGroup>();
        g->ContainerType = type;
        g->DoFlip = flip;
        g->Children = std::move(children);
        return g;
    }
    template <class... T>
    static std::vector<std::unique_ptr<Div>> List(T&&... items) {
        std::vector<std::unique_ptr<Div>> v;
        (v.push_back(std::move(items)), ...);
        return v;
    }

    // Builds into the panel (emptied first) and lays it out; returns the built root.
    GameObject* Build(const DivGroup& root, bool backwards) {
        for (auto& ch : panel->children()) GameObject::DestroyImmediate(ch.get());
        c->BuildTaskByModelDivGroup(panel, root, backwards);
        ForceRebuildLayout();
        return panel->child(panel->childCount() - 1);
    }

    // "a b [c d]": the pictures of the children in sibling order, groups in brackets.
    static std::string Order(GameObject* group) {
        std::string s;
        for (auto& ch : group->children()) {
            if (!s.empty()) s += " ";
            auto* p = ch->GetComponent<Game2ItemPicture>();
            s += p ? PictureName(ch.get()) : "[" + Order(ch.get()) + "]";
        }
        return s;
    }
    static std::string PictureName(GameObject* item) {
        SpritePtr p = item->GetComponent<Game2ItemPicture>()->Picture();
        std::string n = p ? p->name() : "none";
        return n.rfind("svg:", 0) == 0 ? n.substr(4) : n;
    }
    // Shown mirrored on the screen: its own left-to-right axis points left.
    static bool ShowsMirrored(GameObject* o) {
        glm::vec2 k[4];
        o->rect()->WorldCorners(k);
        return k[3].x < k[0].x;
    }
    static float CenterX(GameObject* o) { return o->rect()->WorldCenter().x; }

    Game2GameController* c = nullptr;
    Game2LevelRes* res = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(PictureBuilderTest, TheTaskReversesTheLayersOfStacksOnly) {
    auto stack = Group(CT::Stack, List(Item("a"), Item("b"), Item("c")));
    EXPECT_EQ(Order(Build(*stack, false)), "a b c");
    EXPECT_EQ(Order(Build(*stack, true)), "c b a");

    auto row = Group(CT::Horizontal, List(Item("a"), Item("b"), Item("c")));
    EXPECT_EQ(Order(Build(*row, false)), "a b c");
    EXPECT_EQ(Order(Build(*row, true)), "a b c");

    // A stack inside a row turns round in the task; the row around it does not.
    auto nested = Group(CT::Horizontal, List(Item("a"), Group(CT::Stack, List(Item("b"), Item("c"))), Item("d")));
    EXPECT_EQ(Order(Build(*nested, false)), "a [b c] d");
    EXPECT_EQ(Order(Build(*nested, true)), "a [c b] d");
    // The model itself keeps its order.
    EXPECT_EQ(static_cast<const DivItem&>(*static_cast<const DivGroup&>(*nested->Children[1]).Children[0]).BildFamily, "b");
}

TEST_F(PictureBuilderTest, AMirroredGroupMirrorsItsItemsPlacesAndPictures) {
    // Row of a | b: as drawn, a stands left of b and neither is mirrored.
    auto plain = Group(CT::Horizontal, List(Item("a"), Item("b")));
    GameObject* row = Build(*plain, false);
    EXPECT_LT(CenterX(row->child(0)), CenterX(row->child(1)));
    EXPECT_FALSE(ShowsMirrored(row->child(0)));

    // The same row mirrored inside the panel's root: b now stands left of a, and both
    // pictures show mirrored.
    auto mirrored = Group(CT::Stack, List(Group(CT::Horizontal, List(Item("a"), Item("b")), true)));
    GameObject* inner = Build(*mirrored, false)->child(0);
    EXPECT_TRUE(ShowsMirrored(inner));
    EXPECT_GT(CenterX(inner->child(0)), CenterX(inner->child(1)));
    EXPECT_TRUE(ShowsMirrored(inner->child(0)));
    EXPECT_TRUE(ShowsMirrored(inner->child(1)));

    // A mirrored item inside a mirrored group shows as drawn: the two half-turns cancel.
    auto twice = Group(CT::Stack, List(Group(CT::Horizontal, List(Item("a", 0, true), Item("b")), true)));
    GameObject* g = Build(*twice, false)->child(0);
    EXPECT_FALSE(ShowsMirrored(g->child(0)));
    EXPECT_TRUE(ShowsMirrored(g->child(1)));
}

TEST_F(PictureBuilderTest, WidthsAndInsetsGoToTheBuiltObjects) {
    auto row = Group(CT::Horizontal, List(Item("a"), Item("b")));
    row->Children[0]->FlexibleWidth = 1;
    row->Children[1]->FlexibleWidth = 3;
    auto root = Group(CT::Stack, List(std::move(row), Item("c")));
    root->Children[0]->TransformLeft = 20;
    root->Children[0]->TransformRight = 30;
    GameObject* built = Build(*root, false);

    GameObject* r = built->child(0);
    EXPECT_FLOAT_EQ(r->rect()->offsetMin().x, 20.0f);
    EXPECT_FLOAT_EQ(r->rect()->offsetMax().x, -30.0f);
    EXPECT_FLOAT_EQ(r->rect()->size().x, 350.0f);
    EXPECT_FLOAT_EQ(r->child(0)->rect()->size().x, 350.0f / 4);
    EXPECT_FLOAT_EQ(r->child(1)->rect()->size().x, 350.0f * 3 / 4);
    // Zero leaves the template's own offsets: the item fills the stack.
    GameObject* c2 = built->child(1);
    EXPECT_FLOAT_EQ(c2->rect()->offsetMin().x, 0.0f);
    EXPECT_FLOAT_EQ(c2->rect()->offsetMax().x, 0.0f);
    EXPECT_FLOAT_EQ(c2->rect()->size().x, 400.0f);
}

TEST_F(PictureBuilderTest, AKeyKeepsItsPictureUntilTheCacheIsReset) {
    res->LoadPictures();
    Random::Seed(7);
    auto root = Group(CT::Horizontal, List(Item("curtain", 1), Item("curtain", 1), Item("curtain", 2), Item("flower", 1)));
    GameObject* first = Build(*root, false);
    EXPECT_EQ(PictureName(first->child(0)), PictureName(first->child(1)));
    std::vector<std::string> pictures;
    for (auto& ch : first->children()) pictures.push_back(PictureName(ch.get()));
    EXPECT_NE(pictures[0].find("curtain_"), std::string::npos);
    EXPECT_NE(pictures[3].find("flower_"), std::string::npos);

    // Task and answers of one question: built again without a reset, the same pictures.
    GameObject* again = Build(*root, true);
    for (size_t i = 0; i < pictures.size(); ++i) EXPECT_EQ(PictureName(again->child(static_cast<int>(i))), pictures[i]);

    // After a reset each key draws afresh: over a few questions curtain1 shows more
    // than one of the three curtains, and index 2 sometimes differs from index 1.
    std::set<std::string> seen;
    bool differed = false;
    for (int q = 0; q < 12; ++q) {
        res->ResetUsedCache();
        GameObject* b = Build(*root, false);
        seen.insert(PictureName(b->child(0)));
        differed = differed || PictureName(b->child(2)) != PictureName(b->child(0));
        EXPECT_EQ(PictureName(b->child(0)), PictureName(b->child(1)));
    }
    EXPECT_GT(seen.size(), 1u);
    EXPECT_TRUE(differed);
}

TEST_F(PictureBuilderTest, FaultyTreesAndTemplatesFail) {
    auto unknown = Group(CT::Stack, List(Item("sofa")));
    EXPECT_THROW(Build(*unknown, false), std::out_of_range);

    auto odd = Group(static_cast<CT>(7), {});
    EXPECT_THROW(Build(*odd, false), std::invalid_argument);

    // A width to set on a template without a layout element.
    auto wide = Group(CT::Horizontal, List(Item("a")));
    wide->Children[0]->FlexibleWidth = 2;
    GameObject* bare = GameObject::CreateUI("BareTemplate", c->PanelTemplateSingle->parent());
    bare->AddComponent<Image>();
    GameObject* keep = c->PanelTemplateSingle;
    c->PanelTemplateSingle = bare;
    EXPECT_THROW(Build(*wide, false), std::logic_error);
    c->PanelTemplateSingle = keep;
}

// Every picture is drawn at the shape of its slot: a pot keeps its proportions and
// rests on the bottom edge of a tall narrow slot, a curtain fills its slot top to bottom.
TEST_F(PictureBuilderTest, PicturesFitTheShapeOfTheirSlots) {
    res->LoadPictures();
    Renderer& r = d->app().renderer();
    // The lowest and highest rows with any drawing, as shares of the height (0 top).
    auto rows = [&r](const SpritePtr& s, int w, int h) {
        TexturePtr tex = s->TextureFor(r, w, h);
        EXPECT_NE(tex, nullptr);
        TexturePtr target = r.CreateTarget(w, h);
        r.SetTarget(target);
        r.Clear(Color::Clear());
        Vertex v[4] = {{{0, 0}, Color::White(), {0, 0}}, {{0, float(h)}, Color::White(), {0, 1}},
                       {{float(w), float(h)}, Color::White(), {1, 1}}, {{float(w), 0}, Color::White(), {1, 0}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        r.DrawTriangles(tex.get(), v, 4, idx, 6);
        std::vector<uint8_t> px = r.ReadPixels();
        r.SetTarget(nullptr);
        int top = -1, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (px[(static_cast<size_t>(y) * w + x) * 4 + 3] > 40) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return std::pair<float, float>{top / float(h), bottom / float(h)};
    };
    for (const SpritePtr& pot : {res->Flower_1, res->Cat_1, res->Book_1}) {
        SCOPED_TRACE(pot->name());
        auto [top, bottom] = rows(Game2FitPicture(pot, {50, 240}), 50, 240);
        EXPECT_GT(bottom, 0.9f);   // standing on the bottom edge (the sill)
        EXPECT_GT(top, 0.5f);      // at its own proportions, not stretched up the slot
    }
    auto [top, bottom] = rows(Game2FitPicture(res->Curtain_1, {90, 240}), 90, 240);
    EXPECT_LT(top, 0.05f);
    EXPECT_GT(bottom, 0.9f);
}

}  // namespace
}  // namespace orv::game2::test
