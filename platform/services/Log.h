#pragma once
#include <string>
#include <vector>

namespace orv {

// Info and error lines go to stderr and to "orvalis.log" in the data folder.
// The last lines are also kept in memory so tests can read what was logged.
class Log {
public:
    static void Info(const std::string& line);
    static void Error(const std::string& line);
    // Lines logged since the last ClearRecent(), each prefixed "I " or "E ".
    static const std::vector<std::string>& Recent();
    static void ClearRecent();
    static void SetQuiet(bool quiet);   // tests: keep stderr clean
    static void SetFile(const std::string& path);  // empty: no file
};

}  // namespace orv
