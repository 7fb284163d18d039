/*
 * Pins down how money amounts become short texts, through tables of value and expected text and a
 * few single checks. Each table feeds one parameterised test that formats the value and compares
 * the whole string. Compact gives the bare text, CompactDollar the same style behind a dollar
 * sign, and ReturnMoneyText has its own rounding and reaches up to T. The checks share no state
 * and need no engine.
 */
#include <gtest/gtest.h>

#include "framework/GameManager.h"
#include "framework/MoneyFormat.h"

namespace {

struct TextCase {
    float value;
    const char* text;
};

class CompactMoneyTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(CompactMoneyTest, ShowsKAndMWithStrictThresholds) {
    EXPECT_EQ(MoneyFormat::Compact(GetParam().value), GetParam().text) << GetParam().value;
}

// The suffix changes above 999 and above 999999, not at the round thousand. So 999.6 already reads
// 0.9996K, shown as 1.0K, while 999999 is still 999.999K, shown as 1000.0K.
INSTANTIATE_TEST_SUITE_P(Cases, CompactMoneyTest,
                         ::testing::Values(TextCase{0, "0"}, TextCase{999, "999"},
                                           TextCase{999.6f, "1.0K"}, TextCase{1500, "1.5K"},
                                           TextCase{999999, "1000.0K"}, TextCase{1000000, "1.00M"},
                                           TextCase{2345678, "2.35M"}, TextCase{12.5f, "13"},
                                           TextCase{998.4f, "998"}));

class DollarMoneyTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DollarMoneyTest, PutsTheDollarBeforeTheCompactText) {
    EXPECT_EQ(MoneyFormat::CompactDollar(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DollarMoneyTest,
                         ::testing::Values(TextCase{1500, "$1.5K"}, TextCase{12, "$12"},
                                           TextCase{2345678, "$2.35M"}));

class ReturnMoneyTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReturnMoneyTextTest, UsesOneDecimalAndTruncatesSmallAmounts) {
    EXPECT_EQ(GameManagerBase::ReturnMoneyText(GetParam().value), GetParam().text)
        << GetParam().value;
}

// Below the K step the fraction is cut toward zero, so 998.7 gives $998 and -0.5 gives $0 without
// a minus sign. 999.9 is already above 999 and is rounded as 0.9999K instead.
INSTANTIATE_TEST_SUITE_P(Cases, ReturnMoneyTextTest,
                         ::testing::Values(TextCase{500, "$500"}, TextCase{998.7f, "$998"},
                                           TextCase{999.9f, "$1.0K"}, TextCase{1500, "$1.5K"},
                                           TextCase{2500000, "$2.5M"}, TextCase{3.2e9f, "$3.2B"},
                                           TextCase{4e12f, "$4.0T"},
                                           // 1e12 as a float is 999999995904: not above itself.
                                           TextCase{1e12f, "$1000.0B"}, TextCase{-3.7f, "$-3"},
                                           TextCase{-0.5f, "$0"}));

// The format sets the decimals of the scaled number only: 2.345678 becomes 2.35 or 2. An amount
// without a suffix ignores it, so 500 gets no decimals.
TEST(ReturnMoneyTextFormatTest, TakesTheGivenFixedPointFormat) {
    EXPECT_EQ(GameManagerBase::ReturnMoneyText(2345678, "F2"), "$2.35M");
    EXPECT_EQ(GameManagerBase::ReturnMoneyText(2345678, "F0"), "$2M");
    EXPECT_EQ(GameManagerBase::ReturnMoneyText(500, "F2"), "$500");
}

// 2.5, 0.125 and -1.25 are exact in binary, so they are true ties; rounding half to even would
// give 2, 0.12 and -1.2. A format such as N2 yields an empty text.
TEST(FixedFormatTest, RoundsHalfAwayFromZeroOnExactTies) {
    EXPECT_EQ(MoneyFormat::Fixed(2.5f, "F0"), "3");
    EXPECT_EQ(MoneyFormat::Fixed(0.125f, "F2"), "0.13");
    EXPECT_EQ(MoneyFormat::Fixed(-1.25f, "F1"), "-1.3");
    EXPECT_EQ(MoneyFormat::Fixed(0.05f, "F3"), "0.050");
    EXPECT_EQ(MoneyFormat::Fixed(7, "N2"), "");
}

}  // namespace
