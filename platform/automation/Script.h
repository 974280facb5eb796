// SPDX-License-Identifier: MIT
#pragma once
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace orv {

class SceneDriver;

// The command language of the scene driver, one command per line:
//   scene NAME · click NAME_OR_PATH · tap X Y · down/move/up X Y · wheel DY · key NAME
//   wait SECONDS · frames N · lang CODE · seed N · date YYYY-MM-DD · ads instant|slow|empty|failing
//   expect text PATH "TEXT" · expect visible PATH yes|no · expect interactable PATH yes|no
//   expect sounds NAME... | none · expect music N · expect scene NAME · expect adverts N
//   expect file NAME exists|missing · print PATH · describe PATH · dump · screenshot FILE
// `#` starts a comment; strings are in double quotes with the escapes \r \n \" \\.
//
// A script is shared like a document, so it stays in its place: `screenshot` writes only
// below the output folder (a relative name, no "." or ".." parts, no NUL, no link on the
// way or at the name, folders that exist, never in the data folder), and `expect file`
// names a file of the data folder. A line that breaks this is malformed before any runs.
class ScriptRunner {
public:
    enum Result { Passed = 0, ExpectationFailed = 1, Malformed = 2 };
    ScriptRunner(SceneDriver& driver, std::ostream& out) : d_(driver), out_(out) {}
    // Where screenshots go ("" or "." : the current folder).
    void SetOutputDir(const std::string& dir) { outputDir_ = dir; }
    // Runs the whole script; stops at the first failed expectation or malformed line.
    Result Run(const std::string& text);
    // Splits one line into words; quoted strings become one word with escapes resolved.
    // Throws std::invalid_argument on an unterminated string or a bad escape.
    static std::vector<std::string> Tokenize(const std::string& line);
    // Only checks that every line is well formed, without running it.
    static int FirstMalformedLine(const std::string& text, std::string* why = nullptr);

    // A command a game adds to the language: its name, the number of words after it, and
    // what it does (throwing std::exception fails the script at that line). Adding a name
    // again replaces it.
    using Command = std::function<void(SceneDriver&, const std::vector<std::string>&)>;
    static void AddCommand(const std::string& name, int words, Command run);

private:
    Result RunLine(const std::vector<std::string>& w, int lineNo);
    // Why a screenshot may not be written at name ("" when it may).
    std::string RefusedOutput(const std::string& name) const;
    bool WriteScreenshot(const std::string& name, std::string* why);
    SceneDriver& d_;
    std::ostream& out_;
    std::string outputDir_;
};

}  // namespace orv
