#pragma once
// Today's date as the game sees it: the device's local date, or a date set in
// its place (--date, tests) so that whatever hangs on the date is repeatable.
// Dates are whole numbers YYYYMMDD (20270315), which order as dates do.
#include <string>

namespace eng {

class Calendar {
  public:
    // The set date if one is set, else the device's local date.
    static int Today();
    // Sets the date in place of the device's; 0 goes back to the device's.
    static void SetToday(int yyyymmdd);
    // 20270315 from "2027-03-15"; 0 for anything that is not a real date
    // from 2000-01-01 to 2999-12-31.
    static int Parse(const std::string& text);
};

}  // namespace eng
