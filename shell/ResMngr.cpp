#include "shell/ResMngr.h"

#include "platform/services/Os.h"

namespace orv {
namespace {
std::optional<std::string> sessionLang;
std::optional<std::string> _systemLang;
}  // namespace

const std::string& ResMngr::AppLang() {
    if (!_systemLang) _systemLang = GetSystemLang();
    return *_systemLang;
}

std::string ResMngr::GetSystemLang() {
    std::string l = Os::DeviceLanguage();
    if (l == "de") return "de";
    if (l == "ru") return "ru";
    return "en";
}

const std::optional<std::string>& ResMngr::SessionLang() { return sessionLang; }

void ResMngr::SwitchSessionLang() {
    if (!sessionLang) sessionLang = "en";
    else if (*sessionLang == "en") sessionLang = "de";
    else if (*sessionLang == "de") sessionLang = "ru";
    else if (*sessionLang == "ru") sessionLang = "en";
}

std::string ResMngr::SelectString(const std::string& en, const std::string& de, const std::string& ru) {
    const std::string& lang = sessionLang ? *sessionLang : AppLang();
    if (lang == "de") return de;
    if (lang == "ru") return ru;
    return en;
}

std::string ResMngr::GameName() { return SelectString("Orvalis", "Orvalis", "Orvalis"); }
std::string ResMngr::Game1Name() { return SelectString("Tressly", "Tressly", "Tressly"); }
std::string ResMngr::Game2Name() { return SelectString("Pellow", "Pellow", "Pellow"); }
std::string ResMngr::Game3Name() { return SelectString("Zumbit", "Zumbit", "Zumbit"); }

void ResMngr::ResetRun() {
    sessionLang.reset();
    _systemLang.reset();
}

}  // namespace orv
