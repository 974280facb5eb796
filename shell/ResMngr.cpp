// SPDX-License-Identifier: MIT
#include "shell/ResMngr.h"

#include "platform/services/Os.h"

namespace orv {
namespace {
// Holds the current language and picks texts by it. The player's session language wins over the
// device language, which is cached in _systemLang when first needed. AppLang, SessionLang,
// SwitchSessionLang and SelectString call FollowDevice first, so a device change clears both
// values before they are read. Plural and Count end in SelectString and so follow the same choice.
std::optional<std::string> sessionLang;
std::optional<std::string> _systemLang;
int seenLanguageChanges = 0;

// A change of the device language during the run (scripts can make one) counts as a
// new start: the device language is read again and the player's switch is dropped.
void FollowDevice() {
    int now = Os::LanguageChanges();
    if (now == seenLanguageChanges) return;
    seenLanguageChanges = now;
    sessionLang.reset();
    _systemLang.reset();
}
}  // namespace

const std::string& ResMngr::AppLang() {
    FollowDevice();
    // The returned reference points into this cache, so copy the value if it must outlast a
    // language change or ResetRun.
    if (!_systemLang) _systemLang = GetSystemLang();
    return *_systemLang;
}

std::string ResMngr::GetSystemLang() {
    std::string l = Os::DeviceLanguage();
    if (l == "de") return "de";
    if (l == "ru") return "ru";
    return "en";
}

const std::optional<std::string>& ResMngr::SessionLang() {
    FollowDevice();
    return sessionLang;
}

void ResMngr::SwitchSessionLang() {
    FollowDevice();
    // On a German device the first switch gives English, and the second gives German again, now as
    // the session's own choice.
    if (!sessionLang) sessionLang = "en";
    else if (*sessionLang == "en") sessionLang = "de";
    else if (*sessionLang == "de") sessionLang = "ru";
    else if (*sessionLang == "ru") sessionLang = "en";
}

std::string ResMngr::SelectString(const std::string& en, const std::string& de, const std::string& ru) {
    FollowDevice();
    const std::string& lang = sessionLang ? *sessionLang : AppLang();
    if (lang == "de") return de;
    if (lang == "ru") return ru;
    return en;
}

std::string ResMngr::Plural(long long count, const Forms& f) {
    // The sign plays no part in the form: -1 takes the singular, while Count still prints the
    // minus.
    const long long n = count < 0 ? -count : count;
    const long long ones = n % 10, tens = n % 100;
    // The last two digits catch the teens: 21 takes ru1 but 11 takes ru5, and 22 takes ru2 but 112
    // (ones 2, tens 12) takes ru5.
    const char* ru = ones == 1 && tens != 11                             ? f.ru1
                   : ones >= 2 && ones <= 4 && (tens < 12 || tens > 14) ? f.ru2
                                                                         : f.ru5;
    return SelectString(n == 1 ? f.en1 : f.en, n == 1 ? f.de1 : f.de, ru);
}

std::string ResMngr::Count(long long count, const Forms& forms) {
    return std::to_string(count) + " " + Plural(count, forms);
}

std::string ResMngr::GameName() { return SelectString("Orvalis", "Orvalis", "Orvalis"); }
std::string ResMngr::Game1Name() { return SelectString("Tressly", "Tressly", "Tressly"); }
std::string ResMngr::Game2Name() { return SelectString("Pellow", "Pellow", "Pellow"); }
std::string ResMngr::Game3Name() { return SelectString("Zumbit", "Zumbit", "Zumbit"); }

void ResMngr::ResetRun() {
    sessionLang.reset();
    _systemLang.reset();
    // Changes up to now count as seen, so the next FollowDevice does not react to them.
    seenLanguageChanges = Os::LanguageChanges();
}

}  // namespace orv
