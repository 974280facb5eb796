// SPDX-License-Identifier: MIT
#include "platform/services/Os.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"

namespace orv {
namespace {
// Answers what the device language is, turns paths into file: addresses and back, and decides
// which addresses may be opened. The settings and the hooks installed from outside live in one
// OsState behind S(), which has no lock. OpenUrl passes web addresses on and sends others through
// IsOwnPage, which uses PathOfFileUrl to get the real path and compares it with the asset and
// pages folders. FileUrl and PathOfFileUrl are a pair, so encoding and decoding must change
// together.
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

// Takes the leading letters only, so "pt-BR" gives "pt" and "C.UTF-8" gives "c", which counts as
// no language. The length is not checked: "fil" stays "fil".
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
    // A set override decides alone: with "C" the answer is "" and no other source is asked.
    if (!s.overrideLang.empty()) return LanguageFromLocale(s.overrideLang);
    if (s.locales) {
        for (auto& loc : s.locales()) {
            std::string l = LanguageFromLocale(loc);
            if (!l.empty()) return l;
        }
    }
    // A variable that names no language is passed over: LC_ALL=C with LANG=de_DE.UTF-8 gives "de".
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
// Counts every call, even when the code is the same as before. An empty code removes the override.
void Os::ChangeDeviceLanguage(const std::string& code) {
    S().overrideLang = code;
    ++S().languageChanges;
}
int Os::LanguageChanges() { return S().languageChanges; }
void Os::SetPreferredLocalesSource(std::function<std::vector<std::string>()> f) { S().locales = std::move(f); }

namespace {
bool Unreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string Encode(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // The bytes must be unsigned, as c >> 4 is an index into hex. Each byte of a UTF-8 character
    // is escaped by itself; "/a b#1" becomes "/a%20b%231".
    for (unsigned char c : path) {
        if (Unreserved(c) || c == '/') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Decodes once only, so "%2541" gives "%41" and not "A". A cut or non-hex escape refuses the whole
// text, and so does %00, since a zero byte would end the path early for C functions.
std::optional<std::string> Decode(std::string_view text) {
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = value(text[i + 1]), lo = value(text[i + 2]);
        if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

// An address without its "#..." and "?..." part.
std::string_view WithoutFragment(std::string_view url) { return url.substr(0, url.find_first_of("#?")); }

// A file: address is opened only for an existing file inside the app's own asset
// folder (the pages shipped with it), whatever dots or links its path holds.
bool IsOwnPage(const std::string& url) {
#ifdef __EMSCRIPTEN__
    // In the browser the pages are served beside the app: a plain relative address
    // into pages/, which cannot climb out of it or name another site.
    // Checked as the browser will read it: decoded.
    if (url.rfind("pages/", 0) == 0) {
        // For example, "pages/%2e%2e/x" decodes to "pages/../x" and is refused for its "..".
        const std::optional<std::string> page = Decode(WithoutFragment(url));
        return page && page->find("..") == std::string::npos && page->find(':') == std::string::npos &&
               page->find("//") == std::string::npos && page->find('\\') == std::string::npos;
    }
#endif
    const std::optional<std::string> path = Os::PathOfFileUrl(url);
    if (!path) return false;
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolves dots and links first, so a link inside the folder counts by where it leads.
    const fs::path file = fs::weakly_canonical(fs::path(*path), ec);
    if (ec || !fs::is_regular_file(file, ec)) return false;
    // Compares whole path components: "/app/assets-old/x" is not inside "/app/assets", though the
    // text starts the same. The loop also stops at the empty last component that a trailing slash
    // leaves in the root.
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
    // Control characters and spaces never belong in an address we make: it was not made by us.
    const bool plain = std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
    if (!plain || (!web && !IsOwnPage(url))) {
        Log::Error("Refusing to open an address that is neither a web page nor one of the app's own pages: " + url);
        return false;
    }
    // Recorded before the handler runs, so OpenedUrls() also lists addresses the handler then
    // failed to open.
    s.opened.push_back(url);
    Log::Info("Open " + url);
    // With no handler installed, an accepted address counts as opened.
    return s.openUrl ? s.openUrl(url) : true;
}

// The path should be absolute: PathOfFileUrl refuses the address made from a relative one.
std::string Os::FileUrl(const std::string& path) { return "file://" + Encode(path); }

std::optional<std::string> Os::PathOfFileUrl(const std::string& url) {
    if (url.rfind("file://", 0) != 0) return std::nullopt;
    std::optional<std::string> path = Decode(WithoutFragment(std::string_view(url).substr(7)));
    if (!path || path->empty() || path->front() != '/' || path->find('\0') != std::string::npos) return std::nullopt;
    return path;
}

std::string Os::OwnPageUrl(const std::string& page) {
    // A "#part" of the page stays a fragment; the rest is a path.
    const std::size_t hash = page.find('#');
    // Only "#" splits the page name. A "?" belongs to the file part and is escaped, and the
    // fragment is passed on as it is.
    const std::string file = page.substr(0, hash), fragment = hash == std::string::npos ? "" : page.substr(hash);
#ifdef __EMSCRIPTEN__
    return Encode(file) + fragment;
#else
    const std::string& dir = S().pagesDir;
    // pagesDir stands for the "pages/" folder itself, so those 6 characters are dropped before
    // joining.
    if (!dir.empty() && file.rfind("pages/", 0) == 0) return FileUrl(Files::Join(dir, file.substr(6))) + fragment;
    return FileUrl(Files::AssetPath(file)) + fragment;
#endif
}

void Os::SetOwnPagesDir(const std::string& dir) { S().pagesDir = dir; }

void Os::SetOpenUrlHandler(std::function<bool(const std::string&)> f) { S().openUrl = std::move(f); }
const std::vector<std::string>& Os::OpenedUrls() { return S().opened; }
// Only raises the engine's flag, which QuitRequested() reads back.
void Os::Quit() { Engine::SetQuitFlag(true); }
bool Os::QuitRequested() { return Engine::QuitFlag(); }
// The installed hooks, the pages folder and the count of language changes stay as they are.
void Os::ResetForTests() {
    auto& s = S();
    s.overrideLang.clear();
    s.opened.clear();
    Engine::SetQuitFlag(false);
}

}  // namespace orv
