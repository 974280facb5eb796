// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game1/model/Game1Generator.h"
#include "game1/model/Game1Task.h"

namespace orv::game1 {

// A calendar date, as the daily figure and the streak count days.
struct Game1Date {
    int year = 1970, month = 1, day = 1;

    // "2027-01-03"; nothing for any other text or a day that does not exist.
    static std::optional<Game1Date> Parse(const std::string& text);
    std::string ToString() const;
    // Days since 1970-01-01 (negative before it).
    int64_t DayNumber() const;
    static Game1Date FromDayNumber(int64_t days);
    // The player's local date at the wall clock's time (Clock, which tests set).
    static Game1Date Today();
    bool operator==(const Game1Date&) const = default;
};

// One practice figure: what the generator makes from a number. The number holds both the
// seed and the difficulty (number = 3 * seed + difficulty), so one number, or the short
// code written from it, is all a player shares.
struct Game1PracticeFigure {
    uint64_t number = 0;

    static Game1PracticeFigure Of(uint64_t seed, Game1Difficulty d);
    uint64_t Seed() const { return number / 3; }
    Game1Difficulty Difficulty() const { return static_cast<Game1Difficulty>(number % 3); }
    // Eight letters for every number a player is dealt ("BCDF-GHJK" shown with a dash):
    // the number in base 16 over consonants, then a check letter that catches any one
    // letter mistyped and most swaps of neighbours. Larger numbers take more letters.
    std::string Code() const;
    // Reads a code, in any letter case, with or without dashes and spaces; nothing when it
    // is not one (a letter outside the alphabet, a wrong check letter, too long).
    static std::optional<Game1PracticeFigure> FromCode(const std::string& code);
    // The code as shown: the letters in groups of four joined by dashes.
    std::string ShownCode() const;

    // A new figure of the difficulty, its seed drawn below kDealt from `draw`.
    static Game1PracticeFigure Deal(Game1Difficulty d, uint64_t draw);
    // The figure of the day: the same for everyone on that date, of Medium difficulty.
    static Game1PracticeFigure OfTheDay(const Game1Date& date);

    Game1Figure Figure() const { return Game1Generator::Generate(Seed(), Difficulty()); }
    // As a task for the play screen, named after its code.
    Game1Task Task() const;

    // The seeds that are dealt: codes of seven letters and a check letter.
    static constexpr uint64_t kDealt = (uint64_t{1} << 28) / 3;
    static constexpr const char* kAlphabet = "BCDFGHJKLMNPRSTZ";
};

// What practice has given so far, kept in "tressly_practice.xml" in the data folder:
//   <practice><SolvedEasy>3</SolvedEasy><SolvedMedium>1</SolvedMedium><SolvedHard>0</SolvedHard>
//   <DailyStreak>2</DailyStreak><BestDailyStreak>4</BestDailyStreak>
//   <LastDailyDate>2027-01-03</LastDailyDate></practice>
// Written like every data file: whole, atomically, under the folder's lock; a damaged file is
// kept aside and read as empty; values it cannot read count as 0 and the file is copied aside
// before it is rewritten.
class Game1PracticeProgress {
public:
    static constexpr const char* kFileName = "tressly_practice.xml";

    int solved[3] = {0, 0, 0};  // by difficulty
    int dailyStreak = 0;        // days in a row up to lastDailyDate
    int bestDailyStreak = 0;
    std::optional<Game1Date> lastDailyDate;

    static std::string Path();
    // *unreadable: the file holds values or elements it cannot read (they count as nothing).
    static Game1PracticeProgress Load(bool* unreadable = nullptr);
    // Writes the whole file; throws SaveError when it cannot.
    void Save() const;
    // One solved figure, recorded in the file as it is on disk now (under the data folder's
    // lock, so another copy's results stay); a file with values it cannot read is kept aside
    // first. Returns what the file now holds; throws SaveError when it cannot be written.
    static Game1PracticeProgress Record(Game1Difficulty d, const std::optional<Game1Date>& dailyDate);

    // A figure solved: counts it under its difficulty; a figure of the day also counts
    // for the streak (once per date: a day after the last one lengthens it, a later day
    // starts it again at 1, an earlier or the same day leaves it).
    void RecordSolved(Game1Difficulty d, const std::optional<Game1Date>& dailyDate);
    // The streak as it stands on `today`: 0 once a day was missed.
    int StreakOn(const Game1Date& today) const;
};

// Practice during one run: the figure being played, if any, and the date it was the
// figure of the day for. The play screen records a practice result only while its task
// is this one.
struct Game1PracticeRun {
    std::optional<Game1PracticeFigure> figure;
    std::optional<Game1Date> dailyDate;
    std::shared_ptr<Game1Task> task;
};

}  // namespace orv::game1
