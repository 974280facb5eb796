// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "Game2ScreenTest.h"
#include "game2/model/Game2ModelBuilder.h"
#include "game2/screens/Game2ItemPicture.h"
#include "game2/screens/Game2LevelRes.h"
#include "platform/services/Files.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

namespace orv::game2::test {
namespace {

using namespace orv;

// Two pictures differ at a pixel when one channel differs by more than this.
constexpr int kChannelStep = 30;
// The easy schemas' answer pictures, the measure of a difference a player sees at
// once, all differ pairwise by at least this much at the play screen's size (their
// smallest pair measures 1582 px); every task picture pair of every schema must reach it.
constexpr int kFairPixels = 1500;
// Inside views of the curtain and hard schemas, whose pots stand in narrower slots
// (their smallest pair measures 1094 px).
constexpr int kAnswerPixels = 1000;
// Pots stand on the bottom rail: the lowest rows of an answer (below the glass) may
// hold both frame and pot.
constexpr float kStandingBand = 0.09f;

struct Crop {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

Crop CropOf(const std::vector<uint8_t>& rgba, int width, GameObject* o) {
    glm::vec2 k[4];
    o->rect()->WorldCorners(k);
    const ScreenMapping m = ScreenMapping::For(720, 1280);
    glm::vec2 a = m.ToPixels(k[1]), b = m.ToPixels(k[3]);  // top left, bottom right
    int x0 = static_cast<int>(std::min(a.x, b.x)), x1 = static_cast<int>(std::max(a.x, b.x));
    int y0 = static_cast<int>(std::min(a.y, b.y)), y1 = static_cast<int>(std::max(a.y, b.y));
    Crop c;
    c.w = x1 - x0;
    c.h = y1 - y0;
    c.rgb.resize(static_cast<size_t>(c.w * c.h * 3));
    uint8_t* out = c.rgb.data();
    for (int y = y0; y < y1; ++y) {
        const uint8_t* in = &rgba[static_cast<size_t>((y * width + x0) * 4)];
        for (int x = x0; x < x1; ++x, in += 4, out += 3) std::memcpy(out, in, 3);
    }
    return c;
}

bool Differs(const uint8_t* p, const uint8_t* q) {
    return std::abs(p[0] - q[0]) > kChannelStep || std::abs(p[1] - q[1]) > kChannelStep ||
           std::abs(p[2] - q[2]) > kChannelStep;
}

struct Pair {
    int pixels = 1 << 30;
    std::string a, b;
};

// The exact number of differing pixels of every pair, at the cost of one pass over the
// pixels: pixels at which the variants fall into the same groups of equal colour, with
// the same groups differing visibly, count alike for every pair, so each such pattern
// is weighed once.
Pair Closest(const std::vector<Crop>& shots, const std::vector<std::string>& maps) {
    const size_t v = shots.size();  // up to 256: a pixel's colour groups are numbered in one byte
    const int n = shots.front().w * shots.front().h;
    std::unordered_map<std::string, int> patterns;
    std::string key(v, '\0');
    std::vector<size_t> first;
    for (int i = 0; i < n; ++i) {
        first.clear();
        for (size_t s = 0; s < v; ++s) {
            const uint8_t* p = &shots[s].rgb[static_cast<size_t>(i) * 3];
            size_t g = 0;
            while (g < first.size() && std::memcmp(&shots[first[g]].rgb[static_cast<size_t>(i) * 3], p, 3) != 0) ++g;
            if (g == first.size()) first.push_back(s);
            key[s] = static_cast<char>(static_cast<unsigned char>(g));
        }
        if (first.size() < 2) continue;
        key.resize(v);
        for (size_t a = 0; a < first.size(); ++a)
            for (size_t b = a + 1; b < first.size(); ++b)
                key += Differs(&shots[first[a]].rgb[static_cast<size_t>(i) * 3], &shots[first[b]].rgb[static_cast<size_t>(i) * 3])
                           ? '1'
                           : '0';
        ++patterns[key];
    }
    std::vector<int> count(v * v, 0);
    for (const auto& [k, weight] : patterns) {
        auto group = [&k](size_t s) { return static_cast<int>(static_cast<unsigned char>(k[s])); };
        int groups = 0;
        for (size_t s = 0; s < v; ++s) groups = std::max(groups, group(s) + 1);
        auto differ = [&](int a, int b) {  // a < b
            return k[v + static_cast<size_t>(a * (2 * groups - a - 1) / 2 + (b - a - 1))] == '1';
        };
        for (size_t i = 0; i < v; ++i)
            for (size_t j = i + 1; j < v; ++j) {
                int a = group(i), b = group(j);
                if (a != b && differ(std::min(a, b), std::max(a, b))) count[i * v + j] += weight;
            }
    }
    Pair best;
    for (size_t i = 0; i < v; ++i)
        for (size_t j = i + 1; j < v; ++j)
            if (count[i * v + j] < best.pixels) best = {count[i * v + j], maps[i], maps[j]};
    return best;
}

std::vector<std::string> SchemaKeys() {
    if (Files::AssetDir().empty()) Files::SetAssetDir(ORVALIS_ASSET_DIR_BUILD);  // listed before any run starts
    pugi::xml_document doc;
    const std::string text = Files::LoadTextAsset("Game2LevelsSchema");
    doc.load_buffer(text.data(), text.size());
    std::vector<std::string> keys;
    for (pugi::xml_node s : doc.document_element().children("schema")) keys.push_back(s.attribute("key").value());
    return keys;
}

void Keys(const Div& d, std::set<std::pair<std::string, int>>& out) {
    if (d.DivType() == Div::DivTypes::Item) {
        const auto& item = static_cast<const DivItem&>(d);
        out.insert({item.BildFamily, item.BildIndex});
        return;
    }
    for (auto& c : static_cast<const DivGroup&>(d).Children) Keys(*c, out);
}

class Game2FairnessTest : public Game2ScreenTest, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        Start();
        d->LoadScene("Game2SceneGame");
        d->Frames(2);
        c = PlayScreen();
        ASSERT_NE(c, nullptr);
        res = c->clipartRes;
        // The question the screen opened with goes; the test draws its own.
        for (auto& ch : c->PanelAnswersContainer->children())
            if (ch->activeSelf()) ch->SetActive(false);
        for (GameObject*& a : answers) {
            a = GameObject::Instantiate(c->PanelAnswersTemplate, c->PanelAnswersContainer);
            a->SetActive(true);
        }
        // A second task panel below the first answers, moved by whole pixels so that both
        // draw alike: two variants a frame.
        tasks[0] = c->PanelTask;
        tasks[1] = GameObject::Instantiate(c->PanelTask, c->PanelTask->parent());
        tasks[1]->rect()->anchoredPosition.y -= 674.0f;
        // Only the pictures are drawn: the rest of the screen would only cost time.
        std::vector<GameObject*> kept{tasks[0], tasks[1], answers[0], answers[1], answers[2]};
        auto holdsKept = [&kept](GameObject* o) {
            for (GameObject* inner : kept)
                for (GameObject* p = inner; p; p = p->parent())
                    if (p == o) return true;
            return false;
        };
        for (GameObject* inner : kept)
            for (GameObject* o = inner; o && o->parent(); o = o->parent())
                for (auto& sibling : o->parent()->children())
                    if (!holdsKept(sibling.get())) sibling->SetActive(false);
    }

    // Every picture of every key's family appears in some round; keys of one family
    // take different pictures where the family has enough. The last round gives every
    // key its family's first picture, as a question may draw them: keys of one family
    // look alike then, and so do a flower and a sill object showing the same pot.
    void Assign(const std::set<std::pair<std::string, int>>& keys, int round, int rounds) {
        res->ResDictUsed.clear();
        std::map<std::string, int> nth;
        const bool alike = round == rounds - 1;
        for (auto& [family, index] : keys) {
            const auto& pictures = res->ResDict.at(family);
            const int k = alike ? -round : nth[family]++;
            res->ResDictUsed[family + std::to_string(index)] = pictures[static_cast<size_t>(round + k) % pictures.size()];
        }
    }

    static void Clear(GameObject* o, bool keepFirst) {
        std::vector<GameObject*> gone;
        for (size_t i = keepFirst ? 1 : 0; i < o->children().size(); ++i) gone.push_back(o->children()[i].get());
        for (GameObject* g : gone) GameObject::DestroyImmediate(g);
    }

    bool InFamily(const Game2ItemPicture* p, const char* family) const {
        const auto& pictures = res->ResDict.at(family);
        return std::find(pictures.begin(), pictures.end(), p->Picture()) != pictures.end();
    }

    // Hides every item of `root` but those the test keeps.
    template <class Keep>
    void HideItems(GameObject* root, Keep keep) {
        for (Game2ItemPicture* p : root->GetComponentsInChildren<Game2ItemPicture>())
            if (!keep(p)) p->gameObject()->SetActive(false);
    }

    std::vector<uint8_t> Render(int* width) {
        ForceRebuildLayout();
        for (GameObject* root : {tasks[0], tasks[1], answers[0], answers[1], answers[2]})
            for (Game2ItemPicture* p : root->GetComponentsInChildren<Game2ItemPicture>()) p->Fit();
        d->app().engine().RenderNow();
        *width = d->app().renderer().OutputWidth();
        return d->app().renderer().ReadPixels();
    }

    // Up to two variants as task pictures (seen from outside) and as answers (inside).
    void Draw(const std::vector<const Level*>& vs, std::vector<Crop>& taskShots, std::vector<Crop>& answerShots) {
        for (size_t i = 0; i < 2; ++i) {
            Clear(tasks[i], false);
            Clear(answers[i], true);  // the sky stays
            if (i >= vs.size()) continue;
            c->BuildTaskByModelDivGroup(tasks[i], *vs[i]->RootGroup, true);
            c->BuildTaskByModelDivGroup(answers[i], *vs[i]->RootGroup, false);
        }
        int w = 0;
        std::vector<uint8_t> px = Render(&w);
        for (size_t i = 0; i < vs.size(); ++i) {
            taskShots.push_back(CropOf(px, w, tasks[i]));
            answerShots.push_back(CropOf(px, w, answers[i]));
        }
    }

    // Pixels of the variant's answer where a pot or sill object covers the frame,
    // above the rows the pots stand on.
    int OverFrame(const Level& v) {
        for (GameObject* t : tasks) Clear(t, false);
        for (GameObject* a : answers) Clear(a, true);
        c->BuildTaskByModelDivGroup(answers[0], *v.RootGroup, false);  // frame and sill items
        c->BuildTaskByModelDivGroup(answers[1], *v.RootGroup, false);  // frame alone
        HideItems(answers[0], [&](const Game2ItemPicture* p) { return !InFamily(p, Game2LevelRes::curtain); });
        HideItems(answers[1], [&](const Game2ItemPicture* p) { return InFamily(p, Game2LevelRes::window); });
        int w = 0;
        std::vector<uint8_t> px = Render(&w);
        // The pictures themselves: the root group of each built answer, and the sky.
        const Crop items = CropOf(px, w, answers[0]->children().back().get());
        const Crop frame = CropOf(px, w, answers[1]->children().back().get());
        const Crop sky = CropOf(px, w, answers[2]->children().front().get());
        if (items.w != sky.w || items.h != sky.h || frame.w != sky.w || frame.h != sky.h) {
            ADD_FAILURE() << "the sky does not fill the picture";
            return -1;
        }
        int n = 0;
        const int rows = static_cast<int>(static_cast<float>(items.h) * (1.0f - kStandingBand));
        for (int i = 0; i < items.w * rows; ++i) {
            const size_t o = static_cast<size_t>(i) * 3;
            if (Differs(&frame.rgb[o], &sky.rgb[o]) && Differs(&items.rgb[o], &frame.rgb[o])) ++n;
        }
        return n;
    }

    struct Setup {
        Game2Model all;
        std::set<std::pair<std::string, int>> keys;
        int rounds = 1;
    };
    // Every variant of the schema, and as many picture rounds as its largest family has
    // pictures, and one more of alike pictures.
    Setup Prepare(const std::string& key) {
        Setup s{Game2ModelBuilder().CreateNewModel(key, 1 << 12), {}, 1};
        Keys(*s.all.PossibleAnswers.front()->RootGroup, s.keys);
        for (auto& k : s.keys) s.rounds = std::max(s.rounds, static_cast<int>(res->ResDict.at(k.first).size()));
        ++s.rounds;
        return s;
    }

    Game2GameController* c = nullptr;
    Game2LevelRes* res = nullptr;
    GameObject* tasks[2] = {};
    GameObject* answers[3] = {};
};

TEST_P(Game2FairnessTest, EveryPairOfVariantsDiffersVisiblyFromOutsideAndInside) {
    const std::string key = GetParam();
    Setup s = Prepare(key);
    answers[2]->SetActive(false);  // the glass test's
    {
        std::vector<Crop> t, a;
        const Level* v = s.all.PossibleAnswers.front().get();
        Draw({v, v}, t, a);
        ASSERT_TRUE(t[0].rgb == t[1].rgb && a[0].rgb == a[1].rgb) << "both slots draw a picture alike";
    }
    Pair task, answer;
    for (int round = 0; round < s.rounds; ++round) {
        Assign(s.keys, round, s.rounds);
        std::vector<Crop> taskShots, answerShots;
        std::vector<std::string> maps;
        const auto& all = s.all.PossibleAnswers;
        for (size_t i = 0; i < all.size(); i += 2) {
            std::vector<const Level*> two{all[i].get()};
            if (i + 1 < all.size()) two.push_back(all[i + 1].get());
            Draw(two, taskShots, answerShots);
            for (const Level* v : two) maps.push_back(v->FlippingMap);
        }
        Pair t = Closest(taskShots, maps), a = Closest(answerShots, maps);
        if (t.pixels < task.pixels) task = t;
        if (a.pixels < answer.pixels) answer = a;
        if (round == 0) {
            std::vector<Crop> t0, a0;
            Draw({all.front().get()}, t0, a0);
            for (GameObject* o : {tasks[1], answers[1]}) o->SetActive(false);  // the screen as a player sees it
            d->Screenshot(OutputPath("fair_" + key + ".png"));
            for (GameObject* o : {tasks[1], answers[1]}) o->SetActive(true);
        }
    }
    std::printf("%s: closest task pictures %d px (%s, %s), closest answers %d px (%s, %s)\n", key.c_str(), task.pixels,
                task.a.c_str(), task.b.c_str(), answer.pixels, answer.a.c_str(), answer.b.c_str());
    const bool easy = key.find("flowers_") != std::string::npos;
    EXPECT_GE(answer.pixels, easy ? kFairPixels : kAnswerPixels) << "answer pictures of " << answer.a << " and " << answer.b;
    EXPECT_GE(task.pixels, kFairPixels) << "task pictures of " << task.a << " and " << task.b;
}

// The flipping map of a variant with the places of one family's items blanked: variants
// alike in it draw alike once that family is hidden.
std::string MapWithout(const Level& v, const std::string& family) {
    std::string map = v.FlippingMap;
    size_t at = 0;
    auto walk = [&](const Div& d, auto& self) -> void {
        const size_t here = at++;
        if (d.DivType() == Div::DivTypes::Item) {
            if (static_cast<const DivItem&>(d).BildFamily == family) map[here] = 'N';
            return;
        }
        for (auto& ch : static_cast<const DivGroup&>(d).Children) self(*ch, self);
    };
    walk(*v.RootGroup, walk);
    return map;
}

// Seen from the room, pots, flower heads and sill objects stand in the glass, clear of
// the frame bars and the handle, whatever pictures a question draws and however the
// items are turned.
TEST_P(Game2FairnessTest, SillItemsStayInsideTheGlassInEveryAnswer) {
    const std::string key = GetParam();
    Setup s = Prepare(key);
    tasks[1]->SetActive(false);  // lies over the third answer
    for (int round = 0; round < s.rounds; ++round) {
        Assign(s.keys, round, s.rounds);
        std::set<std::string> drawn;  // curtains are hidden here, so their turns draw alike
        for (auto& v : s.all.PossibleAnswers) {
            if (!drawn.insert(MapWithout(*v, Game2LevelRes::curtain)).second) continue;
            const int n = OverFrame(*v);
            EXPECT_EQ(n, 0) << "variant " << v->FlippingMap << " in picture round " << round;
            if (n > 0) return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemas, Game2FairnessTest, ::testing::ValuesIn(SchemaKeys()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace orv::game2::test
