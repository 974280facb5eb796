// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/services/Os.h"
#include "shell/ResMngr.h"

namespace orv {
namespace {

// Checks which language ResMngr gives a run's texts, from the device setting and then from
// language switches, and how counts and titles come out in it. The device language sits in Os and
// the chosen one in ResMngr, both static, so Device() resets the two and TearDown() does so again.
// Device() stands for a fresh start: ResMngr keeps the language it read first, so setting the
// override alone changes nothing in a run that has already picked a text.
class ResMngrTest : public ::testing::Test {
protected:
    void SetUp() override { Device("en"); }
    void TearDown() override { Os::ResetForTests(); ResMngr::ResetRun(); }
    // A new run on a device set to `lang`.
    static void Device(const std::string& lang) {
        // The reset comes before the override because it clears overrides. ResetRun() then makes
        // ResMngr read the new one.
        Os::ResetForTests();
        Os::SetLanguageOverride(lang);
        ResMngr::ResetRun();
    }
    // The texts equal the language codes, so the result names the language in use.
    static std::string Pick() { return ResMngr::SelectString("en", "de", "ru"); }
};

TEST_F(ResMngrTest, DeviceLanguageAndSwitchCycle) {
    struct Case { const char* device; std::vector<std::string> afterSwitches; };
    // Index 0: no switch; then after each switch. The first switch always gives English.
    const Case cases[] = {
        {"en", {"en", "en", "de", "ru", "en"}},
        {"de", {"de", "en", "de", "ru", "en"}},
        {"ru", {"ru", "en", "de", "ru", "en"}},
        {"fr", {"en", "en", "de", "ru", "en"}},
        {"de_AT.UTF-8", {"de", "en", "de", "ru", "en"}},
        {"RU", {"ru", "en", "de", "ru", "en"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        Device(c.device);
        // The case before this one ended after four switches, so an empty value also shows that
        // ResetRun() drops the switched language.
        EXPECT_FALSE(ResMngr::SessionLang().has_value());
        for (size_t i = 0; i < c.afterSwitches.size(); ++i) {
            // From "ru" the picks run ru, en, de, ru, en: the first switch goes to English
            // wherever the device started, and later ones cycle from there.
            if (i > 0) ResMngr::SwitchSessionLang();
            EXPECT_EQ(Pick(), c.afterSwitches[i]) << "after " << i << " switches";
        }
    }
}

TEST_F(ResMngrTest, CountsTakeTheirLanguagesPluralForm) {
    // The order is English one and many, German one and many, then the three Russian forms.
    const ResMngr::Forms points{"point", "points", "Punkt", "Punkte", "очко", "очка", "очков"};
    struct Case { long long n; const char* en; const char* de; const char* ru; };
    // Russian goes by the last digits: 21 and 101 take the first form, 22 the second, but 11, 12,
    // 14, 111 and 112 take the third. English and German use the singular for 1 alone, hence "21
    // points".
    const Case cases[] = {
        {0, "0 points", "0 Punkte", "0 очков"},     {1, "1 point", "1 Punkt", "1 очко"},
        {2, "2 points", "2 Punkte", "2 очка"},      {4, "4 points", "4 Punkte", "4 очка"},
        {5, "5 points", "5 Punkte", "5 очков"},     {11, "11 points", "11 Punkte", "11 очков"},
        {12, "12 points", "12 Punkte", "12 очков"}, {14, "14 points", "14 Punkte", "14 очков"},
        {21, "21 points", "21 Punkte", "21 очко"},  {22, "22 points", "22 Punkte", "22 очка"},
        {25, "25 points", "25 Punkte", "25 очков"}, {101, "101 points", "101 Punkte", "101 очко"},
        {111, "111 points", "111 Punkte", "111 очков"}, {112, "112 points", "112 Punkte", "112 очков"},
    };
    for (const char* lang : {"en", "de", "ru"}) {
        Device(lang);
        for (const Case& c : cases) {
            const std::string want = std::string(lang) == "de" ? c.de : std::string(lang) == "ru" ? c.ru : c.en;
            EXPECT_EQ(ResMngr::Count(c.n, points), want) << lang << " " << c.n;
        }
    }
}

TEST_F(ResMngrTest, SystemLanguageMapping) {
    const std::pair<const char*, const char*> cases[] = {
        {"de", "de"}, {"ru", "ru"}, {"en", "en"}, {"fr", "en"}, {"uk", "en"}, {"pt_BR", "en"}};
    for (auto [device, code] : cases) {
        Device(device);
        EXPECT_EQ(ResMngr::GetSystemLang(), code) << device;
        EXPECT_EQ(ResMngr::AppLang(), code) << device;
    }
}

TEST_F(ResMngrTest, UnknownDeviceLanguageIsEnglish) {
    // No override and no locale anywhere the platform looks.
    Os::ResetForTests();
    // An empty list keeps the languages of the machine running the test out of the result.
    Os::SetPreferredLocalesSource([] { return std::vector<std::string>{}; });
    ResMngr::ResetRun();
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::pair<std::string, std::string>> saved;
    for (const char* v : vars) {
        // The value is copied into a string before unsetenv, which may invalidate the pointer from
        // getenv.
        if (const char* old = std::getenv(v)) saved.push_back({v, old});
        ::unsetenv(v);
    }
    EXPECT_EQ(ResMngr::AppLang(), "en");
    EXPECT_EQ(Pick(), "en");
    // Variables that were unset before stay unset. The checks above are EXPECT, so a failure still
    // reaches this restore.
    for (auto& [k, v] : saved) ::setenv(k.c_str(), v.c_str(), 1);
    Os::SetPreferredLocalesSource(nullptr);
}

TEST_F(ResMngrTest, DeviceLanguageIsReadOncePerRun) {
    Device("ru");
    EXPECT_EQ(Pick(), "ru");
    Os::SetLanguageOverride("de");  // changed while the app runs
    EXPECT_EQ(Pick(), "ru");
    EXPECT_EQ(ResMngr::AppLang(), "ru");
}

TEST_F(ResMngrTest, ReturnsTheArgumentUnchanged) {
    Device("de");
    EXPECT_EQ(ResMngr::SelectString("Close", "", "Закрыть"), "");
    // Spaces and line ends come back as given, with no trimming.
    EXPECT_EQ(ResMngr::SelectString(" a\r\n", " b\r\n", " c\r\n"), " b\r\n");
}

TEST_F(ResMngrTest, TitlesAreTheSameInEveryLanguage) {
    // Starting from English, the four passes see en, en, de and ru.
    for (int switches = 0; switches < 4; ++switches) {
        EXPECT_EQ(ResMngr::GameName(), "Orvalis");
        EXPECT_EQ(ResMngr::Game1Name(), "Tressly");
        EXPECT_EQ(ResMngr::Game2Name(), "Pellow");
        EXPECT_EQ(ResMngr::Game3Name(), "Zumbit");
        ResMngr::SwitchSessionLang();
    }
}

}  // namespace
}  // namespace orv
