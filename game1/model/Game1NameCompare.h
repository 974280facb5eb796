/*
 * Compares names with letter case ignored, once for equality and once as an ordering for sorted
 * containers. Both fold characters the same way, so they agree on which names are the same.
 */
#pragma once
#include <cctype>
#include <string>

namespace orv::game1 {

// Task names are keys compared ordinally without regard to case (ASCII folding).
inline bool Game1NamesEqual(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct Game1NameLess {
    bool operator()(const std::string& a, const std::string& b) const {
        size_t n = a.size() < b.size() ? a.size() : b.size();
        for (size_t i = 0; i < n; ++i) {
            int ca = std::toupper(static_cast<unsigned char>(a[i]));
            int cb = std::toupper(static_cast<unsigned char>(b[i]));
            if (ca != cb) return ca < cb;
        }
        // The shared part matches, so the shorter name comes first; equal names give false both
        // ways, as a strict ordering requires.
        return a.size() < b.size();
    }
};

}  // namespace orv::game1
