#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <string>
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
// once, all differ pairwise by at least this much at the play screen's size.
constexpr int kFairPixels = 900;
// What every other pair of variants reaches so far, from outside and inside: curtains
// seen through the frame from outside still differ by less than the easy answers do.
constexpr int kFloorPixels = 250;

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
    c.rgb.reserve(static_cast<size_t>(c.w * c.h * 3));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int ch = 0; ch < 3; ++ch) c.rgb.push_back(rgba[static_cast<size_t>((y * width + x) * 4 + ch)]);
    return c;
}

// Counting stops at `enough`: a pair that reaches it is fair, whatever else differs.
int Differing(const Crop& a, const Crop& b, const std::vector<int>& where, int enough) {
    int n = 0;
    for (int i : where) {
        if (n >= enough) break;
        const uint8_t* p = &a.rgb[static_cast<size_t>(i) * 3];
        const uint8_t* q = &b.rgb[static_cast<size_t>(i) * 3];
        if (std::abs(p[0] - q[0]) > kChannelStep || std::abs(p[1] - q[1]) > kChannelStep ||
            std::abs(p[2] - q[2]) > kChannelStep)
            ++n;
    }
    return n;
}

// The pixels at which any two of the pictures differ: only there can a pair differ.
std::vector<int> Varying(const std::vector<Crop>& shots) {
    std::vector<int> where;
    const int n = shots.front().w * shots.front().h;
    for (int i = 0; i < n; ++i)
        for (const Crop& s : shots)
            if (std::abs(s.rgb[i * 3] - shots[0].rgb[i * 3]) > 0 || std::abs(s.rgb[i * 3 + 1] - shots[0].rgb[i * 3 + 1]) > 0 ||
                std::abs(s.rgb[i * 3 + 2] - shots[0].rgb[i * 3 + 2]) > 0) {
                where.push_back(i);
                break;
            }
    return where;
}

struct Pair {
    int pixels = 1 << 30;
    std::string a, b;
};

Pair Closest(const std::vector<Crop>& shots, const std::vector<std::string>& maps) {
    const std::vector<int> where = Varying(shots);
    Pair best;
    for (size_t i = 0; i < shots.size(); ++i)
        for (size_t j = i + 1; j < shots.size(); ++j) {
            int n = Differing(shots[i], shots[j], where, std::min(best.pixels, kFairPixels));

            if (n < best.pixels) best = {n, maps[i], maps[j]};
        }
    return best;
}

std::vector<std::string> SchemaKeys() {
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

class Game2FairnessTest : public Game2ScreenTest {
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
        answer = GameObject::Instantiate(c->PanelAnswersTemplate, c->PanelAnswersContainer);
        answer->SetActive(true);
        // Only the two pictures are drawn: the rest of the screen would only cost time.
        auto holds = [](GameObject* o, GameObject* inner) {
            for (GameObject* p = inner; p; p = p->parent())
                if (p == o) return true;
            return false;
        };
        for (GameObject* o = c->PanelTask; o && o->parent(); o = o->parent())
            for (auto& sibling : o->parent()->children())
                if (!holds(sibling.get(), c->PanelTask) && !holds(sibling.get(), answer)) sibling->SetActive(false);
        for (GameObject* o = answer; o && o->parent(); o = o->parent())
            for (auto& sibling : o->parent()->children())
                if (!holds(sibling.get(), c->PanelTask) && !holds(sibling.get(), answer)) sibling->SetActive(false);
    }

    // Every picture of every key's family appears in some round; keys of one family
    // take different pictures where the family has enough.
    void Assign(const std::set<std::pair<std::string, int>>& keys, int round) {
        res->ResDictUsed.clear();
        std::map<std::string, int> nth;
        for (auto& [family, index] : keys) {
            const auto& pictures = res->ResDict.at(family);
            const int k = nth[family]++;
            res->ResDictUsed[family + std::to_string(index)] = pictures[static_cast<size_t>(round + k) % pictures.size()];
        }
    }

    static void Clear(GameObject* o, bool keepFirst) {
        std::vector<GameObject*> gone;
        for (size_t i = keepFirst ? 1 : 0; i < o->children().size(); ++i) gone.push_back(o->children()[i].get());
        for (GameObject* g : gone) GameObject::DestroyImmediate(g);
    }

    // The variant as the task picture (seen from outside) and as an answer (inside).
    std::pair<Crop, Crop> Draw(const Level& v) {
        Clear(c->PanelTask, false);
        Clear(answer, true);  // the sky stays
        c->BuildTaskByModelDivGroup(c->PanelTask, *v.RootGroup, true);
        c->BuildTaskByModelDivGroup(answer, *v.RootGroup, false);
        ForceRebuildLayout();
        for (GameObject* root : {c->PanelTask, answer})
            for (Game2ItemPicture* p : root->GetComponentsInChildren<Game2ItemPicture>()) p->Fit();
        d->app().engine().RenderNow();
        std::vector<uint8_t> px = d->app().renderer().ReadPixels();
        const int w = d->app().renderer().OutputWidth();
        return {CropOf(px, w, c->PanelTask), CropOf(px, w, answer)};
    }

    struct Result {
        Pair task, answer;
    };
    Result Measure(const std::string& key, const std::string& shotPrefix = "") {
        Game2Model all = Game2ModelBuilder().CreateNewModel(key, 1 << 12);
        std::set<std::pair<std::string, int>> keys;
        Keys(*all.PossibleAnswers.front()->RootGroup, keys);
        int rounds = 1;
        for (auto& k : keys) rounds = std::max(rounds, static_cast<int>(res->ResDict.at(k.first).size()));
        Result r;
        for (int round = 0; round < rounds; ++round) {
            Assign(keys, round);
            std::vector<Crop> tasks, answers;
            std::vector<std::string> maps;
            for (auto& v : all.PossibleAnswers) {
                auto [t, a] = Draw(*v);
                tasks.push_back(std::move(t));
                answers.push_back(std::move(a));
                maps.push_back(v->FlippingMap);
            }
            Pair t = Closest(tasks, maps), a = Closest(answers, maps);
            if (t.pixels < r.task.pixels) r.task = t;
            if (a.pixels < r.answer.pixels) r.answer = a;
            if (round == 0 && !shotPrefix.empty()) {
                Draw(*all.PossibleAnswers.front());
                d->Screenshot(OutputPath(shotPrefix + key + ".png"));
            }
        }
        return r;
    }

    Game2GameController* c = nullptr;
    Game2LevelRes* res = nullptr;
    GameObject* answer = nullptr;
};

TEST_F(Game2FairnessTest, EveryPairOfVariantsDiffersVisiblyFromOutsideAndInside) {
    for (const std::string& key : SchemaKeys()) {
        SCOPED_TRACE(key);
        Result r = Measure(key, "fair_");
        const bool easy = key.rfind("schema_flowers_", 0) == 0;
        EXPECT_GE(r.answer.pixels, easy ? kFairPixels : kFloorPixels)
            << "answer pictures of " << r.answer.a << " and " << r.answer.b;
        EXPECT_GE(r.task.pixels, easy ? kFairPixels : kFloorPixels)
            << "task pictures of " << r.task.a << " and " << r.task.b;
    }
}

}  // namespace
}  // namespace orv::game2::test
