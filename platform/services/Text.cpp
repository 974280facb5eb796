// SPDX-License-Identifier: MIT
#include "platform/services/Text.h"

#include <charconv>
#include <limits>

namespace orv::text {
namespace {
// Compares and parses short texts, folding only ASCII letters. The parsers trim first and then
// accept the whole remaining text or nothing, so a caller gets an empty optional and never a
// partial value. Trim returns a view into the caller's characters, which must outlive it.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool Space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

template <class T>
std::optional<T> ParseDecimal(std::string_view s) {
    s = Trim(s);
    const bool plus = !s.empty() && s.front() == '+';
    if (plus) s.remove_prefix(1);
    // from_chars takes '-' but not '+', so one plus is stripped by hand. A sign after it is
    // refused here, else "+-5" would parse as -5.
    if (s.empty() || s.front() == '+' || (plus && s.front() == '-')) return std::nullopt;
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
    // A value out of range sets ec, and leftover characters leave end short: "12x" stops at the x.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}
}  // namespace

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool LessIgnoreCase(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned, so that bytes above 0x7F sort after ASCII whether or not char is signed.
        auto ca = static_cast<unsigned char>(Lower(a[i]));
        auto cb = static_cast<unsigned char>(Lower(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && Space(s.front())) s.remove_prefix(1);
    while (!s.empty() && Space(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<bool> ParseBool(std::string_view s) {
    s = Trim(s);
    if (EqualsIgnoreCase(s, "true") || s == "1") return true;
    if (EqualsIgnoreCase(s, "false") || s == "0") return false;
    return std::nullopt;
}

std::optional<int> ParseInt(std::string_view s) { return ParseDecimal<int>(s); }
std::optional<int64_t> ParseInt64(std::string_view s) { return ParseDecimal<int64_t>(s); }

}  // namespace orv::text
