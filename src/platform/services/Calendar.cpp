/*
 * Gives the game's date as one YYYYMMDD number, from a shared override or the local clock, and
 * parses written dates into the same form.
 */
#include "platform/services/Calendar.h"

#include <cstdio>
#include <ctime>

namespace eng {

namespace {
int& SetDate() {
    static int date = 0;
    return date;
}
bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
}  // namespace

int Calendar::Today() {
    if (SetDate() != 0) return SetDate();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: 127, 2 and 15 give 20270315.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

void Calendar::SetToday(int yyyymmdd) {
    SetDate() = yyyymmdd;
}

int Calendar::Parse(const std::string& text) {
    int y = 0, m = 0, d = 0, used = 0;
    // %n shows how far the scan got: "2027-3-015" stops after 9 characters and is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &y, &m, &d, &used) != 3 ||
        used != 10 || text[4] != '-' || text[7] != '-')
        return 0;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 2000 || y > 2999 || m < 1 || m > 12 || d < 1) return 0;
    // 2028-02-29 passes, 2027-02-29 gives 0.
    if (d > days[m - 1] + (m == 2 && Leap(y) ? 1 : 0)) return 0;
    return y * 10000 + m * 100 + d;
}

}  // namespace eng
