// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "platform/services/Text.h"

using namespace orv;

// Pins down the text helpers that compare names, trim blanks and parse booleans and integers. Each
// is driven by fixed inputs, mostly tables that put near misses beside accepted values. The
// parsers must answer nullopt for what they do not fully understand, not a partial or clamped
// value.
TEST(TextTest, NamesCompareOrdinallyIgnoringAsciiCase) {
    struct Case { const char* a; const char* b; bool equal; };
    // "[" and "{" differ by 0x20, just as "A" and "a" do, so folding by that bit alone would make
    // them equal. The last pair is "Ä" and "ä" in UTF-8, which stay different.
    for (const Case& c : {Case{"easy_level_01", "EASY_LEVEL_01", true}, Case{"Tressly_1", "tressly_1", true},
                          Case{"", "", true}, Case{"a", "ab", false}, Case{"a_", "A_", true},
                          Case{"[", "{", false},  // neighbours of the letters are not folded
                          Case{"\xc3\x84", "\xc3\xa4", false}}) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(text::EqualsIgnoreCase(c.a, c.b), c.equal);
        EXPECT_FALSE(text::LessIgnoreCase(c.a, c.b) && text::LessIgnoreCase(c.b, c.a));
        // Equal names must sort neither before nor after each other, and different ones must have
        // an order. Otherwise a sorted container would disagree with EqualsIgnoreCase.
        if (c.equal) {
            EXPECT_FALSE(text::LessIgnoreCase(c.a, c.b) || text::LessIgnoreCase(c.b, c.a));
        } else {
            EXPECT_TRUE(text::LessIgnoreCase(c.a, c.b) || text::LessIgnoreCase(c.b, c.a));
        }
    }
}

TEST(TextTest, TrimDropsAsciiSpaceOnBothEnds) {
    EXPECT_EQ(text::Trim(" \t\r\n 42 \n"), "42");
    EXPECT_EQ(text::Trim("a b"), "a b");
    EXPECT_EQ(text::Trim("   "), "");
}

TEST(TextTest, BooleansAcceptOneSetOfWords) {
    struct Case { const char* text; std::optional<bool> value; };
    // Blanks around the word and its case are ignored, but "01" fails because the text is matched
    // as a word, not as a number.
    for (const Case& c : {Case{"true", true}, Case{"True", true}, Case{" TRUE\n", true}, Case{"1", true},
                          Case{"false", false}, Case{"False", false}, Case{"0", false}, Case{"yes", std::nullopt},
                          Case{"", std::nullopt}, Case{"01", std::nullopt}, Case{"t rue", std::nullopt},
                          Case{"truex", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::ParseBool(c.text), c.value);
    }
}

TEST(TextTest, IntegersAreDecimalAndRangeChecked) {
    struct Case { const char* text; std::optional<int> value; };
    // The largest int passes and the next number fails, as does the one below the smallest. A
    // single sign is allowed, but not two or one alone.
    for (const Case& c : {Case{"42", 42}, Case{" -7 ", -7}, Case{"+3", 3}, Case{"2147483647", 2147483647},
                          Case{"2147483648", std::nullopt}, Case{"-2147483649", std::nullopt}, Case{"0x10", std::nullopt},
                          Case{"1e3", std::nullopt}, Case{"1.5", std::nullopt}, Case{"+-1", std::nullopt},
                          Case{"--1", std::nullopt}, Case{"-", std::nullopt}, Case{"", std::nullopt},
                          Case{"1 2", std::nullopt}, Case{"nan", std::nullopt}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(text::ParseInt(c.text), c.value);
    }
    EXPECT_EQ(text::ParseInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(text::ParseInt64("9223372036854775808"), std::nullopt);
}
