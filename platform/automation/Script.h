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
class ScriptRunner {
public:
    enum Result { Passed = 0, ExpectationFailed = 1, Malformed = 2 };
    ScriptRunner(SceneDriver& driver, std::ostream& out) : d_(driver), out_(out) {}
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
    SceneDriver& d_;
    std::ostream& out_;
};

}  // namespace orv
