// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "game2/model/Game2Context.h"
#include "game2/model/Game2LevelsSaveddataService.h"
#include "game2/model/Game2LevelsService.h"
#include "game2/model/Game2TimeText.h"
#include "platform/services/Files.h"
#include "platform/core/Log.h"
#include "tests/support/TempDir.h"

namespace orv::game2 {

namespace fs = std::filesystem;
using orv::Files;
using orv::TimeSpan;
using D = Game2Level::Difficulties;

namespace {

// "schema:a,b schema2:c" with runs of one schema grouped.
std::string TasksText(const Game2Level& level) {
    // `last` holds the schema of the previous task, so only neighbours are grouped: easy_level_02
    // gives "schema_flowers_01:3,3 schema_flowers_02:3,3,4,4". A schema that came back later would
    // start a new group, which makes a wrong task order visible.
    std::string s, last;
    for (const auto& t : level.Tasks) {
        if (t.SchemaName != last) {
            s += (s.empty() ? "" : " ") + t.SchemaName + ":";
            last = t.SchemaName;
        } else {
            s += ",";
        }
        s += std::to_string(t.MaxAnswers);
    }
    return s;
}

// Gives positions counted from 0, so {0, 3} means that the first and fourth levels are open.
std::vector<int> OpenIndexes(const std::vector<Game2LevelPtr>& levels) {
    std::vector<int> open;
    for (size_t i = 0; i < levels.size(); ++i)
        if (levels[i]->IsOpen) open.push_back(static_cast<int>(i));
    return open;
}

// Builds a won result. Ticks are 100 ns each, 10,000,000 to the second.
Game2LevelsSaveddata Won(const std::string& name, int64_t ticks) { return {name, TimeSpan{ticks}, true}; }

// Runs each test over the data directory `dir`. `saved` and `service` are not handed to each
// other: what one writes, the other finds through the results file, so a test can also put its own
// text there.
class Game2LevelsTest : public orv::test::DataDirTest {
protected:

    std::string FilePath() const { return saved.Fullpathfile(); }
    // An absent file gives a visible text instead of an empty one, so a failed comparison tells
    // the two apart.
    std::string FileText() const { return Files::ReadText(FilePath()).value_or("<missing>"); }
    // Counts the files set aside in `dir`. rfind with position 0 tests for a match at the start of
    // the name alone, so whatever follows the dash is accepted.
    int AsideCount() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("game2_levels_states.dat.corrupt-", 0) == 0) ++n;
        return n;
    }
    // The "level" elements of the file as name=bestTime/isDone, checking their shape.
    std::vector<std::string> FileRecords() const {
        pugi::xml_document doc;
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns one. After a failed load the loop runs over an empty document.
        EXPECT_TRUE(doc.load_file(FilePath().c_str()));
        std::vector<std::string> out;
        for (pugi::xml_node n : doc.document_element().children()) {
            EXPECT_STREQ(n.name(), "level");
            // Fixes the written order: bestTime first, then isDone. An absent child is an empty
            // pugixml handle whose name is "", so a wrong shape fails the checks below without
            // crashing.
            pugi::xml_node first = n.first_child(), second = first.next_sibling();
            EXPECT_STREQ(first.name(), "bestTime");
            EXPECT_STREQ(second.name(), "isDone");
            out.push_back(std::string(n.attribute("name").value()) + "=" + first.text().get() + "/" +
                          second.text().get());
        }
        return out;
    }

    Game2LevelsSaveddataService saved;
    Game2LevelsService service;
    Game2Context session;
};

}  // namespace

TEST_F(Game2LevelsTest, CatalogueHoldsTheThirteenLevels) {
    struct Row {
        const char* name;
        D difficulty;
        int maxErrors;
        const char* tasks;
    };
    // Pattern for the last three levels: four schemas with three tasks each, twelve in all. X
    // stands for the answer count they differ in.
    const std::string hardMix = "schema_hard_01:X,X,X schema_hard_02:X,X,X schema_hard_03:X,X,X schema_hard_04:X,X,X";
    auto mix = [&](const char* n) {
        std::string s = hardMix;
        // Ends because the inserted numbers contain no capital X, so each pass leaves one fewer.
        for (size_t p; (p = s.find('X')) != std::string::npos;) s.replace(p, 1, n);
        return s;
    };
    // These strings need names of their own: the rows keep only the c_str() pointers, which would
    // dangle if they came from temporaries.
    const std::string mix20 = mix("20"), mix30 = mix("30"), mix40 = mix("40");
    const Row rows[] = {
        {"easy_level_01", D::Easy, 5, "schema_flowers_01:2,2,3,3,4,4"},
        {"easy_level_02", D::Easy, 5, "schema_flowers_01:3,3 schema_flowers_02:3,3,4,4"},
        {"easy_level_03", D::Easy, 5, "schema_flowers_01:4,4,4 schema_flowers_02:4,4,4 schema_flowers_03:4,4,4"},
        {"medium_level_01", D::Medium, 5, "schema_flower_curtain_01:2,2,3,3,4,4"},
        {"medium_level_02", D::Medium, 5, "schema_flower_curtain_01:4,4,4 schema_flower_curtain_02:4,4,4"},
        {"medium_level_03", D::Medium, 5,
         "schema_flower_curtain_01:4,4,4 schema_flower_curtain_02:4,5,5 schema_flower_curtain_03:5,6,6"},
        {"hard_level_01", D::Hard, 3, "schema_hard_01:4,4,4,4,4,4,4,4"},
        {"hard_level_02", D::Hard, 3, "schema_hard_02:6,6,6,6,6,6,6,6"},
        {"hard_level_03", D::Hard, 3, "schema_hard_03:8,8,8,8,8,8,8,8"},
        {"hard_level_04", D::Hard, 3, "schema_hard_04:10,10,10,10,10,10,10,10"},
        {"hard_level_05", D::Hard, 3, mix20.c_str()},
        {"hard_level_06", D::Hard, 3, mix30.c_str()},
        {"hard_level_07", D::Hard, 3, mix40.c_str()},
    };
    auto levels = service.CreateLevelsList();
    // Has to stop the test on a mismatch, since the loop indexes `rows` by the number of levels.
    ASSERT_EQ(levels.size(), std::size(rows));
    for (size_t i = 0; i < levels.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(levels[i]->Name, rows[i].name);
        EXPECT_EQ(levels[i]->Difficulty, rows[i].difficulty);
        EXPECT_EQ(levels[i]->MaxErrors, rows[i].maxErrors);
        EXPECT_EQ(TasksText(*levels[i]), rows[i].tasks);
        // The bare catalogue carries no results, and even the first level is closed: saved results
        // and the opening rule come in with GetLevels, not here.
        EXPECT_EQ(levels[i]->BestTime.ticks, 0);
        EXPECT_FALSE(levels[i]->IsDone);
        EXPECT_FALSE(levels[i]->IsOpen);
    }
    // Every call builds new objects.
    auto again = service.CreateLevelsList();
    again[0]->IsDone = true;
    EXPECT_FALSE(levels[0]->IsDone);
    EXPECT_NE(again[0].get(), levels[0].get());
}

// A level is open when it is won or opened by advert, and one more is free: the first that is
// neither. In the last case level 1 is won and level 2 opened by advert, so the free opening goes
// to level 3, giving {0, 1, 2}.
TEST_F(Game2LevelsTest, OpeningRule) {
    struct Case {
        const char* what;
        std::vector<std::string> won, byAdvert;
        std::vector<int> open;
    };
    const Case cases[] = {
        {"nothing won", {}, {}, {0}},
        {"first two won", {"easy_level_01", "easy_level_02"}, {}, {0, 1, 2}},
        {"only medium_level_01 won", {"medium_level_01"}, {}, {0, 3}},
        {"level 3 by advert", {}, {"easy_level_03"}, {0, 2}},
        {"advert names ignore case", {"easy_level_01"}, {"HARD_LEVEL_07"}, {0, 1, 12}},
        {"won and by advert", {"easy_level_01"}, {"easy_level_02"}, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wins live in the file and advert openings in the context, so each case needs both fresh;
        // otherwise the openings of one case would show up in the next.
        Files::Delete(FilePath());
        Game2Context ctx;
        for (auto& n : c.won) saved.SaveData(Won(n, 600'000'000));
        for (auto& n : c.byAdvert) ctx.KeepLevelAsOpenedInTheSession(n);
        EXPECT_EQ(OpenIndexes(service.GetLevels(ctx)), c.open);
    }
}

TEST_F(Game2LevelsTest, SavedResultsFillTheirLevelsIgnoringCase) {
    // The root is named "results" here although saving writes "data", so reading must not depend
    // on the root's name. TRUE, 1 and 0 all have to be understood, and the record of an unknown
    // level is ignored.
    Files::WriteAtomic(FilePath(),
                       "<results>"
                       "<level name='EASY_LEVEL_01'><bestTime>834500000</bestTime><isDone>TRUE</isDone></level>"
                       "<level name='no_such_level'><bestTime>1</bestTime><isDone>true</isDone></level>"
                       "<level name='medium_level_02'><bestTime>20</bestTime><isDone>1</isDone></level>"
                       "<level name='Medium_Level_02'><bestTime>10</bestTime><isDone>0</isDone></level>"
                       "</results>");
    auto levels = service.GetLevels(session);
    EXPECT_TRUE(levels[0]->IsDone);
    EXPECT_EQ(levels[0]->BestTime.ticks, 834500000);
    // Two records of one level: the later one's result is read; the earlier win
    // already opened it.
    EXPECT_FALSE(levels[4]->IsDone);
    EXPECT_EQ(levels[4]->BestTime.ticks, 10);
    // Level 1 is won, level 5 was opened by its earlier record, and level 2 takes the free
    // opening.
    EXPECT_EQ(OpenIndexes(levels), (std::vector<int>{0, 1, 4}));
}

TEST_F(Game2LevelsTest, ResultsFileKeepsOneRecordPerLevelWithTheBestTime) {
    // Before the first save there is no file, and that reads as an empty list, not as an error.
    EXPECT_TRUE(saved.GetSavedData().empty());
    EXPECT_EQ(saved.Fullpathfile(), Files::DataPath("game2_levels_states.dat"));

    saved.SaveData(Won("easy_level_01", 834500000));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(FilePath().c_str()));
    EXPECT_STREQ(doc.document_element().name(), "data");
    EXPECT_EQ(FileRecords(), std::vector<std::string>{"easy_level_01=834500000/true"});

    saved.SaveData(Won("medium_level_01", 900000000));
    saved.SaveData(Won("EASY_LEVEL_01", 700000000));   // faster, other letter case
    // The lower time replaces the higher one inside the existing record, which keeps its place and
    // its first spelling of the name.
    EXPECT_EQ(FileRecords(), (std::vector<std::string>{"easy_level_01=700000000/true", "medium_level_01=900000000/true"}));
    saved.SaveData(Won("easy_level_01", 800000000));   // slower
    saved.SaveData(Won("medium_level_01", 0));         // no time
    // 800000000 loses to the stored 700000000. Zero stands for no time: taken as a number it would
    // beat every real time, so 900000000 must stay.
    EXPECT_EQ(FileRecords(), (std::vector<std::string>{"easy_level_01=700000000/true", "medium_level_01=900000000/true"}));

    auto records = saved.GetSavedData();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Name, "easy_level_01");
    EXPECT_EQ(records[0].BestTime.ticks, 700000000);
    EXPECT_TRUE(records[0].IsDone);
    // Ordinary saves must not leave copies set aside.
    EXPECT_EQ(AsideCount(), 0);
}

TEST_F(Game2LevelsTest, ANegativeTimeIsSavedAsNoTimeAndKeepsTheWin) {
    // The device clock set back during a game.
    saved.SaveData(Won("easy_level_03", -5000));
    // The time is stored as 0 because a record with a negative time is skipped on reading: writing
    // -5000 as it stands would lose the win along with the time.
    EXPECT_EQ(FileRecords(), std::vector<std::string>{"easy_level_03=0/true"});
    auto records = saved.GetSavedData();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_TRUE(records[0].IsDone);
    EXPECT_EQ(AsideCount(), 0);
}

TEST_F(Game2LevelsTest, UnreadableResultsFileIsKeptAsideAndReplaced) {
    // The text breaks off inside an element, so it is not XML at all, unlike a readable file that
    // holds some bad records.
    Files::WriteAtomic(FilePath(), "<data><level name='easy_level_01'><bestTime>5");
    // Reading alone is enough to set the broken file aside; no save has to happen first.
    EXPECT_TRUE(saved.GetSavedData().empty());
    EXPECT_EQ(AsideCount(), 1);
    // The second reading finds no results, so just the first level is open, and the later count of
    // 1 shows that it set nothing more aside.
    EXPECT_EQ(OpenIndexes(service.GetLevels(session)), std::vector<int>{0});
    saved.SaveData(Won("easy_level_02", 42));
    EXPECT_EQ(FileRecords(), std::vector<std::string>{"easy_level_02=42/true"});
    EXPECT_EQ(AsideCount(), 1);
}

TEST_F(Game2LevelsTest, DamagedRecordsAreSkippedAndDroppedOnSave) {
    // Nine records, of which two are sound: easy_level_01 and hard_level_01, whose fields stand in
    // the other order with blanks around the values. The rest lack a field or the name, or hold a
    // value that is no number, no truth value, negative, or too big: 99999999999999999999 is
    // beyond a signed 64-bit integer, which ends at 9223372036854775807.
    const std::string damaged =
        "<data>"
        "<level name='easy_level_01'><bestTime>100</bestTime><isDone>true</isDone></level>"
        "<level name='easy_level_02'><bestTime>100</bestTime></level>"
        "<level name='easy_level_03'><isDone>true</isDone></level>"
        "<level name='medium_level_01'><bestTime>soon</bestTime><isDone>true</isDone></level>"
        "<level name='medium_level_02'><bestTime>100</bestTime><isDone>maybe</isDone></level>"
        "<level><bestTime>100</bestTime><isDone>true</isDone></level>"
        "<level name='medium_level_03'><bestTime>-5</bestTime><isDone>true</isDone></level>"
        "<level name='hard_level_01'><isDone> false </isDone><bestTime> 300 </bestTime></level>"
        "<level name='hard_level_02'><bestTime>99999999999999999999</bestTime><isDone>true</isDone></level>"
        "</data>";
    Files::WriteAtomic(FilePath(), damaged);
    auto records = saved.GetSavedData();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].Name, "easy_level_01");
    EXPECT_EQ(records[1].Name, "hard_level_01");
    EXPECT_EQ(records[1].BestTime.ticks, 300);
    EXPECT_FALSE(records[1].IsDone);
    EXPECT_EQ(AsideCount(), 0);  // readable: reading alone changes nothing
    // Compares the whole text, so a rewrite that merely reordered or tidied the records would fail
    // too.
    EXPECT_EQ(FileText(), damaged);

    // The damaged record of this same level is not updated: the new one is added at the end, after
    // the two sound ones.
    saved.SaveData(Won("easy_level_02", 50));
    EXPECT_EQ(AsideCount(), 1);  // the damaged original is kept
    auto after = saved.GetSavedData();
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].Name, "easy_level_01");
    EXPECT_EQ(after[1].Name, "hard_level_01");
    EXPECT_EQ(after[2].Name, "easy_level_02");
    EXPECT_EQ(after[2].BestTime.ticks, 50);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(FilePath().c_str()));
    // Counts the elements in the raw file, because GetSavedData skips damaged records and so could
    // not show that they are gone.
    EXPECT_EQ(std::distance(doc.document_element().children().begin(), doc.document_element().children().end()), 3);
}

TEST_F(Game2LevelsTest, DuplicateRecordsCollapseWithoutLosingTheBestTime) {
    Files::WriteAtomic(FilePath(),
                       "<data>"
                       "<level name='easy_level_01'><bestTime>900</bestTime><isDone>true</isDone></level>"
                       "<level name='hard_level_01'><bestTime>5</bestTime><isDone>true</isDone></level>"
                       "<level name='EASY_LEVEL_01'><bestTime>800</bestTime><isDone>true</isDone></level>"
                       "</data>");
    saved.SaveData(Won("Easy_Level_01", 850));
    // Three times compete for easy_level_01: 900 and 800 in the file and 850 being saved. The
    // lowest, 800, wins although it is not the newest, and the result stands in the place and
    // spelling of the first record.
    EXPECT_EQ(FileRecords(), (std::vector<std::string>{"easy_level_01=800/true", "hard_level_01=5/true"}));
}

TEST_F(Game2LevelsTest, NextLevelInCatalogueOrder) {
    struct Case {
        const char* current;
        const char* next;  // nullptr: none
    };
    const Case cases[] = {
        {"easy_level_01", "easy_level_02"}, {"easy_level_03", "medium_level_01"},
        {"hard_level_05", "hard_level_06"}, {"hard_level_06", nullptr},
        {"hard_level_07", nullptr},         {"EASY_LEVEL_01", nullptr},  // exact names only
        {"no_such_level", nullptr},
    };
    // Without a current level there is no next one, and the call answers nullptr instead of
    // failing.
    EXPECT_EQ(session.GetNextLevel(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        // A new object with nothing but a name set is enough, so the current level is looked up by
        // its name and not by identity.
        session.CurrentLevel = std::make_shared<Game2Level>();
        session.CurrentLevel->Name = c.current;
        Game2LevelPtr next = session.GetNextLevel();
        if (!c.next) {
            EXPECT_EQ(next, nullptr);
            // Has to skip the rest, which reads through `next`.
            continue;
        }
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->Name, c.next);
    }
    // The next level comes with its own results and open state, locked or not.
    saved.SaveData(Won("easy_level_02", 1234));
    // Only level 2 is won here, so level 1 holds the free opening and level 3 is closed.
    session.CurrentLevel = service.GetLevels(session)[0];
    Game2LevelPtr second = session.GetNextLevel();
    EXPECT_EQ(second->BestTime.ticks, 1234);
    EXPECT_TRUE(second->IsOpen);
    session.CurrentLevel = second;
    Game2LevelPtr third = session.GetNextLevel();
    // A closed level is handed out as well, so whoever asks for the next level has to look at
    // IsOpen before starting it.
    EXPECT_EQ(third->Name, "easy_level_03");
    EXPECT_FALSE(third->IsOpen);  // level 1 is the first not won, so it took the free opening
}

TEST_F(Game2LevelsTest, SessionRemembersLevelsOpenedByAdvertOnce) {
    EXPECT_FALSE(session.IsLevelOpenedInTheSession("hard_level_01"));
    session.KeepLevelAsOpenedInTheSession("hard_level_01");
    session.KeepLevelAsOpenedInTheSession("HARD_LEVEL_01");
    EXPECT_TRUE(session.IsLevelOpenedInTheSession("Hard_Level_01"));
    // The second call differs only in letter case, so it adds nothing and the first spelling
    // stays.
    EXPECT_EQ(session.LevelsOpenedByAds, std::vector<std::string>{"hard_level_01"});
    // Remembering an opened level does not choose it as the current one.
    EXPECT_EQ(session.CurrentLevel, nullptr);
}

TEST(Game2TimeText, FormatsHoursMinutesSecondsAndHundredths) {
    struct Case {
        int64_t ticks;
        const char* text;
    };
    // Digits are cut, not rounded: 9,999,999 ticks are 0.9999999 s and give .99, not a full
    // second. In the long case 26 hours show as 02, the rest after one whole day. A negative time
    // shows its size without a sign.
    const Case cases[] = {
        {0, "00:00:00.00"},
        {834'560'000, "00:01:23.45"},         // 83.456 s: hundredths truncated
        {834'500'000, "00:01:23.45"},
        {9'999'999, "00:00:00.99"},
        {(((26LL * 60 + 3) * 60) + 4) * 10'000'000 + 9'990'000, "02:03:04.99"},  // a day and more: days not shown
        {-834'560'000, "00:01:23.45"},
    };
    // The ticks are added to the message because the failing text alone would not tell which case
    // it was.
    for (const Case& c : cases) EXPECT_EQ(Game2TimeText(c.ticks), c.text) << c.ticks;
    EXPECT_EQ(Game2TimeText(TimeSpan::FromSeconds(40)), "00:00:40.00");
}

}  // namespace orv::game2
