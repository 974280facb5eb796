// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "game1/model/Game1Practice.h"
#include "platform/core/Clock.h"
#include "platform/services/Files.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace orv::game1 {
namespace {

using D = Game1Difficulty;

// Checks practice figure codes, calendar dates, the figure of the day and saved practice progress,
// with no screen involved. A seed and a difficulty become a figure through Of, its letters through
// Code, and the same number again through FromCode; Deal and OfTheDay pick the seed from a draw or
// a date instead. The progress tests go through a file in the fixture's data folder, where Load
// reads and Record counts one solved figure on top of what is stored. The streak test instead
// feeds one progress object a list of days, so the order of its steps matters.
TEST(Game1PracticeCode, RoundTripsAndIsShort) {
    struct Case {
        uint64_t seed;
        D difficulty;
    } cases[] = {{0, D::Easy},           {1, D::Medium},      {12345, D::Hard},
                 {Game1PracticeFigure::kDealt - 1, D::Hard}, {uint64_t{1} << 40, D::Medium},
                 {UINT64_MAX / 3, D::Easy}};
    for (const Case& c : cases) {
        Game1PracticeFigure f = Game1PracticeFigure::Of(c.seed, c.difficulty);
        EXPECT_EQ(f.Seed(), c.seed);
        EXPECT_EQ(f.Difficulty(), c.difficulty);
        const std::string code = f.Code();
        auto back = Game1PracticeFigure::FromCode(code);
        ASSERT_TRUE(back) << code;
        EXPECT_EQ(back->number, f.number) << code;
        // Shown with dashes, typed in small letters: the same figure.
        std::string typed = f.ShownCode();
        // The cast to unsigned char is needed because std::tolower is undefined for negative char
        // values.
        for (char& ch : typed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(Game1PracticeFigure::FromCode(typed)->number, f.number) << typed;
        // Seeds from kDealt up must round-trip too, but their codes may have another length, so
        // eight letters, or nine characters with the dash, are demanded below kDealt.
        if (c.seed < Game1PracticeFigure::kDealt) {
            EXPECT_EQ(code.size(), 8u) << code;
            EXPECT_EQ(f.ShownCode().size(), 9u);
        }
    }
    EXPECT_EQ(Game1PracticeFigure::Of(0, D::Easy).ShownCode(), "BBBB-BBBB");
}

// Tries every single-letter replacement and every swap of unequal neighbours on three codes. A
// replacement must be refused without exception, while a few swaps may slip through.
TEST(Game1PracticeCode, RefusesMistypedCodes) {
    const std::string alphabet = Game1PracticeFigure::kAlphabet;
    int swapsCaught = 0, swaps = 0;
    for (uint64_t seed : {uint64_t{7}, uint64_t{4242}, uint64_t{80000000}}) {
        const std::string code = Game1PracticeFigure::Of(seed, D::Hard).Code();
        for (size_t i = 0; i < code.size(); ++i) {
            for (char c : alphabet) {
                // Putting the same letter back gives the valid code, which FromCode rightly
                // accepts.
                if (c == code[i]) continue;
                std::string wrong = code;
                wrong[i] = c;
                EXPECT_FALSE(Game1PracticeFigure::FromCode(wrong)) << code << " as " << wrong;
            }
            // Swapping two equal letters changes nothing, so such a pair would count as a miss
            // that no check could catch.
            if (i + 1 < code.size() && code[i] != code[i + 1]) {
                std::string swapped = code;
                std::swap(swapped[i], swapped[i + 1]);
                ++swaps;
                if (!Game1PracticeFigure::FromCode(swapped)) ++swapsCaught;
            }
        }
    }
    // Nine in ten, written without division. With 21 swaps the right side is 189, so 19 caught
    // (190) passes and 18 caught (180) fails.
    EXPECT_GE(swapsCaught * 10, swaps * 9) << swapsCaught << " of " << swaps << " swaps caught";
    // Covers no letters, too few, a letter outside the alphabet (A), far too many, a stray tail,
    // and a character that takes more than one byte in UTF-8.
    for (const char* bad : {"", "BBBB", "BBBB-BBBA", "BBBB-BBBB-BBBB-BBBB-BBBB", "CBBB-BBBB-x", "ÄBBB-BBBB"})
        EXPECT_FALSE(Game1PracticeFigure::FromCode(bad)) << bad;
    // One number, one code: a padded code of nine letters is not the eight-letter one.
    EXPECT_FALSE(Game1PracticeFigure::FromCode("B" + Game1PracticeFigure::Of(5, D::Easy).Code()));
}

// Deal must turn any 64-bit draw, the largest included, into a seed below kDealt whose generated
// figure is rated in the requested band.
TEST(Game1PracticeCode, DealtFiguresHaveTheirDifficulty) {
    std::set<uint64_t> numbers;
    for (uint64_t draw : {uint64_t{0}, uint64_t{1}, uint64_t{999999999999}, UINT64_MAX})
        for (D d : {D::Easy, D::Medium, D::Hard}) {
            Game1PracticeFigure f = Game1PracticeFigure::Deal(d, draw);
            EXPECT_EQ(f.Difficulty(), d);
            EXPECT_LT(f.Seed(), Game1PracticeFigure::kDealt);
            numbers.insert(f.number);
            // Generates the figure again from its seed, since f.Difficulty() tells what was asked
            // for and the rating tells what came out.
            Game1Rating r;
            Game1Generator::Generate(f.Seed(), d, &r);
            EXPECT_EQ(r.band, d);
            Game1Task task = f.Task();
            EXPECT_EQ(task.TaskName, "Practice_" + f.Code());
            EXPECT_GE(task.CountOfPoints(), 3);
        }
    // Four draws times three difficulties: 12 different numbers means that no two of these deals
    // gave the same figure number.
    EXPECT_EQ(numbers.size(), 12u);
}

// Day numbers count from 1970-01-01 as day 0. For 2027-01-03 that is 57 years of 365 days (20805),
// 14 leap days and 2 days of January, so 20821. The year 2000 has a 29 February because 400
// divides it, and 2100 has none. "27-01-03xx" has the right length of ten, so a length check alone
// would let it through.
TEST(Game1Date, ParsesPrintsAndCounts) {
    struct Case {
        const char* text;
        bool valid;
        int64_t day;
    } cases[] = {{"1970-01-01", true, 0},   {"2027-01-03", true, 20821}, {"2024-02-29", true, 19782},
                 {"2023-02-29", false, 0},  {"2000-02-29", true, 11016}, {"2100-02-29", false, 0},
                 {"2027-13-01", false, 0},  {"2027-1-03", false, 0},     {"27-01-03xx", false, 0},
                 {"2027-00-10", false, 0}};
    for (const Case& c : cases) {
        auto d = Game1Date::Parse(c.text);
        ASSERT_EQ(d.has_value(), c.valid) << c.text;
        // The refused texts carry day 0 as a filler, which must not be compared.
        if (!d) continue;
        EXPECT_EQ(d->DayNumber(), c.day) << c.text;
        EXPECT_EQ(d->ToString(), c.text);
        EXPECT_EQ(Game1Date::FromDayNumber(c.day), *d);
    }
    // Across month and year ends.
    EXPECT_EQ(Game1Date::FromDayNumber(Game1Date::Parse("2026-12-31")->DayNumber() + 1).ToString(), "2027-01-01");
    EXPECT_EQ(Game1Date::FromDayNumber(Game1Date::Parse("2024-02-28")->DayNumber() + 1).ToString(), "2024-02-29");
}

TEST(Game1Date, TodayFollowsTheClock) {
    // Noon UTC: the same calendar date in every time zone within eleven hours of it.
    const int64_t noon = (Game1Date::Parse("2027-01-03")->DayNumber() * 86400 + 43200) * TimeSpan::TicksPerSecond;
    // The source returns ticks counted from 1970: day 20821 at noon is 1798977600 seconds, times
    // TicksPerSecond.
    Clock::SetSource([noon] { return noon; });
    EXPECT_EQ(Game1Date::Today().ToString(), "2027-01-03");
    // The clock source is shared by the whole process, so leaving noon in place would fix the date
    // for later tests as well.
    Clock::SetSource({});
}

TEST(Game1PracticeDaily, SameFigureOnADateAnotherTheNextDay) {
    const Game1Date day = *Game1Date::Parse("2027-01-03");
    const Game1Date next = Game1Date::FromDayNumber(day.DayNumber() + 1);
    EXPECT_EQ(Game1PracticeFigure::OfTheDay(day).number, Game1PracticeFigure::OfTheDay(day).number);
    EXPECT_EQ(Game1PracticeFigure::OfTheDay(day).Difficulty(), D::Medium);
    std::set<std::string> figures;
    // Collects the drawn figures and not their numbers, so two days with different numbers but the
    // same drawing would still shrink the set below 60.
    for (int k = 0; k < 60; ++k) figures.insert(Game1PracticeFigure::OfTheDay(Game1Date::FromDayNumber(day.DayNumber() + k)).Figure().ToString());
    EXPECT_EQ(figures.size(), 60u) << "two months of days, two months of figures";
    EXPECT_NE(Game1PracticeFigure::OfTheDay(day).Figure().ToString(), Game1PracticeFigure::OfTheDay(next).Figure().ToString());
    // Fixed for everyone: this date's code is part of what players share.
    EXPECT_EQ(Game1PracticeFigure::OfTheDay(day).ShownCode(), "JBZD-FRPN");
}

class Game1PracticeProgressFile : public orv::test::DataDirTest {
protected:
    // The marker lets a comparison with a missing file fail with readable text.
    std::string Read() const { return Files::ReadText(Game1PracticeProgress::Path()).value_or("<missing>"); }
    // Counts the damaged copies set aside. Searching backwards from position 0 can match only at
    // the start of the name, so this is a prefix test and the ending after the dash is left open.
    int Aside() const {
        int n = 0;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("tressly_practice.xml.corrupt-", 0) == 0) ++n;
        return n;
    }
};

TEST_F(Game1PracticeProgressFile, MissingFileIsNothingYetAndTheFirstSaveWritesIt) {
    Game1PracticeProgress p = Game1PracticeProgress::Load();
    // The solved counts are indexed by difficulty: 0 easy, 1 medium, 2 hard.
    EXPECT_EQ(p.solved[0] + p.solved[1] + p.solved[2], 0);
    EXPECT_FALSE(p.lastDailyDate);
    EXPECT_FALSE(Files::Exists(Game1PracticeProgress::Path()));
    // Passing a date marks the figure as that day's daily one, which starts the streak at 1;
    // std::nullopt, used further down, counts the solve and leaves the streak alone.
    Game1PracticeProgress::Record(D::Hard, Game1Date::Parse("2027-01-03"));
    EXPECT_EQ(Read(),
              "<?xml version=\"1.0\"?>\n<practice>\n  <SolvedEasy>0</SolvedEasy>\n  <SolvedMedium>0</SolvedMedium>\n"
              "  <SolvedHard>1</SolvedHard>\n  <DailyStreak>1</DailyStreak>\n  <BestDailyStreak>1</BestDailyStreak>\n"
              "  <LastDailyDate>2027-01-03</LastDailyDate>\n</practice>\n");
    Game1PracticeProgress again = Game1PracticeProgress::Load();
    EXPECT_EQ(again.solved[2], 1);
    EXPECT_EQ(again.dailyStreak, 1);
    EXPECT_EQ(again.lastDailyDate->ToString(), "2027-01-03");
    // The built-in tasks' progress is another file, untouched.
    EXPECT_FALSE(Files::Exists(Files::DataPath("tasks_states.dat")));
}

// A file that parses but holds odd values is read field by field: the 4 is kept, while -2 and
// "tomorrow" count as not set. Load reports this through its flag and leaves the file where it is;
// the copy is set aside when Record is about to write.
TEST_F(Game1PracticeProgressFile, OddValuesCountAsNothingAndTheFileIsKeptAside) {
    Files::WriteAtomic(Game1PracticeProgress::Path(),
                       "<practice><SolvedEasy>4</SolvedEasy><SolvedMedium>-2</SolvedMedium><Colour>red</Colour>"
                       "<LastDailyDate>tomorrow</LastDailyDate></practice>");
    bool unreadable = false;
    Game1PracticeProgress p = Game1PracticeProgress::Load(&unreadable);
    EXPECT_TRUE(unreadable);
    EXPECT_EQ(p.solved[0], 4);
    EXPECT_EQ(p.solved[1], 0);
    EXPECT_FALSE(p.lastDailyDate);
    EXPECT_EQ(Aside(), 0) << "reading changes nothing";
    Game1PracticeProgress after = Game1PracticeProgress::Record(D::Easy, std::nullopt);
    EXPECT_EQ(after.solved[0], 5);
    EXPECT_EQ(Aside(), 1) << "the file with what could not be read is kept beside the new one";
    EXPECT_EQ(Game1PracticeProgress::Load().solved[0], 5);
}

// Record starts from the file as it is now. If it added to counts loaded earlier, the medium solve
// written in between would be lost.
TEST_F(Game1PracticeProgressFile, ARecordKeepsWhatAnotherCopyWrote) {
    Game1PracticeProgress::Record(D::Medium, std::nullopt);  // another copy of the game, meanwhile
    Game1PracticeProgress saved = Game1PracticeProgress::Record(D::Easy, std::nullopt);
    EXPECT_EQ(saved.solved[0], 1);
    EXPECT_EQ(saved.solved[1], 1);
}

TEST_F(Game1PracticeProgressFile, DamagedFileIsMovedAside) {
    // Cut off inside a closing tag, so it is not XML at all. Unlike the odd values above, the 4 is
    // not rescued, and Load itself moves the file away.
    Files::WriteAtomic(Game1PracticeProgress::Path(), "<practice><SolvedEasy>4</Solv");
    EXPECT_EQ(Game1PracticeProgress::Load().solved[0], 0);
    EXPECT_EQ(Aside(), 1);
    EXPECT_FALSE(Files::Exists(Game1PracticeProgress::Path()));
}

TEST(Game1PracticeStreak, CountsDaysInARow) {
    struct Step {
        const char* solvedOn;  // null: a figure that is not the daily one
        int streak, best;
    };
    // After the 7th restarts the streak at 1, the late solve of the 6th must leave both the streak
    // and the last date alone. Were the date moved back to the 6th, the 8th would look like a day
    // after a gap and give 1 instead of 2.
    const Step steps[] = {
        {"2027-01-03", 1, 1}, {"2027-01-04", 2, 2}, {"2027-01-04", 2, 2},  // the same day again
        {nullptr, 2, 2},      {"2027-01-05", 3, 3}, {"2027-01-07", 1, 3},  // a day missed
        {"2027-01-06", 1, 3},  // an earlier day's figure, solved late
        {"2027-01-08", 2, 3},
    };
    Game1PracticeProgress p;
    int solved = 0;
    for (const Step& s : steps) {
        p.RecordSolved(D::Medium, s.solvedOn ? Game1Date::Parse(s.solvedOn) : std::nullopt);
        ++solved;
        EXPECT_EQ(p.dailyStreak, s.streak) << (s.solvedOn ? s.solvedOn : "not daily");
        EXPECT_EQ(p.bestDailyStreak, s.best);
    }
    // Every step counts as a solve, repeated, late and non-daily ones included, so the eight steps
    // give 8.
    EXPECT_EQ(p.solved[1], solved);
    EXPECT_EQ(p.lastDailyDate->ToString(), "2027-01-08");
    EXPECT_EQ(p.StreakOn(*Game1Date::Parse("2027-01-08")), 2);
    EXPECT_EQ(p.StreakOn(*Game1Date::Parse("2027-01-09")), 2);  // today's still to do
    // The last daily solve was on the 8th, so by the 10th the whole of the 9th has gone by without
    // one.
    EXPECT_EQ(p.StreakOn(*Game1Date::Parse("2027-01-10")), 0);
}

}  // namespace
}  // namespace orv::game1
