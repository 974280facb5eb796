// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

// Small text rules shared by every data file and name lookup.
namespace orv::text {

// Ordinal comparison without regard to case; only ASCII letters are folded, so the
// result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
bool LessIgnoreCase(std::string_view a, std::string_view b);
// For ordered containers keyed by names.
struct IgnoreCaseLess {
    bool operator()(std::string_view a, std::string_view b) const { return LessIgnoreCase(a, b); }
};

// Without leading and trailing ASCII white space (space, tab, CR, LF, FF, VT).
std::string_view Trim(std::string_view s);

// The texts of our XML files. Surrounding white space is ignored everywhere.
// Booleans: "true" / "false" in any letter case, or "1" / "0". Nothing else.
std::optional<bool> ParseBool(std::string_view s);
// Integers: decimal digits with an optional leading '-' or '+', within the type's range.
// No hex, no exponent, no fraction, no inner space.
std::optional<int> ParseInt(std::string_view s);
std::optional<int64_t> ParseInt64(std::string_view s);

}  // namespace orv::text
