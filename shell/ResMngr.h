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

    static std::string GameName();
    static std::string Game1Name();
    static std::string Game2Name();
    static std::string Game3Name();

    // A new run: no session language, the device language asked again.
    static void ResetRun();
};

}  // namespace orv
