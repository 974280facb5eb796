// SPDX-License-Identifier: MIT
#pragma once
#include <optional>
#include <string>

namespace orv {

// Picks every visible text in the current language. The language is the device's,
// unless the player cycled it on the main menu during this run (never stored).
class ResMngr {
public:
    // The device language code ("en", "de" or "ru"), asked once per run.
    static const std::string& AppLang();
    // German gives "de", Russian "ru", every other or unknown language "en".
    static std::string GetSystemLang();
    static const std::optional<std::string>& SessionLang();
    // none -> "en" -> "de" -> "ru" -> "en"; any other value stays.
    static void SwitchSessionLang();
    // One of the three arguments, unchanged, by the current language.
    static std::string SelectString(const std::string& en, const std::string& de, const std::string& ru);
    // The noun that goes with a count, in the current language: English and German
    // have one form for 1 and one for every other count; Russian has three (1, 21: one;
    // 2-4, 22-24: few; 0, 5-20, 25-30: many).
    struct Forms {
        const char* en1; const char* en;
        const char* de1; const char* de;
        const char* ru1; const char* ru2; const char* ru5;
    };
    static std::string Plural(long long count, const Forms& forms);
    // The count and its noun: "1 point", "2 Punkte", "5 очков".
    static std::string Count(long long count, const Forms& forms);

    static std::string GameName();
    static std::string Game1Name();
    static std::string Game2Name();
    static std::string Game3Name();

    // A new run: no session language, the device language asked again.
    static void ResetRun();
};

}  // namespace orv
