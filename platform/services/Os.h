// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orv {

// The operating system as the app sees it. The back end installs the real hooks.
class Os {
public:
    // Lower-case two-letter code of the device language ("de", "ru", "en", "fr", ...), "" if unknown.
    // Order: the --lang override, the platform's preferred locales, then LC_ALL / LC_MESSAGES / LANG.
    static std::string DeviceLanguage();
    static void SetLanguageOverride(const std::string& code);
    // The device language changed while the app runs (a script's `lang`): the override
    // becomes `code` and LanguageChanges() counts one more.
    static void ChangeDeviceLanguage(const std::string& code);
    static int LanguageChanges();
    static void SetPreferredLocalesSource(std::function<std::vector<std::string>()> f);
    // Opens a web address without a shell: http(s) addresses, and the app's own pages
    // (file: inside the asset folder; in the browser, a page address beside the app).
    static bool OpenUrl(const std::string& url);
    // The one place file: addresses are made: the path percent-encoded (all but letters,
    // digits, "-._~" and "/"), so "#", "?", "%" or spaces in a folder name stay part of it.
    static std::string FileUrl(const std::string& path);
    // The path a file: address names, percent-decoded (without a "#..." or "?..." part),
    // as the opener will read it; nothing for another address or a bad escape.
    static std::optional<std::string> PathOfFileUrl(const std::string& url);
    // The address of one of the app's own pages ("pages/credits.html"): a file: address
    // of the installed copy, or in the browser the copy served beside the app.
    static std::string OwnPageUrl(const std::string& page);
    // The folder of "pages/" with their pictures, when it is not the asset folder's own
    // (the build tree's copy, whose pictures the build takes). Empty: the asset folder's.
    static void SetOwnPagesDir(const std::string& dir);
    static void SetOpenUrlHandler(std::function<bool(const std::string&)> f);
    static const std::vector<std::string>& OpenedUrls();  // for tests and scripts
    static void Quit();
    static bool QuitRequested();
    static void ResetForTests();
    // "de_DE.UTF-8" -> "de"; "" for "C" / "POSIX" / empty.
    static std::string LanguageFromLocale(const std::string& locale);
};

}  // namespace orv
