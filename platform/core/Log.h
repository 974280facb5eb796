// SPDX-License-Identifier: MIT
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// Every line goes to "orvalis.log" in the data folder; the terminal (stderr) shows warnings
// and errors only, or every line when verbose. The last lines are also kept in memory so
// tests can read what was logged.
//
// The file is opened once, without following a link, and capped: past kMaxFileSize it
// becomes "orvalis.log.1" (replacing an older one) and a new file is started. When that
// rename fails, no more lines go to the file in that run (said once).
class Log {
public:
    static constexpr std::size_t kMaxFileSize = 1u << 20;
    // A longer line is cut (the file and the terminal say how much was left out).
    static constexpr std::size_t kMaxLineBytes = 4096;

    // Text as it may reach a terminal or the log: control characters as "\x1b", newlines as
    // "\n" (also "\r", "\t"; the C1 controls as "\u009b"). Every logged line goes through it.
    static std::string Printable(std::string_view text);

    static void Debug(const std::string& line);    // chatty details: file only, unless verbose
    static void Info(const std::string& line);     // the app's progress: file only, unless verbose
    static void Warning(const std::string& line);
    static void Error(const std::string& line);
    // Lines logged since the last ClearRecent(), each prefixed "D ", "I ", "W " or "E ".
    static const std::vector<std::string>& Recent();
    static void ClearRecent();
    static void SetQuiet(bool quiet);      // tests: nothing on the terminal
    static void SetVerbose(bool verbose);  // --verbose: every line on the terminal
    static bool Verbose();
    // Empty: no file. Something other than a regular file at the path is moved aside.
    static void SetFile(const std::string& path);
};

}  // namespace orv
