#pragma once
#include <algorithm>
#include <cctype>
#include <string>

// Level and schema names are keys compared ordinally without regard to case.
namespace orv::game2::Game2Text {

inline bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace orv::game2::Game2Text
