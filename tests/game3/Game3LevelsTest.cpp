// SPDX-License-Identifier: MIT
#include <algorithm>
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "Game3TestDataDir.h"
#include "game3/model/Game3Context.h"
#include "game3/model/Game3LevelDataService.h"

namespace orv::game3 {

namespace {

// Exercises the level service through the file it stores its states in. A test puts XML there
// itself or lets the service's save calls do it, then looks at the outcome from two sides:
// GetLevels gives the service's merged table, while ReadFile parses the file independently.
// SavedLevel keeps attributes as raw strings, so comparisons see the exact spelling on disk, and
// its equality and stream output let gtest compare and print whole lists. Within a test, saves
// build on what is already in the file, so the order of calls matters.
struct SavedLevel {
    std::string levelNr, isOpen, bestResult;
    bool operator==(const SavedLevel&) const = default;
};
std::ostream& operator<<(std::ostream& os, const SavedLevel& s) {
    return os << "{" << s.levelNr << "," << s.isOpen << "," << s.bestResult << "}";
}

class Game3LevelsTest : public Game3DataDirTest {
protected:
    Game3LevelDataService service;

    // The elements go in unescaped between a valid declaration and root, so a test can break a
    // single level here; damage to the document as a whole has to go through Write directly.
    void WriteLevels(const std::string& elements) {
        Write(Game3LevelDataService::FILENAME_levels_states,
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<data>" + elements + "</data>");
    }

    // The file as written: root "data", then one entry per "level", checking that
    // every element has exactly the three attributes in their order and no children.
    std::vector<SavedLevel> ReadFile() {
        std::vector<SavedLevel> out;
        pugi::xml_document doc;
        // pugixml drops the XML declaration under parse_default; without parse_declaration the
        // first child would be the root and the declaration check below would fail.
        pugi::xml_parse_result r =
            doc.load_file(service.Fullpathfile().c_str(), pugi::parse_default | pugi::parse_declaration);
        // The checks here are EXPECT because gtest's ASSERT macros need a function returning void.
        // After a failed parse the code runs on, which pugixml allows since null nodes and
        // attributes yield empty strings.
        EXPECT_TRUE(r) << r.description();
        pugi::xml_node decl = doc.first_child();
        EXPECT_EQ(decl.type(), pugi::node_declaration);
        EXPECT_STREQ(decl.attribute("version").value(), "1.0");
        EXPECT_STREQ(doc.document_element().name(), "data");
        for (pugi::xml_node e : doc.document_element().children()) {
            EXPECT_STREQ(e.name(), "level");
            EXPECT_FALSE(e.first_child()) << "no child nodes";
            // Comparing the whole list of names at once catches a missing, an extra and a
            // reordered attribute alike.
            std::vector<std::string> names;
            for (pugi::xml_attribute a : e.attributes()) names.push_back(a.name());
            EXPECT_EQ(names, (std::vector<std::string>{"levelNr", "isOpen", "bestResult"}));
            out.push_back({e.attribute("levelNr").value(), e.attribute("isOpen").value(),
                           e.attribute("bestResult").value()});
        }
        return out;
    }
};

}  // namespace

TEST_F(Game3LevelsTest, WithoutAFileTheTableHoldsSixLevelsAndOnlyTheFirstIsOpen) {
    std::vector<Game3LevelData> levels = service.GetLevels();
    ASSERT_EQ(levels.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const Game3LevelData& l = levels[static_cast<size_t>(i)];
        SCOPED_TRACE(l.LevelNr);
        EXPECT_EQ(l.LevelNr, i + 1);
        EXPECT_EQ(l.FieldSize, i + 2);
        EXPECT_EQ(l.StepsFrom, 1);
        EXPECT_EQ(l.ShowStepTimeSecFrom, 2.0f);
        EXPECT_EQ(l.ShowStepTimeChangeOver, 0.1f);
        EXPECT_EQ(l.ShowStepTimeMinValue, 0.5f);
        // The first level has its own threshold, 7, and the other five share 10.
        EXPECT_EQ(l.NextLevelAfterStep, i == 0 ? 7 : 10);
        EXPECT_EQ(l.IsOpen, i == 0);
        EXPECT_EQ(l.BestResult, 0);
    }
    EXPECT_EQ(service.Fullpathfile(), orv::Files::Join(dir.string(), "game3_levels_states.dat"));
    EXPECT_FALSE(orv::Files::Exists(service.Fullpathfile())) << "reading never creates the file";
}

TEST_F(Game3LevelsTest, EveryCallBuildsItsOwnObjects) {
    std::vector<Game3LevelData> a = service.GetLevels();
    // Level 4 starts closed with a best of 0, so a change leaking into the second list would show.
    a[3].IsOpen = true;
    a[3].BestResult = 9;
    std::vector<Game3LevelData> b = service.GetLevels();
    EXPECT_FALSE(b[3].IsOpen);
    EXPECT_EQ(b[3].BestResult, 0);
}

TEST_F(Game3LevelsTest, StepTimesShortenPerTaskInSinglePrecisionDownToTheMinimum) {
    // Exact floats: a double-precision computation gives 1.1f, 0.7f, 0.59999996f at tasks 10, 14, 15.
    const std::vector<std::pair<int, float>> times{
        {1, 2.0f}, {2, 1.9f}, {6, 1.5f}, {10, 1.0999999f}, {11, 1.0f},
        {14, 0.699999928f}, {15, 0.6f}, {16, 0.5f}, {40, 0.5f}, {1000, 0.5f}};
    // Task 1 gets the full 2.0 and each later task 0.1 less: task 11 gets 2.0 - 10 * 0.1 = 1.0 and
    // task 16 reaches 0.5, where tasks 40 and 1000 stay. EXPECT_EQ allows no tolerance, so
    // reordering the arithmetic can break this.
    for (const Game3LevelData& l : service.GetLevels())
        for (auto [task, expected] : times) EXPECT_EQ(l.GetStepTimeByTaskNr(task), expected) << "level " << l.LevelNr << " task " << task;

    // These three values are exact in binary, so rounding cannot blur the edge: task 3 gives 1.0 -
    // 2 * 0.25 = 0.5, and task 4 would give 0.25 but is held at 0.5.
    Game3LevelData exact;
    exact.ShowStepTimeSecFrom = 1.0f;
    exact.ShowStepTimeChangeOver = 0.25f;
    exact.ShowStepTimeMinValue = 0.5f;
    EXPECT_EQ(exact.GetStepTimeByTaskNr(3), 0.5f) << "reaching the minimum exactly";
    EXPECT_EQ(exact.GetStepTimeByTaskNr(4), 0.5f);
}

TEST_F(Game3LevelsTest, SavedStatesOpenLevelsAndRaiseBestResults) {
    struct Case {
        const char* name;
        std::string elements;
        std::vector<std::pair<bool, int>> expected;  // IsOpen, BestResult of levels 1..6
    };
    const std::pair<bool, int> closed{false, 0};
    // Opening is sticky, while a later nonzero result replaces an earlier one even if lower: for
    // level 2, "true, 6" followed by "false, 4" ends open with 4. A later 0 leaves the 4 of level
    // 1 alone.
    const std::vector<Case> cases{
        {"one saved level", R"(<level levelNr="3" isOpen="true" bestResult="5" />)",
         {{true, 0}, closed, {true, 5}, closed, closed, closed}},
        {"an unknown level changes nothing", R"(<level levelNr="9" isOpen="true" bestResult="5" />)",
         {{true, 0}, closed, closed, closed, closed, closed}},
        {"a saved false never closes level 1, a saved 0 never lowers",
         R"(<level levelNr="1" isOpen="false" bestResult="4" /><level levelNr="1" isOpen="false" bestResult="0" />)",
         {{true, 4}, closed, closed, closed, closed, closed}},
        {"two elements for one level apply in order",
         R"(<level levelNr="2" isOpen="true" bestResult="6" /><level levelNr="2" isOpen="false" bestResult="4" />)",
         {{true, 0}, {true, 4}, closed, closed, closed, closed}},
        {"space and case in values are tolerated",
         R"(<level levelNr=" 5 " isOpen="True" bestResult="+7" />)",
         {{true, 0}, closed, closed, closed, {true, 7}, closed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteLevels(c.elements);
        // One service object reads all the cases, so level 3 being closed again in the second case
        // also shows that GetLevels reads the file anew.
        std::vector<Game3LevelData> levels = service.GetLevels();
        // Fatal, because the loop below indexes six entries.
        ASSERT_EQ(levels.size(), 6u);
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(levels[i].IsOpen, c.expected[i].first) << "level " << i + 1;
            EXPECT_EQ(levels[i].BestResult, c.expected[i].second) << "level " << i + 1;
        }
    }
}

TEST_F(Game3LevelsTest, SavesWriteTheFileInItsFormat) {
    // Level 2 unlocked, then level 1 finished with 8.
    service.SaveLevelDataIsOpen(2);
    service.SaveLevelDataBestResult(1, 8);
    // Elements stand in the order they were first saved, not by level number. Level 1 is written
    // as "false" because only its result was saved; GetLevels opens it regardless.
    EXPECT_EQ(ReadFile(), (std::vector<SavedLevel>{{"2", "true", "0"}, {"1", "false", "8"}}));
    std::string text = *orv::Files::ReadText(service.Fullpathfile());
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\"", 0), 0u) << text;

    // A lower result replaces a higher one: the caller decides what is worth saving.
    service.SaveLevelDataBestResult(1, 3);
    // A new level is appended closed; unlocking it later keeps its result.
    service.SaveLevelDataBestResult(4, 2);
    EXPECT_EQ(ReadFile(), (std::vector<SavedLevel>{{"2", "true", "0"}, {"1", "false", "3"}, {"4", "false", "2"}}));
    service.SaveLevelDataIsOpen(4);
    // Unlocking twice must neither add a second element nor touch the result.
    service.SaveLevelDataIsOpen(4);
    EXPECT_EQ(ReadFile(), (std::vector<SavedLevel>{{"2", "true", "0"}, {"1", "false", "3"}, {"4", "true", "2"}}));

    std::vector<Game3LevelData> levels = service.GetLevels();
    EXPECT_TRUE(levels[1].IsOpen);
    EXPECT_EQ(levels[0].BestResult, 3);
    EXPECT_TRUE(levels[3].IsOpen);
    EXPECT_EQ(levels[3].BestResult, 2);
}

TEST_F(Game3LevelsTest, SavingUpdatesTheFirstOfDuplicatesAndKeepsUnknownLevels) {
    WriteLevels(R"(<level levelNr="9" isOpen="false" bestResult="1" />)"
                R"(<level levelNr="2" isOpen="false" bestResult="6" />)"
                R"(<level levelNr="2" isOpen="false" bestResult="4" />)");
    service.SaveLevelDataBestResult(2, 7);
    // Only the first element for level 2 changes, from 6 to 7. Level 9 survives although the table
    // has six levels, so a save must edit the existing document rather than rebuild it from the
    // table.
    EXPECT_EQ(ReadFile(), (std::vector<SavedLevel>{{"9", "false", "1"}, {"2", "false", "7"}, {"2", "false", "4"}}));
}

TEST_F(Game3LevelsTest, ResetRemovesTheFile) {
    service.ResetLevelsData();  // nothing there yet
    service.SaveLevelDataIsOpen(3);
    // Without this check the one after the reset would also pass if no file had ever been written.
    ASSERT_TRUE(orv::Files::Exists(service.Fullpathfile()));
    service.ResetLevelsData();
    EXPECT_FALSE(orv::Files::Exists(service.Fullpathfile()));
    EXPECT_FALSE(service.GetLevels()[2].IsOpen);
}

TEST_F(Game3LevelsTest, AnUnreadableFileIsKeptAsideAndTheNextSaveStartsAFreshOne) {
    // An empty file counts as damaged, unlike a missing one. The last case is well-formed and
    // holds a valid level 3, so that level staying closed proves the root's name is checked.
    const std::vector<std::pair<const char*, std::string>> damaged{
        {"not XML", "level levelNr=3 <<<"},
        {"cut off", R"(<?xml version="1.0"?><data><level levelNr="3" isOpen="true" bestRes)"},
        {"empty", ""},
        {"another root", R"(<levels><level levelNr="3" isOpen="true" bestResult="5" /></levels>)"},
    };
    for (const auto& [name, content] : damaged) {
        SCOPED_TRACE(name);
        // Each case starts without copies or log entries from the one before; otherwise the count
        // of exactly 1 and the logged error could belong to an earlier case.
        std::filesystem::remove_all(dir);
        orv::Files::SetDataDir(dir.string());
        orv::Log::ClearRecent();
        Write(Game3LevelDataService::FILENAME_levels_states, content);

        std::vector<Game3LevelData> levels = service.GetLevels();
        EXPECT_TRUE(levels[0].IsOpen);
        EXPECT_FALSE(levels[2].IsOpen);
        EXPECT_EQ(levels[2].BestResult, 0);
        // The read itself moves the file aside, so this count is taken before any save.
        EXPECT_EQ(CountAside(Game3LevelDataService::FILENAME_levels_states), 1);
        EXPECT_TRUE(LoggedError());

        service.SaveLevelDataIsOpen(2);
        EXPECT_EQ(ReadFile(), (std::vector<SavedLevel>{{"2", "true", "0"}}));
        EXPECT_TRUE(service.GetLevels()[1].IsOpen);
    }
}

TEST_F(Game3LevelsTest, ABrokenLevelElementIsSkippedAndKeptAsideBeforeTheNextSaveDropsIt) {
    // Parsing is strict where the meaning is in doubt: " 5 ", "True" and "+7" are accepted
    // elsewhere, but "2.0", "yes" and "5x" are not. 99999999999 does not fit a 32-bit int, whose
    // maximum is 2147483647.
    const std::vector<std::pair<const char*, std::string>> broken{
        {"no levelNr", R"(<level isOpen="true" bestResult="5" />)"},
        {"no isOpen", R"(<level levelNr="2" bestResult="5" />)"},
        {"no bestResult", R"(<level levelNr="2" isOpen="true" />)"},
        {"levelNr not a number", R"(<level levelNr="two" isOpen="true" bestResult="5" />)"},
        {"levelNr not whole", R"(<level levelNr="2.0" isOpen="true" bestResult="5" />)"},
        {"isOpen not a boolean", R"(<level levelNr="2" isOpen="yes" bestResult="5" />)"},
        {"bestResult not a number", R"(<level levelNr="2" isOpen="true" bestResult="5x" />)"},
        {"bestResult too large", R"(<level levelNr="2" isOpen="true" bestResult="99999999999" />)"},
        {"bestResult empty", R"(<level levelNr="2" isOpen="true" bestResult="" />)"},
    };
    for (const auto& [name, element] : broken) {
        SCOPED_TRACE(name);
        orv::Log::ClearRecent();
        // The directory is not emptied between these cases, so copies pile up and the checks
        // compare against the count before.
        const int asideBefore = CountAside(Game3LevelDataService::FILENAME_levels_states);
        // The broken element sits between two good ones, which shows that reading carries on past
        // it.
        WriteLevels(R"(<level levelNr="3" isOpen="true" bestResult="4" />)" + element +
                    R"(<level levelNr="5" isOpen="false" bestResult="2" />)");
        std::vector<Game3LevelData> levels = service.GetLevels();
        EXPECT_FALSE(levels[1].IsOpen) << "a broken element counts for nothing";
        EXPECT_EQ(levels[1].BestResult, 0);
        EXPECT_TRUE(levels[2].IsOpen) << "the others still count";
        EXPECT_EQ(levels[2].BestResult, 4);
        EXPECT_EQ(levels[4].BestResult, 2);
        EXPECT_TRUE(LoggedError());
        EXPECT_EQ(CountAside(Game3LevelDataService::FILENAME_levels_states), asideBefore)
            << "the file itself is readable";

        // Saving another level rewrites the file without the broken element, and this is the
        // moment a copy of the original is made.
        service.SaveLevelDataBestResult(6, 1);
        EXPECT_EQ(ReadFile(),
                  (std::vector<SavedLevel>{{"3", "true", "4"}, {"5", "false", "2"}, {"6", "false", "1"}}));
        // Nine cases each add a copy, so the expected count grows by one until it reaches the
        // limit and then stays there.
        EXPECT_EQ(CountAside(Game3LevelDataService::FILENAME_levels_states),
                  std::min(asideBefore + 1, orv::Files::kMaxKeptCopies))
            << "the original, with the element the save dropped, is kept (the oldest copies go)";
    }
}

TEST(Game3ContextTest, AFreshContextHasNoLevelAndNothingOpenedByAds) {
    Game3Context ctx;
    EXPECT_FALSE(ctx.LevelData.has_value());
    EXPECT_TRUE(ctx.ListOfOpenedByAdsLevels.empty());
    // The list is filled directly, and IsOpenedByAds answers from it: 4 is found, 5 is not.
    ctx.ListOfOpenedByAdsLevels.push_back(4);
    EXPECT_TRUE(ctx.IsOpenedByAds(4));
    EXPECT_FALSE(ctx.IsOpenedByAds(5));
}

}  // namespace orv::game3
