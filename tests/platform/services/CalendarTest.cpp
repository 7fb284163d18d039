// The game's date: YYYY-MM-DD read as YYYYMMDD only for real dates, and a set
// date that stands in for the device's until it is cleared.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/services/Calendar.h"

namespace {

TEST(Calendar, ParsesOnlyRealDates) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"2027-03-15", 20270315}, {"2028-02-29", 20280229},
        {"2000-01-01", 20000101}, {"2999-12-31", 29991231},
        {"2027-02-29", 0},        {"2100-02-29", 0},
        {"2027-13-01", 0},        {"2027-04-31", 0},
        {"2027-00-10", 0},        {"1999-12-31", 0},
        {"27-03-15", 0},          {"2027-03-15x", 0},
        {"2027/03/15", 0},        {"", 0},
        {"2027-3-15 ", 0},
    };
    for (const auto& [text, date] : cases) EXPECT_EQ(eng::Calendar::Parse(text), date) << text;
}

TEST(Calendar, ASetDateStandsInForTheDevicesUntilCleared) {
    eng::Calendar::SetToday(29991231);
    EXPECT_EQ(eng::Calendar::Today(), 29991231);
    eng::Calendar::SetToday(0);
    const int today = eng::Calendar::Today();
    EXPECT_GT(today, 20240101);
    EXPECT_LT(today, 29991231);
}

}  // namespace
