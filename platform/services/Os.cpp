#include "platform/services/Os.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace orv {
namespace {
struct OsState {
    std::string overrideLang;
    std::function<std::vector<std::string>()> locales;
    std::function<bool(const std::string&)> openUrl;
    std::string pagesDir;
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

namespace {
// A file: address is opened only for an existing file inside the app's own asset
// folder (the pages shipped with it), whatever dots or links its path holds.
bool IsOwnPage(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // In the browser the pages are served beside the app: a plain relative address
    // into pages/, which cannot climb out of it or name another site.
    if (url.rfind("pages/", 0) == 0)
        return url.find("..") == std::string::npos && url.find(':') == std::string::npos &&
               url.find("//") == std::string::npos && url.find('\\') == std::string::npos;
#endif
    if (url.rfind("file://", 0) != 0) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file = fs::weakly_canonical(fs::path(url.substr(7)), ec);
    if (ec || !fs::is_regular_file(file, ec)) return false;
    auto inside = [&](const std::string& dir) {
        if (dir.empty()) return false;
        std::error_code e;
        const fs::path root = fs::weakly_canonical(fs::path(dir), e);
        if (e || root.empty()) return false;
        auto r = root.begin(), f = file.begin();
        for (; r != root.end() && !r->empty(); ++r, ++f)
            if (f == file.end() || *r != *f) return false;
        return true;
    };
    return inside(Files::AssetDir()) || inside(S().pagesDir);
}
}  // namespace

bool Os::OpenUrl(const std::string& url) {
    auto& s = S();
    bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web && !IsOwnPage(url)) {
        Log::Error("Refusing to open an address that is neither a web page nor one of the app's own pages: " + url);
        return false;
    }
    s.opened.push_back(url);
    Log::Info("Open " + url);
    return s.openUrl ? s.openUrl(url) : true;
}

std::string Os::OwnPageUrl(const std::string& page) {
#ifdef __EMSCRIPTEN__
    return page;
#else
    const std::string& dir = S().pagesDir;
    if (!dir.empty() && page.rfind("pages/", 0) == 0) return "file://" + Files::Join(dir, page.substr(6));
    return "file://" + Files::AssetPath(page);
#endif
}

void Os::SetOwnPagesDir(const std::string& dir) { S().pagesDir = dir; }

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
