// SPDX-License-Identifier: MIT
#include "game1/model/Game1Practice.h"

#include <ctime>
#include <pugixml.hpp>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Xml.h"

namespace orv::game1 {

// ---- dates ----

namespace {

// Days from 1970-01-01 to a civil date and back (proleptic Gregorian calendar).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // The year is made to start in March, so a leap day comes last and month lengths follow one
    // formula. January 1970 belongs to 1969 here.
    y -= m <= 2;
    // Division rounds toward zero; the shift by 399 makes it round down for negative years,
    // keeping yoe in 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1 January 1970 gives era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 is 719468,
    // so the result is 0.
    return era * 146097 + doe - 719468;
}

bool LeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // m must be 1 to 12; Parse tests the month before it calls this.
    return m == 2 && LeapYear(y) ? 29 : days[m - 1];
}

}  // namespace

std::optional<Game1Date> Game1Date::Parse(const std::string& text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
    Game1Date d;
    d.year = std::stoi(text.substr(0, 4));
    d.month = std::stoi(text.substr(5, 2));
    d.day = std::stoi(text.substr(8, 2));
    if (d.year < 1970 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

std::string Game1Date::ToString() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
    return buf;
}

int64_t Game1Date::DayNumber() const { return DaysFromCivil(year, month, day); }

Game1Date Game1Date::FromDayNumber(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The quotients take out the leap days before the division by 365: doe 135080 gives (135080 -
    // 92 + 3) / 365 = 369.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The month counted from March: doy 306 gives mp 10, which is January, and the year below then
    // goes up by one.
    const int64_t mp = (5 * doy + 2) / 153;
    Game1Date d;
    d.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    d.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    d.year = static_cast<int>(yoe + era * 400 + (d.month <= 2));
    return d;
}

Game1Date Game1Date::Today() {
    // Cut to whole seconds and read as Unix time; the day then turns at local midnight, not at
    // UTC's.
    std::time_t t = static_cast<std::time_t>(Clock::NowTicks() / TimeSpan::TicksPerSecond);
    std::tm local{};
    localtime_r(&t, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

// ---- figures and codes ----

namespace {

constexpr int kBase = 16;

int LetterValue(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (int i = 0; i < kBase; ++i)
        if (Game1PracticeFigure::kAlphabet[i] == c) return i;
    return -1;
}

// Luhn's check over base 16: doubling every other letter from the right catches one
// wrong letter and a swap of two neighbours (but for one pair of values).
int CheckValue(const std::vector<int>& values) {
    int sum = 0;
    bool twice = true;
    // The rightmost value is doubled, because the check letter is to stand to its right.
    for (auto it = values.rbegin(); it != values.rend(); ++it, twice = !twice) {
        int v = twice ? *it * 2 : *it;
        // The sum of the base 16 digits: 9 doubled is 18, which adds 1 + 2 = 3. A value not
        // doubled adds itself.
        sum += v / kBase + v % kBase;
    }
    return (kBase - sum % kBase) % kBase;
}

}  // namespace

Game1PracticeFigure Game1PracticeFigure::Of(uint64_t seed, Game1Difficulty d) {
    // The remainder by 3 carries the difficulty, the quotient the seed: seed 8 with Medium is 25.
    // The seed must be below UINT64_MAX / 3, or the sum can wrap and name another figure.
    return {seed * 3 + static_cast<uint64_t>(d)};
}

std::string Game1PracticeFigure::Code() const {
    std::vector<int> values;
    // Base 16 digits, the highest in front. Zero gives none, and the padding below supplies all
    // seven. 25 becomes 0 0 0 0 0 1 9 with check value 12.
    for (uint64_t n = number; n > 0; n /= kBase) values.insert(values.begin(), static_cast<int>(n % kBase));
    while (values.size() < 7) values.insert(values.begin(), 0);
    std::string code;
    for (int v : values) code += kAlphabet[v];
    code += kAlphabet[CheckValue(values)];
    return code;
}

std::string Game1PracticeFigure::ShownCode() const {
    const std::string code = Code();
    std::string shown;
    for (size_t i = 0; i < code.size(); ++i) {
        if (i > 0 && i % 4 == 0) shown += '-';
        shown += code[i];
    }
    return shown;
}

std::optional<Game1PracticeFigure> Game1PracticeFigure::FromCode(const std::string& code) {
    std::vector<int> values;
    for (char c : code) {
        if (c == '-' || c == ' ') continue;
        int v = LetterValue(c);
        if (v < 0) return std::nullopt;
        values.push_back(v);
    }
    // Seven letters at least; a 64-bit number takes sixteen.
    if (values.size() < 8 || values.size() > 17) return std::nullopt;
    const int check = values.back();
    values.pop_back();
    if (CheckValue(values) != check) return std::nullopt;
    // No letters in front beyond the seven a code is padded to: one number, one code.
    if (values.size() > 7 && values.front() == 0) return std::nullopt;
    uint64_t n = 0;
    for (int v : values) {
        // Rearranged so that the test itself cannot overflow: n * 16 + v fits just when n is at
        // most (UINT64_MAX - v) / 16.
        if (n > (UINT64_MAX - static_cast<uint64_t>(v)) / kBase) return std::nullopt;
        n = n * kBase + static_cast<uint64_t>(v);
    }
    return Game1PracticeFigure{n};
}

Game1PracticeFigure Game1PracticeFigure::Deal(Game1Difficulty d, uint64_t draw) { return Of(draw % kDealt, d); }

Game1PracticeFigure Game1PracticeFigure::OfTheDay(const Game1Date& date) {
    // The seed depends on the date alone, so a day keeps its figure; SplitMix scatters the seeds
    // of neighbouring days.
    uint64_t state = 0x7a3d5c1e00000000ull ^ static_cast<uint64_t>(date.DayNumber());
    return Of(Game1Random::SplitMix(state) % kDealt, Game1Difficulty::Medium);
}

Game1Task Game1PracticeFigure::Task() const { return Figure().ToTask("Practice_" + Code()); }

// ---- progress ----

namespace {

// Indexed by the Game1Difficulty value, so the order must match the enum; Load lists the same
// names as known elements.
const char* kSolvedNames[3] = {"SolvedEasy", "SolvedMedium", "SolvedHard"};

}  // namespace

std::string Game1PracticeProgress::Path() { return Files::DataPath(kFileName); }

Game1PracticeProgress Game1PracticeProgress::Load(bool* unreadable) {
    Game1PracticeProgress p;
    if (unreadable) *unreadable = false;
    const std::string path = Path();
    pugi::xml_document doc;
    if (Xml::LoadFile(path, doc, "practice") != Xml::LoadStatus::Loaded) return p;
    pugi::xml_node root = doc.document_element();
    bool odd = false;
    auto count = [&](const char* name) {
        pugi::xml_node n = root.child(name);
        // A missing element is a plain 0; a value that is unreadable or negative marks the file as
        // odd.
        if (!n) return 0;
        bool ok = true;
        int v = Xml::TextAsInt(n, &ok);
        if (!ok || v < 0) {
            Log::Error(std::string("Unreadable ") + name + " in " + path);
            odd = true;
            return 0;
        }
        return v;
    };
    for (int d = 0; d < 3; ++d) p.solved[d] = count(kSolvedNames[d]);
    p.dailyStreak = count("DailyStreak");
    p.bestDailyStreak = count("BestDailyStreak");
    if (pugi::xml_node n = root.child("LastDailyDate")) {
        p.lastDailyDate = Game1Date::Parse(n.text().get());
        if (!p.lastDailyDate) {
            Log::Error("Unreadable LastDailyDate in " + path);
            odd = true;
        }
    }
    const std::string unknown = Xml::UnknownChild(
        root, {"SolvedEasy", "SolvedMedium", "SolvedHard", "DailyStreak", "BestDailyStreak", "LastDailyDate"});
    if (!unknown.empty()) {
        Log::Error("Unknown element \"" + unknown + "\" in " + path);
        odd = true;
    }
    if (p.bestDailyStreak < p.dailyStreak) p.bestDailyStreak = p.dailyStreak;
    if (unreadable) *unreadable = odd;
    return p;
}

// Works on progress read afresh from the file, not on a copy a caller holds, and returns the state
// it saved.
Game1PracticeProgress Game1PracticeProgress::Record(Game1Difficulty d, const std::optional<Game1Date>& dailyDate) {
    // Read, change and write under the data folder's lock: another copy's results are kept.
    Files::DataLock lock;
    lock.Require(Path());
    bool unreadable = false;
    Game1PracticeProgress p = Load(&unreadable);
    // What could not be read is kept beside the file that this save writes.
    if (unreadable) Files::CopyAside(Path());
    p.RecordSolved(d, dailyDate);
    p.Save();
    return p;
}

// Writes a new document, so elements Load did not know are gone from it; that is why Record copies
// such a file aside first.
void Game1PracticeProgress::Save() const {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("practice");
    for (int d = 0; d < 3; ++d) root.append_child(kSolvedNames[d]).text().set(solved[d]);
    root.append_child("DailyStreak").text().set(dailyStreak);
    root.append_child("BestDailyStreak").text().set(bestDailyStreak);
    if (lastDailyDate) root.append_child("LastDailyDate").text().set(lastDailyDate->ToString().c_str());
    Xml::SaveFile(doc, Path());
}

void Game1PracticeProgress::RecordSolved(Game1Difficulty d, const std::optional<Game1Date>& dailyDate) {
    // Counted before the date tests, so a daily figure solved again, or an older one, still adds
    // here but leaves the streak alone.
    ++solved[static_cast<int>(d)];
    if (!dailyDate) return;
    if (lastDailyDate && dailyDate->DayNumber() <= lastDailyDate->DayNumber()) return;
    // Day numbers make this hold across month and year ends. A gap of two days or more starts
    // again at 1.
    const bool nextDay = lastDailyDate && dailyDate->DayNumber() == lastDailyDate->DayNumber() + 1;
    dailyStreak = nextDay ? dailyStreak + 1 : 1;
    if (dailyStreak > bestDailyStreak) bestDailyStreak = dailyStreak;
    lastDailyDate = dailyDate;
}

int Game1PracticeProgress::StreakOn(const Game1Date& today) const {
    if (!lastDailyDate) return 0;
    const int64_t gap = today.DayNumber() - lastDailyDate->DayNumber();
    // After a gap of 1 the streak still stands, since today's figure can yet be solved; a date
    // before the last one gives 0.
    return gap == 0 || gap == 1 ? dailyStreak : 0;
}

}  // namespace orv::game1
