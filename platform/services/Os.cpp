#include "platform/services/Os.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace orv {
namespace {
struct OsState {
    std::string overrideLang;
    std::function<std::vector<std::string>()> locales;
    std::function<bool(const std::string&)> openUrl;
    std::vector<std::string> opened;
    int languageChanges = 0;
};
OsState& S() { static OsState s; return s; }
}

std::string Os::LanguageFromLocale(const std::string& locale) {
    std::string l;
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (l == "c" || l == "posix") return "";
    return l;
}

std::string Os::DeviceLanguage() {
    auto& s = S();
    if (!s.overrideLang.empty()) return LanguageFromLocale(s.overrideLang);
    if (s.locales) {
        for (auto& loc : s.locales()) {
            std::string l = LanguageFromLocale(loc);
            if (!l.empty()) return l;
        }
    }
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (v && *v) {
            std::string l = LanguageFromLocale(v);
            if (!l.empty()) return l;
        }
    }
    return "";
}

void Os::SetLanguageOverride(const std::string& code) { S().overrideLang = code; }
void Os::ChangeDeviceLanguage(const std::string& code) {
    S().overrideLang = code;
    ++S().languageChanges;
}
int Os::LanguageChanges() { return S().languageChanges; }
void Os::SetPreferredLocalesSource(std::function<std::vector<std::string>()> f) { S().locales = std::move(f); }

bool Os::OpenUrl(const std::string& url) {
    auto& s = S();
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web) {
        Log::Error("Refusing to open a non-web address: " + url);
        return false;
    }
    s.opened.push_back(url);
    Log::Info("Open " + url);
    return s.openUrl ? s.openUrl(url) : true;
}

void Os::SetOpenUrlHandler(std::function<bool(const std::string&)> f) { S().openUrl = std::move(f); }
const std::vector<std::string>& Os::OpenedUrls() { return S().opened; }
void Os::Quit() { Engine::SetQuitFlag(true); }
bool Os::QuitRequested() { return Engine::QuitFlag(); }
void Os::ResetForTests() {
    auto& s = S();
    s.overrideLang.clear();
    s.opened.clear();
    Engine::SetQuitFlag(false);
}

}  // namespace orv
