// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "game2/model/Game2ModelBuilder.h"
#include "platform/core/Log.h"
#include "platform/services/Random.h"

namespace orv::game2 {

using orv::Log;
using orv::Random;

namespace {

// Checks how schema text becomes a question: the builder finds a schema by key, reads its element
// tree and makes variants that differ in which elements are mirrored. Each variant carries a map
// with one letter per element in pre-order, where 'N' is a fixed element and '0' or '1' a
// flippable one left as it is or mirrored. The helpers write schemas, list a built tree in that
// same order and read its flips, so map and tree can be compared place by place. Choices come from
// the shared Random, so tests that expect certain draws seed it directly before the call.
std::string Doc(const std::string& schemas) { return "<schemas>" + schemas + "</schemas>"; }
std::string Schema(const std::string& key, const std::string& root) {
    return "<schema key=\"" + key + "\">" + root + "</schema>";
}

// Pre-order list of the tree's elements, root first.
void Flatten(const Div& d, std::vector<const Div*>& out) {
    out.push_back(&d);
    // The type is asked first because the cast is valid only for a group; items have no children
    // to visit.
    if (d.DivType() == Div::DivTypes::Group)
        for (auto& c : static_cast<const DivGroup&>(d).Children) Flatten(*c, out);
}
std::vector<const Div*> Flatten(const Level& l) {
    std::vector<const Div*> out;
    Flatten(*l.RootGroup, out);
    return out;
}
// Gives one digit per element in map order, but without 'N': a fixed element and an unmirrored one
// both read as '0', so the map NNN10 looks like 00010.
std::string DoFlips(const Level& l) {
    std::string s;
    for (const Div* d : Flatten(l)) s += d->DoFlip ? '1' : '0';
    return s;
}

// Returns the message of the failure, or an empty text when the model was built. A request that
// wrongly succeeds therefore fails the callers' search for a message part.
std::string ErrorOf(const Game2ModelBuilder& b, const std::string& key, int maxAnswer) {
    try {
        b.CreateNewModel(key, maxAnswer);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// Three items, first and third flippable.
const std::string kN0N0 = Schema("n0n0",
    "<divGroup><div canFlip='1' bildFamily='flower'/><div bildFamily='empty'/><div canFlip='1' bildFamily='flower'/></divGroup>");
// One flippable item and two fixed ones below a fixed root: base map N0NN, two variants.
const std::string kN0NN = Schema("n0nn",
    "<divGroup><div canFlip='1' bildFamily='curtain'/><div/><div/></divGroup>");
// root(A, G(B, C)) with B and C flippable.
const std::string kNested = Schema("nested",
    "<divGroup><div bildFamily='window'/>"
    "<divGroup containerType='horizontal'><div canFlip='1' bildFamily='flower' bildIndex='1'/>"
    "<div canFlip='1' bildFamily='flower' bildIndex='2'/></divGroup></divGroup>");
// The root claims a flippable position; only one real element is flippable.
const std::string kFlippableRoot = Schema("flip_root",
    "<divGroup canFlip='1'><div canFlip='1' bildFamily='curtain'/><div bildFamily='window'/></divGroup>");

// The log is shared by all tests, so its recent entries are cleared before each one. The builder
// holds all four schemas above, and the tests choose among them by key.
class Game2ModelBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearRecent();
    }
    Game2ModelBuilder builder = Game2ModelBuilder::WithSchemaText(Doc(kN0N0 + kN0NN + kNested + kFlippableRoot));
};

}  // namespace

TEST_F(Game2ModelBuilderTest, BaseMapAndEveryVariantInOrder) {
    struct Case {
        std::string key, base;
        std::vector<std::string> all;
    };
    const Case cases[] = {
        {"n0n0", "N0N0", {"N0N0", "N0N1", "N1N0", "N1N1"}},
        {"n0nn", "N0NN", {"N0NN", "N1NN"}},
        {"nested", "NNN00", {"NNN00", "NNN01", "NNN10", "NNN11"}},
        {"flip_root", "00N", {"00N", "01N", "10N", "11N"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // 100 is more than any of these schemas can give, so every variant comes back. They come
        // in drawn order, hence the comparison as sets.
        Game2Model m = builder.CreateNewModel(c.key, 100);
        std::set<std::string> maps;
        for (auto& v : m.PossibleAnswers) maps.insert(v->FlippingMap);
        EXPECT_EQ(maps, std::set<std::string>(c.all.begin(), c.all.end()));
        // The full list has a fixed order, compared exactly: it counts up in binary, with the last
        // flippable place changing fastest.
        EXPECT_EQ(Game2ModelBuilder::BuildAllowedMapsByTaskMap(c.base), c.all);
    }
    // Three flippable places, and 5 is 101 in binary; the digits fill the zeros from left to right
    // and skip the N's, giving 1N0N1.
    EXPECT_EQ(Game2ModelBuilder::BuildAllowedMapsByTaskMap("0N0N0").at(5), "1N0N1");
}

TEST_F(Game2ModelBuilderTest, MapIsAppliedInPreOrderAndNeverToTheRoot) {
    // The schema has two flippable items and so four variants. Asking for 4 takes them all, which
    // makes sure that NNN10 is among them whatever is drawn.
    Game2Model m = builder.CreateNewModel("nested", 4);
    bool sawNNN10 = false;
    for (auto& v : m.PossibleAnswers) {
        if (v->FlippingMap != "NNN10") continue;
        sawNNN10 = true;
        // root, A, G, B, C: only B is mirrored.
        EXPECT_EQ(DoFlips(*v), "00010");
    }
    // Without this the test would also pass if the loop had skipped every variant.
    EXPECT_TRUE(sawNNN10);

    // The root's own position is never applied: two maps that differ only there look alike.
    Game2Model r = builder.CreateNewModel("flip_root", 4);
    std::vector<std::string> looks;
    for (auto& v : r.PossibleAnswers) {
        EXPECT_FALSE(v->RootGroup->DoFlip);
        // Only the middle place shows: the first belongs to the root and the third is fixed. The
        // maps 01N and 11N both look like 010.
        EXPECT_EQ(DoFlips(*v), std::string("0") + v->FlippingMap[1] + "0");
        looks.push_back(DoFlips(*v));
    }
    std::sort(looks.begin(), looks.end());
    // Sorted because the draw order varies. Four different maps leave two looks, each seen twice.
    EXPECT_EQ(looks, (std::vector<std::string>{"000", "000", "010", "010"}));
}

TEST_F(Game2ModelBuilderTest, AnswerCountIsTheSmallerOfMaxAnswerAndAllVariants) {
    // In "six" the inner group is flippable itself and counts along with the five items, giving
    // 2^6 = 64 variants; "three" gives 8.
    auto b = Game2ModelBuilder::WithSchemaText(Doc(
        kN0N0 +
        Schema("three", "<divGroup><div canFlip='1'/><div canFlip='1'/><div canFlip='1'/></divGroup>") +
        Schema("six", "<divGroup containerType='horizontal'><div canFlip='1'/><div canFlip='1'/><div canFlip='1'/>"
                      "<divGroup canFlip='1'><div canFlip='1'/><div canFlip='1'/></divGroup></divGroup>")));
    struct Case {
        std::string key;
        int maxAnswer;
        size_t expected;
    };
    const Case cases[] = {{"n0n0", 6, 4}, {"n0n0", 1, 1}, {"n0n0", 4, 4}, {"three", 5, 5}, {"three", 8, 8},
                          {"six", 40, 40}, {"six", 64, 64}, {"six", 1000, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " " + std::to_string(c.maxAnswer));
        for (uint64_t seed = 1; seed <= 5; ++seed) {
            Random::Seed(seed);
            // Cleared for each round so that the log check at the end sees the entries of this one
            // call.
            Log::ClearRecent();
            Game2Model m = b.CreateNewModel(c.key, c.maxAnswer);
            ASSERT_EQ(m.PossibleAnswers.size(), c.expected);
            std::set<std::string> maps;
            // Map length and element count must agree in every variant, since each letter belongs
            // to the element at the same pre-order place.
            const size_t shape = Flatten(*m.PossibleAnswers[0]).size();
            for (auto& v : m.PossibleAnswers) {
                maps.insert(v->FlippingMap);
                ASSERT_EQ(v->FlippingMap.size(), shape);
                ASSERT_EQ(Flatten(*v).size(), shape);
                // DoFlip follows the map everywhere below the root.
                std::string expect = v->FlippingMap;
                // The root is not mirrored whatever its letter says, so its place is set to '0'
                // before the comparison.
                expect[0] = '0';
                std::replace(expect.begin(), expect.end(), 'N', '0');
                EXPECT_EQ(DoFlips(*v), expect);
            }
            // As many different maps as variants: none was drawn twice.
            EXPECT_EQ(maps.size(), c.expected);
            ASSERT_GE(m.AnswerIndex, 0);
            ASSERT_LT(m.AnswerIndex, static_cast<int>(c.expected));
            EXPECT_EQ(m.Answer, m.PossibleAnswers[static_cast<size_t>(m.AnswerIndex)].get());
            // Compares the whole list, so exactly one entry is allowed for a built model.
            EXPECT_EQ(Log::Recent(), std::vector<std::string>{"D Count: " + std::to_string(c.expected)});
        }
    }
}

// The choice draws k below the number of remaining maps and takes the remaining map at
// place k; then the answer index is drawn. Checked against that procedure run on the
// full list.
TEST_F(Game2ModelBuilderTest, DrawsFollowTheRemainingListProcedure) {
    // Four flippable places give 16 maps, so the counts below cover a part of the list, all of it,
    // and a request for more than there is.
    const std::string base = "N0N00N0";
    for (uint64_t seed : {1u, 7u, 42u, 1234u}) {
        for (int maxCount : {1, 3, 10, 16, 20}) {
            Random::Seed(seed);
            std::vector<std::string> remaining = Game2ModelBuilder::BuildAllowedMapsByTaskMap(base);
            std::vector<std::string> expected;
            while (static_cast<int>(expected.size()) < maxCount && !remaining.empty()) {
                // The upper bound is exclusive: k is used directly as an index into what remains.
                int k = Random::Range(0, static_cast<int>(remaining.size()));
                expected.push_back(remaining[static_cast<size_t>(k)]);
                // Erasing keeps the order of the rest, which the next k depends on. Moving the
                // last map into the gap would give other results from the same draws.
                remaining.erase(remaining.begin() + k);
            }
            // Seeding again replays the same numbers, so the results match only if the builder
            // draws equally often and with the same bounds, up to the last map.
            Random::Seed(seed);
            EXPECT_EQ(Game2ModelBuilder::GetAnswersFlippingMaps(base, maxCount), expected) << seed << " " << maxCount;
        }
    }
    // The whole question: the maps, then the answer index, from one seed.
    Random::Seed(99);
    std::vector<std::string> maps = Game2ModelBuilder::GetAnswersFlippingMaps("NNN00", 3);
    // Has to follow the maps directly. One more draw anywhere inside CreateNewModel would shift
    // the answer index and break the match below.
    int answer = Random::Range(0, 3);
    Random::Seed(99);
    Game2Model m = builder.CreateNewModel("nested", 3);
    ASSERT_EQ(m.PossibleAnswers.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(m.PossibleAnswers[i]->FlippingMap, maps[i]);
    EXPECT_EQ(m.AnswerIndex, answer);
}

TEST_F(Game2ModelBuilderTest, ReadsAttributesAsWritten) {
    // Mixes in things that must not become elements: a child inside an item, a tag with a capital
    // letter, an unknown tag, loose text and a comment.
    auto b = Game2ModelBuilder::WithSchemaText(Doc(Schema("attrs",
        "<divGroup containerType='HORIZONTAL' TransformLeft='7'>"
        "  <div bildFamily='curtain' bildIndex='2' flexibleWidth='3' TransformRight='30' canFlip='1'>"
        "    <div bildFamily='flower'/></div>"
        "  <Div bildFamily='flower'/><item/>text<!-- note -->"
        "  <divGroup containerType='horizontl' flexibleWidth=''><div canFlip='true'/><div canFlip=' 1'/></divGroup>"
        "  <divGroup containerType='Stack'><div bildFamily='sill_object' bildIndex='-1'/></divGroup>"
        "  <divGroup><div/></divGroup>"
        "</divGroup>")));
    Game2Model m = b.CreateNewModel("ATTRS", 1);
    const Level& l = *m.PossibleAnswers.at(0);
    std::string base = l.FlippingMap;
    // The single variant is drawn at random and may be mirrored, so each '1' is turned back into
    // '0' to get the base map.
    std::replace(base.begin(), base.end(), '1', '0');
    // Nine places: the root, the curtain item, the misspelled group with two items, the Stack
    // group with one and the bare group with one. Anything else in the text would make the map
    // longer.
    EXPECT_EQ(base, "N0NNNNNNN");
    const DivGroup& root = *l.RootGroup;
    EXPECT_EQ(root.ContainerType, DivGroup::ContainerTypes::Horizontal);
    EXPECT_EQ(root.TransformLeft, 7);
    EXPECT_EQ(root.FlexibleWidth, 0);  // no width in the schema
    ASSERT_EQ(root.Children.size(), 4u);

    const auto& item = static_cast<const DivItem&>(*root.Children[0]);
    ASSERT_EQ(item.DivType(), Div::DivTypes::Item);
    EXPECT_EQ(item.BildFamily, "curtain");
    EXPECT_EQ(item.BildIndex, 2);
    EXPECT_EQ(item.FlexibleWidth, 3);
    EXPECT_EQ(item.TransformLeft, 0);
    EXPECT_EQ(item.TransformRight, 30);
    EXPECT_TRUE(item.CanFlip);

    const auto& misspelled = static_cast<const DivGroup&>(*root.Children[1]);
    // A container type that is not recognised falls back to Stack instead of failing, while
    // HORIZONTAL is accepted in capitals.
    EXPECT_EQ(misspelled.ContainerType, DivGroup::ContainerTypes::Stack);
    // An empty flexibleWidth reads as 0, the same as none given.
    EXPECT_EQ(misspelled.FlexibleWidth, 0);
    EXPECT_FALSE(misspelled.Children[0]->CanFlip);  // "true" is not "1"
    EXPECT_FALSE(misspelled.Children[1]->CanFlip);  // nor is " 1"

    const auto& stack = static_cast<const DivGroup&>(*root.Children[2]);
    EXPECT_EQ(stack.ContainerType, DivGroup::ContainerTypes::Stack);
    // A negative index is read as written, not refused or raised to 0.
    EXPECT_EQ(static_cast<const DivItem&>(*stack.Children[0]).BildIndex, -1);
    const auto& bare = static_cast<const DivItem&>(*static_cast<const DivGroup&>(*root.Children[3]).Children[0]);
    EXPECT_EQ(bare.BildIndex, 0);
    EXPECT_TRUE(bare.BildFamily.empty());
}

TEST_F(Game2ModelBuilderTest, KeysIgnoreCaseAndTheFirstMatchWins) {
    auto b = Game2ModelBuilder::WithSchemaText(Doc(
        Schema("SCHEMA_HARD_01", "<divGroup><div canFlip='1'/></divGroup>") +
        Schema("schema_hard_01", "<divGroup><div canFlip='1'/><div canFlip='1'/></divGroup>") +
        "<other key='x'><divGroup><div canFlip='1'/></divGroup></other>"));
    Game2Model m = b.CreateNewModel("schema_hard_01", 10);
    // The first schema has one flippable item, so 2 variants with maps of two letters. The second
    // would have given 4 variants with maps of three.
    EXPECT_EQ(m.PossibleAnswers.size(), 2u);
    EXPECT_EQ(m.PossibleAnswers[0]->FlippingMap.size(), 2u);
    // The key "x" does exist in the text, but on an element that is not a schema, so it does not
    // count.
    EXPECT_EQ(ErrorOf(b, "x", 1), "Level 'x' not exists.");
    // A key must match as a whole; the beginning of an existing one is not enough.
    EXPECT_EQ(ErrorOf(b, "schema_hard_0", 1), "Level 'schema_hard_0' not exists.");
}

TEST_F(Game2ModelBuilderTest, FaultyRequestsAndSchemasFailWithAMessage) {
    // Each schema breaks one rule. In "root_only" the root's own flag does not help, because
    // mirroring the root changes nothing to be seen.
    auto b = Game2ModelBuilder::WithSchemaText(Doc(
        kN0N0 +
        Schema("fixed", "<divGroup><div/><divGroup><div/></divGroup></divGroup>") +
        Schema("root_only", "<divGroup canFlip='1'><div/></divGroup>") +
        Schema("no_root", "<div canFlip='1'/>") +
        Schema("bad_width", "<divGroup><div canFlip='1' flexibleWidth='wide'/></divGroup>") +
        Schema("bad_inset", "<divGroup><div canFlip='1' TransformLeft='3px'/></divGroup>") +
        Schema("empty_index", "<divGroup><div canFlip='1' bildIndex=''/></divGroup>")));
    struct Case {
        std::string key;
        int maxAnswer;
        std::string part;  // of the message
    };
    const Case cases[] = {
        {"n0n0", 0, "at least 1"},
        {"n0n0", -3, "at least 1"},
        {"fixed", 4, "no flippable element"},
        {"root_only", 4, "no flippable element below its root"},
        {"no_root", 4, "no root divGroup"},
        {"bad_width", 4, "'flexibleWidth' has the value 'wide'"},
        {"bad_inset", 4, "'TransformLeft' has the value '3px'"},
        {"empty_index", 4, "'bildIndex' has the value ''"},
    };
    for (const Case& c : cases) {
        std::string e = ErrorOf(b, c.key, c.maxAnswer);
        // Looks for a part of the message only, so the wording around it may change; the key and
        // the full message are printed when it is not found.
        EXPECT_NE(e.find(c.part), std::string::npos) << c.key << ": " << e;
    }
    // WithSchemaText runs outside the try block of ErrorOf, so unreadable text must be reported by
    // CreateNewModel and not while the builder is made.
    EXPECT_NE(ErrorOf(Game2ModelBuilder::WithSchemaText("<schemas><schema"), "n0n0", 1).find("cannot be read"),
              std::string::npos);

    // A map without a single '0' offers nothing to mirror and is refused by both functions.
    EXPECT_THROW(Game2ModelBuilder::BuildAllowedMapsByTaskMap("NNN"), std::runtime_error);
    EXPECT_THROW(Game2ModelBuilder::GetAnswersFlippingMaps("NN", 3), std::runtime_error);
    // A count of 0 is an empty answer here, while CreateNewModel refuses it with a message.
    EXPECT_TRUE(Game2ModelBuilder::GetAnswersFlippingMaps("N0", 0).empty());
    // Too many flippable elements is refused at once instead of exhausting memory.
    EXPECT_THROW(Game2ModelBuilder::BuildAllowedMapsByTaskMap("N" + std::string(21, '0')), std::runtime_error);
    // Drawing goes further than listing: 21 flippable places mean 2,097,152 maps to list and are
    // refused above, yet 30 work here. With 31 there would be 2^31 maps, one more than a signed
    // 32-bit int can hold.
    EXPECT_THROW(Game2ModelBuilder::GetAnswersFlippingMaps("N" + std::string(31, '0'), 2), std::runtime_error);
    // Three maps out of 2^30 have to be drawn without building the full list.
    EXPECT_EQ(Game2ModelBuilder::GetAnswersFlippingMaps("N" + std::string(30, '0'), 3).size(), 3u);
}

}  // namespace orv::game2
