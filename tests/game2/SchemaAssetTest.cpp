// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>

#include "game2/model/Game2LevelsService.h"
#include "game2/model/Game2ModelBuilder.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"

namespace orv::game2 {

namespace {

// Checks the game-2 schemas in the built assets against the level table and against their own XML.
// SetUp records, per schema, the highest answer count a task asks for. The first test builds
// models through Game2ModelBuilder and compares all mirrored variants of a schema by the string
// Look makes of each. The second test skips the builder and reads the XML itself, for unique keys
// and for the picture list in its comment. An item whose family is not in this set fails the first
// test.
const std::set<std::string> kFamilies = {"empty", "window", "curtain", "flower", "sill_object"};

// What the player sees of an element, left to right on screen. Pictures are taken as
// asymmetric, except the empty spacer; the index is left out because two indexes of a
// family may draw the same picture, and flower and sill_object share pictures.
std::string Look(const Div& d, bool parentMirrored) {
    // Two flips cancel out: with a mirrored parent and DoFlip set, true != true gives false, so
    // the element is drawn the right way round again.
    const bool mirrored = parentMirrored != d.DoFlip;
    // The side values swap with the parent's mirroring only, because an element's own flip turns
    // its content and not its place. Left 10 and right 0 under a mirrored parent print as
    // [0,10,...].
    const int left = parentMirrored ? d.TransformRight : d.TransformLeft;
    const int right = parentMirrored ? d.TransformLeft : d.TransformRight;
    std::ostringstream s;
    s << "[" << left << "," << right << "," << d.FlexibleWidth << "]";
    if (d.DivType() == Div::DivTypes::Item) {
        const auto& item = static_cast<const DivItem&>(d);
        std::string kind = item.BildFamily == "sill_object" ? "flower" : item.BildFamily;
        s << kind;
        // A spacer gets no direction mark, so flipping it leaves the string unchanged and a
        // flippable spacer shows up as a duplicate look.
        if (kind != "empty") s << (mirrored ? "<" : ">");
        return s.str();
    }
    const auto& g = static_cast<const DivGroup&>(d);
    const bool horizontal = g.ContainerType == DivGroup::ContainerTypes::Horizontal;
    std::vector<std::string> parts;
    for (auto& c : g.Children) parts.push_back(Look(*c, mirrored));
    // Mirroring swaps the order only along the horizontal axis: a flipped row of window and flower
    // reads "flower< window<". Other containers keep their order.
    if (horizontal && mirrored) std::reverse(parts.begin(), parts.end());
    s << (horizontal ? "H(" : "S(");
    for (auto& p : parts) s << p << " ";
    s << ")";
    return s.str();
}

// Collects the leaves depth first. The pointers lead into the tree, so the model must outlive the
// list.
void Items(const Div& d, std::vector<const DivItem*>& out) {
    if (d.DivType() == Div::DivTypes::Item) {
        out.push_back(static_cast<const DivItem*>(&d));
        return;
    }
    for (auto& c : static_cast<const DivGroup&>(d).Children) Items(*c, out);
}

class Game2SchemaAssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        orv::Log::SetQuiet(true);
        orv::Files::SetAssetDir(ORVALIS_ASSET_DIR_BUILD);
        for (auto& level : Game2LevelsService().CreateLevelsList()) {
            for (auto& task : level->Tasks) {
                int& most = mostAnswers[task.SchemaName];
                most = std::max(most, task.MaxAnswers);
            }
        }
    }
    std::map<std::string, int> mostAnswers;  // schema -> the most answers a task asks of it
};

}  // namespace

TEST_F(Game2SchemaAssetTest, EverySchemaOfTheCatalogueMakesFullQuestions) {
    // Without this check an empty level list would let the loop below pass with nothing tested.
    ASSERT_EQ(mostAnswers.size(), 10u);
    Game2ModelBuilder builder;
    for (auto& [key, most] : mostAnswers) {
        SCOPED_TRACE(key);
        Game2Model one = builder.CreateNewModel(key, 1);
        const std::string& map = one.PossibleAnswers.at(0)->FlippingMap;
        EXPECT_EQ(map[0], 'N') << "the root group must not be flippable";
        // Each letter other than 'N' is one independent yes/no flip, so n of them give 2^n
        // variants; 3 give 8, enough for a task with up to 8 answers.
        const int n = static_cast<int>(std::count_if(map.begin(), map.end(), [](char c) { return c != 'N'; }));
        EXPECT_GE(1 << n, most) << n << " flippable elements";
        if (key.rfind("schema_hard_", 0) == 0) {
            EXPECT_GE(n, 6);
        }

        std::vector<const DivItem*> items;
        Items(*one.PossibleAnswers[0]->RootGroup, items);
        for (const DivItem* item : items) EXPECT_TRUE(kFamilies.count(item->BildFamily)) << item->BildFamily;

        // Every way of mirroring must look different, or a question would offer two
        // answers the player cannot tell apart.
        Game2Model all = builder.CreateNewModel(key, 1 << n);
        ASSERT_EQ(all.PossibleAnswers.size(), static_cast<size_t>(1) << n);
        std::map<std::string, std::string> looks;
        for (auto& v : all.PossibleAnswers) {
            // emplace keeps the first entry on a clash, so the message can name both flipping maps
            // that look the same.
            auto [it, added] = looks.emplace(Look(*v->RootGroup, false), v->FlippingMap);
            EXPECT_TRUE(added) << v->FlippingMap << " looks like " << it->second;
        }
    }
}

TEST_F(Game2SchemaAssetTest, KeysAreUniqueAndPictureKeysAreListed) {
    std::string text = orv::Files::LoadTextAsset("Game2LevelsSchema");
    pugi::xml_document doc;
    // pugixml drops comments by default; without parse_comments the header would stay empty and no
    // picture key would be found in it.
    ASSERT_TRUE(doc.load_string(text.c_str(), pugi::parse_default | pugi::parse_comments));
    std::set<std::string> keys;
    for (pugi::xml_node s : doc.document_element().children("schema")) {
        std::string k = s.attribute("key").value();
        // Keys that differ only in case count as duplicates. The lookup below uses the task's
        // schema name as it is, so that name has to be lower case.
        std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_TRUE(keys.insert(k).second) << "duplicate key " << k;
    }
    for (auto& [key, most] : mostAnswers) EXPECT_TRUE(keys.count(key)) << key;

    // The header comment lists every family+index key, for whoever draws the sprites.
    std::string header;
    for (pugi::xml_node n : doc.children())
        if (n.type() == pugi::node_comment) header += n.value();
    std::istringstream words(header);
    // Splits at white space only, so a key with a comma attached would not match.
    std::set<std::string> listed{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
    for (const pugi::xpath_node& x : doc.select_nodes("//div")) {
        std::string family = x.node().attribute("bildFamily").value();
        // A missing bildIndex counts as 0: a flower without one needs "flower0" in the list.
        std::string key = family + x.node().attribute("bildIndex").as_string("0");
        EXPECT_TRUE(listed.count(key)) << key << " is not listed in the header comment";
    }
}

}  // namespace orv::game2
