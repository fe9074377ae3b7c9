/*
 * Checks how CurrencyToString shortens amounts: about three significant digits, at most two
 * decimals, a K, M, B or T suffix from 1000 up, and exponent form from 1E+15. The table runs with
 * the separator fixed to a dot, and a separate test switches it to a comma. The separator is
 * static state that outlives a test, so each one sets it before formatting and resets it
 * afterwards.
 */
#include <gtest/gtest.h>

#include "core/MyExtensions.h"

namespace {

struct Case {
    float value;
    const char* text;
};

class CurrencyText : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { MyExtensions::SetDecimalSeparator("."); }
    void TearDown() override { MyExtensions::SetDecimalSeparator(""); }
};

// The suffix goes by the amount before rounding: 999999 is under a million, so it stays in
// thousands as 999.999, which rounds to 1000K and not to 1M.
TEST_P(CurrencyText, MatchesTheTable) {
    EXPECT_EQ(MyExtensions::CurrencyToString(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Amounts, CurrencyText,
                         ::testing::Values(
                             // The amounts every screen relies on.
                             Case{5, "5"}, Case{7.5f, "7.5"}, Case{12.345f, "12.3"}, Case{999, "999"},
                             Case{1000, "1K"}, Case{1234, "1.23K"}, Case{15500, "15.5K"},
                             Case{999999, "1000K"}, Case{2500000, "2.5M"}, Case{3000000000.0f, "3B"},
                             // Around the thresholds and the rounding rules.
                             Case{0, "0"}, Case{0.004f, "0"}, Case{0.005f, "0.01"}, Case{1.005f, "1.01"},
                             Case{99.95f, "100"}, Case{999.6f, "1000"}, Case{100.5f, "101"},
                             Case{10.05f, "10.1"}, Case{1050, "1.05K"}, Case{123456, "123K"},
                             Case{1e12f, "1T"}, Case{4.2e14f, "420T"}, Case{1e15f, "1E+15"},
                             Case{2.5e20f, "2.5E+20"}, Case{-5, "-5"}, Case{-0.001f, "0"},
                             // Exactly on each step up: the next suffix, never "1000K" or "1000M".
                             Case{1000000, "1M"}, Case{1000000000, "1B"}, Case{1e12f, "1T"},
                             Case{999999.94f, "1000K"}));

TEST(CurrencyTextLocale, UsesTheDeviceDecimalSeparator) {
    MyExtensions::SetDecimalSeparator(",");
    EXPECT_EQ(MyExtensions::CurrencyToString(1234), "1,23K");
    EXPECT_EQ(MyExtensions::CurrencyToString(7.5f), "7,5");
    // A whole result has no fraction, so no separator appears.
    EXPECT_EQ(MyExtensions::CurrencyToString(1000), "1K");
    EXPECT_EQ(MyExtensions::CurrencyToString(2.5e20f), "2,5E+20");
    MyExtensions::SetDecimalSeparator("");
    EXPECT_FALSE(MyExtensions::DecimalSeparator().empty());
}

}  // namespace
